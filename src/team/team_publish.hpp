#pragma once
// An upline's publish of chosen groups as a signed team pack: to a WebDAV
// folder through the fetch helper, or as a file she puts on any web server.
// Each publish raises the version; the first makes the signing key, and every
// later one must sign with that same key, since the team's agents trust no
// other. What was published last is kept in 配置.ini [团队发布]; the
// password in the keyring (team/secret_keeping.hpp).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/host_services.hpp"
#include "host/text.hpp"
#include "library/reply_library.hpp"
#include "material/posts_file.hpp"
#include "team/secret_keeping.hpp"

namespace team {

// 配置.ini [团队发布]: the last publish.
struct PublishSettings {
    Text team;
    Text address; // the WebDAV folder
    Text user;
    std::uint64_t version = 0; // 0: never published
    Text fingerprint;          // of the key it was signed with
    // The posts' pictures the folder at `address` holds: each sent once.
    std::vector<std::string> uploaded;
};

PublishSettings read_publish_settings(HostServices& host);
// Written as the other sections are: in order, in the background.
void save_publish_settings(HostServices& host, const PublishSettings& settings);

enum class PublishTarget { WebDav, File };

struct PublishForm {
    Text team;
    PublishTarget target = PublishTarget::WebDav;
    Text address; // the WebDAV folder
    Text user;
    std::string password; // as typed; empty: the one kept for the address and user
    Text file;            // the pack file to write (file-system bytes)
    std::vector<std::size_t> groups;
    // Her material posts to publish with the groups (to a WebDAV folder
    // only), and the folder of their pictures.
    std::vector<material::Post> posts;
    Text pictures_folder;
};

// The line saying what the form still lacks (GBK); empty when it can go.
Text publish_form_problem(const PublishForm& form);

// Where the pack goes in the folder.
Text team_pack_address(const Text& folder);

// Runs the fetch helper with the arguments of its verb that writes to the
// server (put ADDRESS FILE, delete ADDRESS) and the user and password lines
// on its standard input; gives its report.
using ServerWrite =
    std::function<std::string(const std::vector<std::string>& arguments, std::string_view input)>;

struct PublishResult {
    bool published = false;
    Text message;          // GBK: what came of it, the fingerprint with a success
    PublishSettings after; // to keep, when published
};

// The whole publish, off the window's thread: the key, the pack, the upload
// (through a 0600 file in `temporary_folder`, removed after; then each
// picture of the posts the folder lacks, and out of it each picture sent
// before that no post shows any more) or the file, and a typed password
// kept once the server took it. Nothing is changed where it fails.
PublishResult publish(const PublishForm& form, const PublishSettings& before,
                      const library::ReplyLibrary& library, SecretKeeping& secrets,
                      const ServerWrite& write, const Text& temporary_folder);

// The line that shows the key's fingerprint on demand (GBK); empty before the
// first publish.
Text fingerprint_line(const PublishSettings& settings);

} // namespace team
