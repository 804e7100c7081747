#pragma once
// A publish to the team folder (/dav/team) of the tests' WebDAV server, as
// its user; the groups and posts are the test's own.
#include <string>
#include <utility>

#include "host/charset.hpp"
#include "support/webdav_server.hpp"
#include "team/team_publish.hpp"

inline team::PublishForm team_folder_form(const WebDavServer& server, std::string password)
{
    team::PublishForm form;
    form.team = gbk("春风团队");
    form.address = server.url("/dav/team");
    form.user = std::string(WebDavServer::kUser);
    form.password = std::move(password);
    return form;
}
