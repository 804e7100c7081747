#include "support/held_team_pack.hpp"

#include "host/charset.hpp"
#include "support/recording_host.hpp"
#include "team/fingerprint.hpp"
#include "team/subscription.hpp"
#include "team/team_pack.hpp"

void hold_team_pack(const TempDir& settings_folder, const library::ReplyLibrary& upline,
                    std::span<const std::size_t> groups, const std::vector<material::Post>& posts)
{
    const team::SigningKey key = team::SigningKey::generate();
    team::Subscription s;
    s.address = "https://dav.example/team.ini";
    s.fingerprint = team::fingerprint(key.public_key());
    s.key = key.public_key();
    s.team = gbk("春风团队");
    s.version = 1;
    const std::string& folder = settings_folder.path();
    settings_folder.write_file(team::subscribed_pack_path(folder, s).substr(folder.size() + 1),
                               *team::team_pack_text({s.team, 1}, key, upline, groups, posts));
    RecordingHost host(folder);
    team::save_subscriptions(host, {s});
    host.finish_ini_writes();
}
