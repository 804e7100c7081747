// The fetch helper's upload as the program runs it (program_output, the user
// and password on the standard input), against a real WebDAV server and, for
// what no sound server does, the scripted loopback server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/program_output.hpp"
#include "support/loopback_server.hpp"
#include "support/temp_dir.hpp"
#include "support/webdav_server.hpp"
#include "test_places.hpp"

namespace {

std::string credentials(std::string_view password = WebDavServer::kPassword)
{
    return std::string(WebDavServer::kUser) + "\n" + std::string(password) + "\n";
}

std::string put(const std::string& address, const std::string& file, const std::string& input)
{
    const Bytes report = program_output(TOOLBOX_FETCH, {"put", address, file}, input);
    return {report.begin(), report.end()};
}

} // namespace

TEST(FetchHelperPut, PutsTheFileInTheFolderAndMakesAMissingFolder)
{
    const WebDavServer server;
    const TempDir dir;
    const std::string first = dir.write_file("first", std::string("pack\r\n\0\xff", 8));
    const std::string second = dir.write_file("second", "the next pack");
    struct Case {
        std::string path;
        std::string file;
        std::string input;
        std::string report;
        std::string stored; // at the path afterwards
    };
    const std::vector<Case> cases{
        {"/dav/pack.txt", first, credentials(), "201\n\n", std::string("pack\r\n\0\xff", 8)},
        {"/dav/pack.txt", second, credentials("wrong"), "401\n\n",
         std::string("pack\r\n\0\xff", 8)},
        {"/dav/pack.txt", second, credentials(), "204\n\n", "the next pack"},
        {"/dav/team/pack.txt", second, credentials(), "201\n\n", "the next pack"},
        {"/dav/two/levels/pack.txt", second, credentials(), "409\n\n", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(put(server.url(c.path), c.file, c.input), c.report) << c.path;
        EXPECT_EQ(server.read_served(c.path.substr(1)), c.stored) << c.path;
    }
    EXPECT_FALSE(server.served_exists("dav/two"));
}

TEST(FetchHelperPut, ReportsWhatNoSoundServerDoes)
{
    LoopbackServer server;
    server.on("/500", LoopbackReply::status_page(500, "Internal Server Error", "oops"));
    server.on("/moved", LoopbackReply::redirect("https://127.0.0.1/elsewhere", 302));
    const TempDir dir;
    const std::string file = dir.write_file("pack", "pack");
    const std::string nowhere =
        "http://127.0.0.1:" + std::to_string(LoopbackServer::unused_port()) + "/dav/pack.txt";
    EXPECT_EQ(put(server.url("/500"), file, credentials()), "500\n\n");
    EXPECT_EQ(put(server.url("/moved"), file, credentials()), "302\nhttps://127.0.0.1/elsewhere\n");
    EXPECT_EQ(put(nowhere, file, credentials()), "0\n\n");
    EXPECT_EQ(server.requests().size(), 2U) << "a redirect is told, never followed";
    // Without a user and password, or a file, nothing is sent at all.
    EXPECT_EQ(put(server.url("/500"), file, ""), "");
    EXPECT_EQ(put(server.url("/500"), dir.file("missing"), credentials()), "");
    EXPECT_EQ(server.requests().size(), 2U);
}
