// The fetch helper as the program runs it (program_output), against a real
// HTTP server on the loopback. Given an address: the body of a successful
// answer comes through byte for byte; where there is no answer, or it is no
// success, the helper writes nothing and ends with 0. Its get verb: the
// request and its password on the standard input, the status and validators
// back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host/fetch_by_helper.hpp"
#include "host/fetch_exchange.hpp"
#include "host/program_output.hpp"
#include "support/fetch_request_to.hpp"
#include "support/loopback_server.hpp"
#include "support/webdav_server.hpp"
#include "test_places.hpp"

namespace {

Bytes fetched(const std::string& address)
{
    return program_output(TOOLBOX_FETCH, {address});
}

TEST(FetchHelper, WritesTheBodyByteForByte)
{
    std::string all_bytes;
    for (int b = 0; b < 256; ++b)
        all_bytes += static_cast<char>(b);
    const std::string bodies[] = {
        "<html><head><title>Talvano工具箱2.0~百度网盘</title></head></html>",
        std::string("NUL\0inside\0\0", 12),
        "invalid UTF-8: \xff\xfe \xc3\x28 \xe2\x82 \xed\xa0\x80",
        "GBK: \xc5\xe4\xd6\xc3\r\n",
        all_bytes + all_bytes,
        std::string(3u << 20, '\0') + "end",
        "",
    };
    LoopbackServer server;
    for (std::size_t i = 0; i < std::size(bodies); ++i) {
        server.on("/" + std::to_string(i), LoopbackReply::ok(bodies[i]));
        // Any success, also at the end of a redirect.
        server.on("/moved/" + std::to_string(i), LoopbackReply::redirect("/" + std::to_string(i)));
    }
    server.on("/203", LoopbackReply::status_page(203, "Non-Authoritative Information", bodies[0]));
    for (std::size_t i = 0; i < std::size(bodies); ++i) {
        SCOPED_TRACE(i);
        const Bytes body = fetched(server.url("/" + std::to_string(i)));
        EXPECT_EQ(body, Bytes(bodies[i].begin(), bodies[i].end()));
        EXPECT_EQ(fetched(server.url("/moved/" + std::to_string(i))), body);
    }
    EXPECT_EQ(fetched(server.url("/203")), Bytes(bodies[0].begin(), bodies[0].end()));
}

TEST(FetchHelper, GivesNothingAndStatusZeroWhereThereIsNoAnswer)
{
    // Error pages whose title names another version: no release page.
    const std::string other_version = "<html><head><title>Talvano工具箱2.0~百度网盘</title></head>";
    LoopbackServer server;
    server.on("/huge", LoopbackReply::ok(std::string((16u << 20) + 1, 'x')));
    server.on("/404", LoopbackReply::status_page(404, "Not Found", other_version));
    server.on("/500", LoopbackReply::status_page(500, "Internal Server Error", other_version));
    server.on("/304", LoopbackReply::status_page(304, "Not Modified", other_version));
    server.on("/301-to-404", LoopbackReply::redirect("/404", 301));
    server.on("/302-without-place", LoopbackReply::status_page(302, "Found", other_version));
    const std::string addresses[] = {
        server.url("/404"),
        server.url("/500"),
        server.url("/304"),
        server.url("/301-to-404"),
        server.url("/302-without-place"),
        server.url("/huge"),
        "http://127.0.0.1:" + std::to_string(LoopbackServer::unused_port()) + "/",
        "file:///etc/passwd",
    };
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        EXPECT_TRUE(fetched(address).empty());
        const std::string command = std::string(TOOLBOX_FETCH) + " '" + address + "' >/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
    EXPECT_NE(std::system(TOOLBOX_FETCH " >/dev/null"), 0) << "no address";
}

TEST(FetchHelper, RefusesAnUnknownVerbOrArgumentsTheGetDoesNotTake)
{
    for (const char* arguments : {" fetch http://127.0.0.1/", " get x", " get x y"}) {
        const std::string command = std::string(TOOLBOX_FETCH) + arguments + " >/dev/null";
        EXPECT_NE(std::system(command.c_str()), 0) << arguments;
    }
}

TEST(FetchHelper, GetsWithThePasswordOffTheCommandLineAndAnswersStatusAndValidators)
{
    LoopbackReply pack = LoopbackReply::ok(std::string("; 话术包开始\r\n\0\xff", 19));
    pack.headers = {"ETag: \"v2\"", "Last-Modified: Sun, 13 Dec 2026 08:00:00 GMT"};
    LoopbackServer server;
    server.on("/pack", pack);
    server.on("/same", LoopbackReply::status_page(304, "Not Modified", ""));
    FetchRequest request = request_to(server.url("/pack"));
    request.etag = "\"v1\"";
    request.user = "agent";
    request.password = "secret";
    const FetchAnswer answer = fetch_by_helper(TOOLBOX_FETCH, request);
    EXPECT_EQ(answer.failure, FetchFailure::None);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, Bytes(pack.body.begin(), pack.body.end()));
    EXPECT_EQ(answer.etag, "\"v2\"");
    EXPECT_EQ(answer.last_modified, "Sun, 13 Dec 2026 08:00:00 GMT");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_NE(server.requests()[0].find("If-None-Match: \"v1\""), std::string::npos);
    EXPECT_NE(server.requests()[0].find("Authorization: Basic YWdlbnQ6c2VjcmV0"),
              std::string::npos);

    FetchRequest same = request;
    same.address = server.url("/same");
    EXPECT_EQ(fetch_by_helper(TOOLBOX_FETCH, same).status, 304);
}

TEST(FetchHelper, NoHelperOrARequestItCannotTakeIsNoAnswer)
{
    LoopbackServer server;
    EXPECT_EQ(fetch_by_helper("/nonexistent/toolbox-fetch", request_to(server.url("/"))).failure,
              FetchFailure::NoAnswer);
    FetchRequest unsayable = request_to(server.url("/"));
    unsayable.password = "a\nb";
    EXPECT_EQ(fetch_by_helper(TOOLBOX_FETCH, unsayable).failure, FetchFailure::NoAnswer);
    EXPECT_TRUE(server.requests().empty());
}

// Against a real WebDAV folder: an unchanged pack costs one small request
// and no body, whichever validator is held; a wrong password is told apart.
TEST(FetchHelper, AnUnchangedPackOnARealWebDavServerComesBackAs304WithoutABody)
{
    WebDavServer server;
    const std::string pack(200000, 'p');
    server.write_served("dav/team.txt", pack);
    FetchRequest request = request_to(server.url("/dav/team.txt"));
    request.user = WebDavServer::kUser;
    request.password = WebDavServer::kPassword;

    const FetchAnswer first = fetch_by_helper(TOOLBOX_FETCH, request);
    ASSERT_EQ(first.status, 200);
    EXPECT_EQ(first.body, Bytes(pack.begin(), pack.end()));
    ASSERT_FALSE(first.etag.empty());
    ASSERT_FALSE(first.last_modified.empty());

    FetchRequest by_etag = request;
    by_etag.etag = first.etag;
    FetchRequest by_date = request;
    by_date.last_modified = first.last_modified;
    for (const FetchRequest& again : {by_etag, by_date}) {
        const FetchAnswer answer = fetch_by_helper(TOOLBOX_FETCH, again);
        EXPECT_EQ(answer.failure, FetchFailure::None);
        EXPECT_EQ(answer.status, 304);
        EXPECT_TRUE(answer.body.empty());
        const std::string logged = server.requests().back();
        EXPECT_TRUE(logged.starts_with("GET /dav/team.txt 304 0 ")) << logged;
    }

    FetchRequest wrong = request;
    wrong.password = "app-password-2";
    EXPECT_EQ(fetch_by_helper(TOOLBOX_FETCH, wrong).status, 401);
}

} // namespace
