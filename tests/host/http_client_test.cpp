// http_get against a real HTTP server on the loopback.
#include <gtest/gtest.h>

#include <string>
#include <sys/resource.h>

#include "host/http_client.hpp"
#include "support/loopback_server.hpp"

namespace {

Bytes bytes(std::string_view s)
{
    return Bytes(s.begin(), s.end());
}

// Short enough that a silent server does not hold the tests up.
HttpLimits quick()
{
    HttpLimits limits;
    limits.connect_timeout_ms = 1000;
    limits.total_timeout_ms = 1500;
    return limits;
}

TEST(HttpGet, SendsAPlainHttp10GetWithTheFixedHeaders)
{
    LoopbackServer server;
    server.on("/s/release?from=1", LoopbackReply::ok("<title>1.9</title>"));
    EXPECT_EQ(http_get(server.url("/s/release?from=1")), bytes("<title>1.9</title>"));

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string& request = requests[0];
    EXPECT_EQ(request.substr(0, request.find("\r\n")), "GET /s/release?from=1 HTTP/1.0");
    EXPECT_NE(request.find("\r\nAccept: */*\r\n"), std::string::npos) << request;
    EXPECT_NE(
        request.find("\r\nUser-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)\r\n"),
        std::string::npos)
        << request;
    EXPECT_EQ(request.find("Accept-Encoding"), std::string::npos) << "the body comes as it is";
}

TEST(HttpGet, ErrorPagesComeBackLikeAnyOtherBody)
{
    LoopbackServer server;
    for (auto [status, reason] :
         {std::pair{404, "Not Found"}, {500, "Internal Server Error"}, {403, "Forbidden"}}) {
        const std::string body = "<html>error " + std::to_string(status) + "</html>";
        server.set_default(LoopbackReply::status_page(status, reason, body));
        EXPECT_EQ(http_get(server.url("/x")), bytes(body)) << status;
    }
}

TEST(HttpGet, FollowsRedirects)
{
    LoopbackServer server;
    server.on("/old", LoopbackReply::redirect(server.url("/middle"), 301));
    server.on("/middle", LoopbackReply::redirect("/new")); // relative
    server.on("/new", LoopbackReply::ok("moved here"));
    EXPECT_EQ(http_get(server.url("/old")), bytes("moved here"));
    ASSERT_EQ(server.requests().size(), 3u);
    EXPECT_EQ(server.requests()[2].rfind("GET /new HTTP/1.0\r\n", 0), 0u);
}

TEST(HttpGet, EndlessRedirectsAndRedirectsToOtherSchemesGiveNothing)
{
    LoopbackServer server;
    server.on("/loop", LoopbackReply::redirect("/loop"));
    server.on("/file", LoopbackReply::redirect("file:///etc/passwd"));
    EXPECT_TRUE(http_get(server.url("/loop")).empty());
    EXPECT_LE(server.requests().size(), 12u) << "the chain is cut off";
    EXPECT_TRUE(http_get(server.url("/file")).empty());
}

TEST(HttpGet, ABodyCutOffGivesTheBytesReadSoFar)
{
    LoopbackReply reply = LoopbackReply::ok(std::string(100000, 'b'));
    reply.close_after = 30000;
    LoopbackServer server(reply);
    EXPECT_EQ(http_get(server.url("/")), Bytes(30000, 'b'));
}

TEST(HttpGet, HeadersSentOneByteAtATimeStillWork)
{
    LoopbackReply reply = LoopbackReply::ok("slow but sure");
    reply.head_byte_delay_ms = 2;
    LoopbackServer server(reply);
    EXPECT_EQ(http_get(server.url("/")), bytes("slow but sure"));
}

TEST(HttpGet, SilentOrTooSlowServersGiveNothingWithinTheTimeLimit)
{
    LoopbackReply silent;
    silent.never_answer = true;
    LoopbackReply crawling = LoopbackReply::ok("late");
    crawling.head_byte_delay_ms = 200; // the head alone takes seconds
    for (const LoopbackReply& reply : {silent, crawling}) {
        LoopbackServer server(reply);
        EXPECT_TRUE(http_get(server.url("/"), quick()).empty());
        EXPECT_EQ(server.requests().size(), 1u) << "the request did reach the server";
    }
}

TEST(HttpGet, BodiesPastTheCapGiveNothing)
{
    HttpLimits limits = quick();
    limits.max_body_bytes = 1 << 20;

    LoopbackReply endless;
    endless.endless = true;
    LoopbackServer endless_server(endless);
    EXPECT_TRUE(http_get(endless_server.url("/"), limits).empty()) << "endless body";

    LoopbackServer server;
    server.on("/over", LoopbackReply::ok(std::string((1 << 20) + 1, 'x')));
    LoopbackReply unannounced = LoopbackReply::ok(std::string((1 << 20) + 1, 'x'));
    unannounced.content_length = false;
    server.on("/unannounced", unannounced);
    server.on("/exact", LoopbackReply::ok(std::string(1 << 20, 'x')));
    EXPECT_TRUE(http_get(server.url("/over"), limits).empty()) << "announced too long";
    EXPECT_TRUE(http_get(server.url("/unannounced"), limits).empty()) << "too long, unannounced";
    EXPECT_EQ(http_get(server.url("/exact"), limits).size(), 1u << 20) << "exactly the cap";
}

TEST(HttpGet, AHundredMegabytePageUnderTheProgramsLimitsKeepsMemoryBounded)
{
    // Announced as 100 MB and served without end: the program's own limits
    // stop reading at the cap, and the peak memory grows by little more.
    LoopbackReply huge;
    huge.endless = true;
    huge.content_length = false;
    huge.headers = {"Content-Length: 104857600"};
    LoopbackServer server(huge);
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    EXPECT_TRUE(http_get(server.url("/")).empty());
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    const long grown_mib = (after.ru_maxrss - before.ru_maxrss) / 1024;
    EXPECT_LT(grown_mib, 64) << "peak memory grew by " << grown_mib << " MiB";
}

TEST(HttpGet, RequestsThatCannotBeMadeGiveNothing)
{
    const std::string refused =
        "http://127.0.0.1:" + std::to_string(LoopbackServer::unused_port()) + "/";
    const Text cases[] = {
        refused,          "http://no-such-host.invalid/", "",
        "not an address", "file:///etc/passwd",           "ftp://127.0.0.1/",
    };
    for (const Text& address : cases)
        EXPECT_TRUE(http_get(address, quick()).empty()) << address;
}

} // namespace
