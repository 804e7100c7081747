#include "journal/journal.hpp"

#include "settings/settings.hpp"
#include "host/text_functions.hpp"
#include "journal/journal_phrases.hpp"
#include "window/control_names.hpp"

namespace journal {

namespace {

// The box may lie hidden behind a QR code: the seller sees what the press did.
void bring_box_to_front(HostServices& host)
{
    host.set_visible(control::编辑框0, true);
}

} // namespace

Text rewrite_with_phrases(HostServices& host, const Text& text)
{
    // One copy of the text goes through the pairs in order, each on the last
    // one's result: the same text as pair by pair through the box, without
    // reading and writing a large text thrice.
    Text rewritten = text;
    for (const PhrasePair& pair : kPhrasePairs)
        rewritten = replace_substring(rewritten, host.get_content(pair.old_box),
                                      host.get_content(pair.new_box), 1, kReplacementsPerPress,
                                      /*ignore_case=*/true);
    return join_texts({rewritten, host.get_content(control::我的版权)});
}

void replace_phrases(HostServices& host)
{
    bring_box_to_front(host);
    host.set_content(control::编辑框0,
                     rewrite_with_phrases(host, host.get_content(control::编辑框0)));
}

void copy_text(HostServices& host)
{
    bring_box_to_front(host);
    host.set_clipboard_text(host.get_content(control::编辑框0));
}

void paste_text(HostServices& host)
{
    bring_box_to_front(host);
    host.set_content(control::编辑框0, host.get_clipboard_text());
}

} // namespace journal

void register_journal_handlers(HandlerRegistry& registry)
{
    registry.add(control::替换, journal::replace_phrases);
    registry.add(control::复制, journal::copy_text);
    registry.add(control::粘贴, journal::paste_text);
    registry.add(control::按钮36,
                 [](HostServices& host) { save_settings(host, SettingGroup::Journal); });
}
