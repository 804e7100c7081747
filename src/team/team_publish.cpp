#include "team/team_publish.hpp"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <system_error>

#include "host/charset.hpp"
#include "host/fetch_exchange.hpp"
#include "host/file_store.hpp"
#include "host/text_functions.hpp"
#include "settings/settings.hpp"
#include "team/fingerprint.hpp"
#include "team/private_file.hpp"
#include "team/secret_store.hpp"
#include "team/team_pack.hpp"
#include "team/team_posts.hpp"
#include "team/team_texts.hpp"
#include "team/upload_outcome.hpp"

namespace team {

namespace {

std::uint64_t parse_version(const Text& text)
{
    std::uint64_t version = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), version);
    return error == std::errc() && end == text.data() + text.size() ? version : 0;
}

bool web_address(const Text& address)
{
    return (address.starts_with("http://") && address.size() > 7) ||
           (address.starts_with("https://") && address.size() > 8);
}

PublishResult refused(std::string_view utf8)
{
    return {false, gbk(utf8), {}};
}

PublishResult refused_text(Text message)
{
    return {false, std::move(message), {}};
}

// The signing key: made on the first publish, afterwards only the one kept,
// and only when it is still the key the team was given.
std::optional<SigningKey> signing_key(SigningKeyStore& store, const Text& fingerprint_given,
                                      PublishResult& refusal)
{
    StoredKey kept = fingerprint_given.empty() ? publishing_key(store) : store.load();
    if (kept.problem == KeyProblem::Missing) {
        refusal = refused(kKeyLostMessage);
        return std::nullopt;
    }
    if (!kept.key) {
        refusal = refused_text(key_problem_message(kept.problem));
        return std::nullopt;
    }
    if (!fingerprint_given.empty() && fingerprint(kept.key->public_key()) != fingerprint_given) {
        refusal = refused(kKeyChangedMessage);
        return std::nullopt;
    }
    return std::move(kept.key);
}

// The pack in a file only the user can read, for the helper; removed when it goes.
class PackFile {
public:
    PackFile(const Text& folder, std::string_view text)
    {
        path_ = join_texts({folder, "/", Text(kPackUploadFileStart), "XXXXXX"});
        const int fd = mkstemp(path_.data());
        if (fd < 0) {
            path_.clear();
            return;
        }
        close(fd);
        if (!write_private_file(path_, text, Replace::Always)) {
            unlink(path_.c_str());
            path_.clear();
        }
    }
    ~PackFile()
    {
        if (!path_.empty())
            unlink(path_.c_str());
    }
    PackFile(const PackFile&) = delete;
    PackFile& operator=(const PackFile&) = delete;
    const Text& path() const { return path_; }

private:
    Text path_;
};

Text published_message(const PublishForm& form, std::uint64_t version, const Text& shown)
{
    const Text start = form.target == PublishTarget::WebDav
                           ? gbk(kPublishedStart) + std::to_string(version) +
                                 gbk(kPublishedAddress) + team_pack_address(form.address)
                           : gbk(kWrittenStart) + std::to_string(version) + gbk(kWrittenEnd);
    return start + "\r\n" + gbk(kFingerprintShown) + shown;
}

// A picture is out of the folder once the server deleted it, or when it
// had none of that name.
bool taken_out(std::string_view report, const Text& folder)
{
    constexpr long kNotFound = 404;
    const UploadOutcome outcome = upload_outcome(report, folder);
    return outcome.problem == UploadProblem::None || outcome.status == kNotFound;
}

std::vector<std::string> split_names(const Text& value)
{
    std::vector<std::string> names;
    for (std::size_t at = 0; at < value.size();) {
        const std::size_t end = std::min(value.find(',', at), value.size());
        if (end > at)
            names.push_back(value.substr(at, end - at));
        at = end + 1;
    }
    return names;
}

Text joined_names(const std::vector<std::string>& names)
{
    Text value;
    for (const std::string& name : names)
        value += (value.empty() ? "" : ",") + name;
    return value;
}

} // namespace

PublishSettings read_publish_settings(HostServices& host)
{
    const Text file = SettingsPath(host);
    const Text section = gbk(kPublishSection);
    auto read = [&](std::string_view key) { return host.ini_read(file, section, gbk(key)); };
    return {read(kPublishTeamKey),        read(kPublishAddressKey),
            read(kPublishUserKey),        parse_version(read(kPublishVersionKey)),
            read(kPublishFingerprintKey), split_names(read(kPublishPicturesKey))};
}

void save_publish_settings(HostServices& host, const PublishSettings& settings)
{
    const Text section = gbk(kPublishSection);
    host.ini_write_in_order(
        SettingsPath(host),
        {{section, gbk(kPublishTeamKey), settings.team, false},
         {section, gbk(kPublishAddressKey), settings.address, false},
         {section, gbk(kPublishUserKey), settings.user, false},
         {section, gbk(kPublishVersionKey), std::to_string(settings.version), false},
         {section, gbk(kPublishFingerprintKey), settings.fingerprint, false},
         {section, gbk(kPublishPicturesKey), joined_names(settings.uploaded), false}},
        [](bool) {});
}

Text publish_form_problem(const PublishForm& form)
{
    if (form.team.empty() || form.team.size() > kMaxTeamNameBytes ||
        form.team.find_first_of("\r\n") != Text::npos)
        return gbk(kTeamNameMissingMessage);
    if (form.groups.empty())
        return gbk(kNoGroupsMessage);
    if (form.target == PublishTarget::WebDav && (!web_address(form.address) || form.user.empty()))
        return gbk(kAddressMissingMessage);
    if (form.target == PublishTarget::File && form.file.empty())
        return gbk(kPackFileMissingMessage);
    if (form.target == PublishTarget::File && !form.posts.empty())
        return gbk(kPostsNeedWebDavMessage);
    return Text();
}

Text team_pack_address(const Text& folder)
{
    return folder + (folder.ends_with('/') ? "" : "/") + Text(kTeamPackFileName);
}

PublishResult publish(const PublishForm& form, const PublishSettings& before,
                      const library::ReplyLibrary& library, SecretKeeping& secrets,
                      const ServerWrite& write, const Text& temporary_folder)
{
    if (Text problem = publish_form_problem(form); !problem.empty())
        return refused_text(std::move(problem));
    PublishResult refusal;
    const std::optional<SigningKey> key =
        signing_key(*secrets.signing_key, before.fingerprint, refusal);
    if (!key)
        return refusal;
    const std::uint64_t version = before.version + 1;
    const std::optional<std::string> text =
        team_pack_text({form.team, version}, *key, library, form.groups, form.posts);
    if (!text)
        return refused(kTeamNameMissingMessage);
    const Text shown = fingerprint(key->public_key());
    PublishSettings after{form.team, form.address, form.user, version, shown, before.uploaded};

    if (form.target == PublishTarget::File) {
        if (!replace_stored_file(form.file, *text))
            return refused(kPackFileUnwritableMessage);
        after.address = before.address;
        after.user = before.user;
        return {true, published_message(form, version, shown), after};
    }
    const std::string password_name = webdav_password_name(form.address, form.user);
    SecretReading kept;
    if (form.password.empty())
        kept = secrets.secrets->read(password_name);
    const std::string& password = form.password.empty() ? kept.secret : form.password;
    const std::string login = form.user + "\n" + password + "\n";
    const PackFile file(temporary_folder, *text);
    if (file.path().empty())
        return refused(kPackFileUnwritableMessage);
    const auto put = [&](const Text& address, const Text& path) {
        return upload_outcome(write({Text(kFetchPutVerb), address, path}, login), form.address);
    };
    const UploadOutcome outcome = put(team_pack_address(form.address), file.path());
    if (outcome.problem != UploadProblem::None)
        return refused_text(upload_problem_message(outcome));
    // The pictures after the pack, whose upload made the folder: the pack is
    // published, and a picture that did not go goes with the next publish.
    // An agent shows a post once its pictures came. Another folder holds
    // none of those sent to the one before.
    if (form.address != before.address)
        after.uploaded.clear();
    const std::vector<std::string> shown_pictures = picture_names(form.posts);
    const auto address_of = [&](const std::string& name) {
        return team_picture_address(team_pack_address(form.address), name);
    };
    std::size_t not_sent = 0;
    for (const std::string& name : shown_pictures) {
        if (std::find(after.uploaded.begin(), after.uploaded.end(), name) != after.uploaded.end())
            continue;
        if (put(address_of(name), form.pictures_folder + "/" + name).problem == UploadProblem::None)
            after.uploaded.push_back(name);
        else
            ++not_sent;
    }
    // A picture no post shows any more leaves the folder, which would
    // otherwise keep every photo she ever published; the agents' packs
    // show it no more once they take this one. One that could not be taken
    // out is tried again with the next publish.
    std::vector<std::string> still_held;
    for (const std::string& name : after.uploaded) {
        const bool shown_still =
            std::find(shown_pictures.begin(), shown_pictures.end(), name) != shown_pictures.end();
        if (shown_still ||
            !taken_out(write({Text(kFetchDeleteVerb), address_of(name)}, login), form.address))
            still_held.push_back(name);
    }
    after.uploaded = std::move(still_held);
    Text message = published_message(form, version, shown);
    if (not_sent != 0)
        message += "\r\n" + gbk(kPicturesNotSentStart) + std::to_string(not_sent) +
                   gbk(kPicturesNotSentEnd);
    if (!form.password.empty() && !secrets.secrets->write(password_name, form.password))
        message += "\r\n" + gbk(kPasswordNotKeptMessage);
    return {true, std::move(message), after};
}

Text fingerprint_line(const PublishSettings& settings)
{
    return settings.fingerprint.empty() ? Text() : gbk(kFingerprintShown) + settings.fingerprint;
}

} // namespace team
