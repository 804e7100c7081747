#include "app/lifecycle.hpp"

#include "settings/settings.hpp"

void OnWindowCreated(HostServices& host, const std::optional<ReleaseNews>& news)
{
    // The offer may end the program; then no setting is read.
    if (news)
        offer_update(host, *news);
    load_settings(host);
}

void OnWindowDestroying(HostServices& host)
{
    save_settings(host, SettingGroup::PromotionCode);
    // Nothing asked for is left unsaved when the program ends.
    host.finish_ini_writes();
}

void offer_late_update(HostServices& host, const ReleaseNews& news)
{
    offer_update(host, news, [&host] { OnWindowDestroying(host); });
}
