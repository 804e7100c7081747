#include "journal/journal.hpp"

#include "app/handlers.hpp"
#include "app/settings.hpp"
#include "host/text_functions.hpp"
#include "journal/journal_texts.hpp"
#include "window/handler_registry.hpp"

namespace journal {

void replace_phrases(HostServices& host)
{
    Text text;
    for (const PhrasePair& pair : kPhrasePairs) {
        // Read the box afresh for every pair, so each works on the last result.
        const Text box = host.get_content(kTextBox);
        text = replace_substring(box, host.get_content(pair.old_box),
                                 host.get_content(pair.new_box), 1, kReplacementsPerPress,
                                 /*case_sensitive=*/false);
        // Writing back an unchanged text would only cost a relayout of the box.
        if (text != box)
            host.set_content(kTextBox, text);
    }
    host.set_content(kTextBox, join_texts({text, host.get_content(kFooterBox)}));
}

void copy_text(HostServices& host)
{
    host.set_clipboard_text(host.get_content(kTextBox));
}

void paste_text(HostServices& host)
{
    host.set_content(kTextBox, host.get_clipboard_text());
}

void save_settings(HostServices& host)
{
    ::save_settings(host, kJournalSettings);
}

}  // namespace journal

void register_journal_handlers(HandlerRegistry& registry)
{
    registry.add(journal::kReplaceButton, journal::replace_phrases);
    registry.add(journal::kCopyButton, journal::copy_text);
    registry.add(journal::kPasteButton, journal::paste_text);
    registry.add(journal::kSaveButton, journal::save_settings);
}
