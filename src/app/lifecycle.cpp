#include "app/lifecycle.hpp"

#include "settings/settings.hpp"
#include "update/update_check.hpp"

void OnWindowCreated(HostServices& host)
{
    // The check may end the program; then no setting is read.
    check_for_update(host);
    load_settings(host);
}

void OnWindowDestroying(HostServices& host)
{
    save_settings(host, SettingGroup::PromotionCode);
}
