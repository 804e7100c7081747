// http_get and http_fetch against a real HTTP server on the loopback.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <sys/resource.h>

#include "host/http_client.hpp"
#include "support/fetch_request_to.hpp"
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

// http_fetch: what each kind of server gives back, a table of cases.
struct FetchCase {
    const char* name;
    LoopbackReply reply;
    FetchFailure failure;
    long status;
    std::string body;
};

std::vector<FetchCase> fetch_cases(int unused_port)
{
    LoopbackReply changed = LoopbackReply::ok("; 话术包开始\r\n");
    changed.headers = {"ETag: \"v2\"", "Last-Modified: Sun, 13 Dec 2026 08:00:00 GMT"};
    LoopbackReply busy =
        LoopbackReply::status_page(503, "Service Unavailable", "<html>busy</html>");
    busy.headers = {"Retry-After: 120"};
    LoopbackReply silent;
    silent.never_answer = true;
    LoopbackReply endless;
    endless.endless = true;
    LoopbackReply cut = LoopbackReply::ok(std::string(100000, 'b'));
    cut.close_after = 30000;
    const std::string https = "https://127.0.0.1:" + std::to_string(unused_port) + "/pack";
    return {
        {"changed", changed, FetchFailure::None, 200, "; 话术包开始\r\n"},
        {"not changed", LoopbackReply::status_page(304, "Not Modified", ""), FetchFailure::None,
         304, ""},
        {"login needed", LoopbackReply::status_page(401, "Unauthorized", "<html>login</html>"),
         FetchFailure::None, 401, ""},
        {"missing", LoopbackReply::status_page(404, "Not Found", "<html>gone</html>"),
         FetchFailure::None, 404, ""},
        {"busy", busy, FetchFailure::None, 503, ""},
        {"to https", LoopbackReply::redirect(https), FetchFailure::OtherScheme, 302, ""},
        {"to ftp", LoopbackReply::redirect("ftp://127.0.0.1/pack"), FetchFailure::OtherScheme, 302,
         ""},
        {"silent", silent, FetchFailure::TooSlow, 0, ""},
        {"endless", endless, FetchFailure::TooLarge, 200, ""},
        {"cut", cut, FetchFailure::BrokenOff, 200, ""},
    };
}

TEST(HttpFetch, TellsEachKindOfAnswerApart)
{
    HttpLimits limits = quick();
    limits.max_body_bytes = 1 << 20;
    for (const FetchCase& c : fetch_cases(LoopbackServer::unused_port())) {
        SCOPED_TRACE(c.name);
        LoopbackServer server(c.reply);
        const FetchAnswer answer = http_fetch(request_to(server.url("/pack")), limits);
        EXPECT_EQ(answer.failure, c.failure);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.body, bytes(c.body));
    }
}

// A picture may take minutes over a slow line, so its bound is the pace: a
// server that sends nothing is left within seconds all the same (the suite's
// time bound fails the test long before the quarter hour would end it).
TEST(HttpFetch, ALargeTransferFromASilentServerIsGivenUpByItsPace)
{
    LoopbackReply stalled;
    stalled.never_answer = true;
    HttpLimits limits = large_transfer_limits(1 << 20);
    limits.low_speed_seconds = 1;
    LoopbackServer server(stalled);
    const FetchAnswer answer = http_fetch(request_to(server.url("/picture")), limits);
    EXPECT_EQ(answer.failure, FetchFailure::TooSlow);
    EXPECT_TRUE(answer.body.empty());
}

TEST(HttpFetch, GivesTheValidatorsAndRetryAfterOfTheAnswer)
{
    LoopbackReply changed = LoopbackReply::ok("pack");
    changed.headers = {"ETag: \"v2\"", "Last-Modified: Sun, 13 Dec 2026 08:00:00 GMT"};
    LoopbackReply busy = LoopbackReply::status_page(429, "Too Many Requests", "");
    busy.headers = {"Retry-After: 120"};
    LoopbackServer server;
    server.on("/pack", changed);
    server.on("/moved", LoopbackReply::redirect("/pack"));
    server.on("/busy", busy);
    for (const char* target : {"/pack", "/moved"}) {
        const FetchAnswer answer = http_fetch(request_to(server.url(target)), quick());
        EXPECT_EQ(answer.etag, "\"v2\"") << target;
        EXPECT_EQ(answer.last_modified, "Sun, 13 Dec 2026 08:00:00 GMT") << target;
    }
    const FetchAnswer busy_answer = http_fetch(request_to(server.url("/busy")), quick());
    EXPECT_EQ(busy_answer.status, 429);
    EXPECT_EQ(busy_answer.retry_after, "120");
}

TEST(HttpFetch, SendsTheValidatorsHeldAndTheUserOnlyWhenGiven)
{
    LoopbackServer server;
    http_fetch(request_to(server.url("/plain")), quick());
    FetchRequest conditional = request_to(server.url("/conditional"));
    conditional.etag = "\"v1\"";
    conditional.last_modified = "Sat, 12 Dec 2026 08:00:00 GMT";
    conditional.user = "agent";
    conditional.password = "pa:ss 密";
    http_fetch(conditional, quick());
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].rfind("GET /plain HTTP/1.1\r\n", 0), 0u) << requests[0];
    for (const char* header : {"If-None-Match", "If-Modified-Since", "Authorization"})
        EXPECT_EQ(requests[0].find(header), std::string::npos) << header;
    EXPECT_NE(requests[1].find("\r\nIf-None-Match: \"v1\"\r\n"), std::string::npos) << requests[1];
    EXPECT_NE(requests[1].find("\r\nIf-Modified-Since: Sat, 12 Dec 2026 08:00:00 GMT\r\n"),
              std::string::npos);
    // base64 of "agent:pa:ss 密" (UTF-8).
    EXPECT_NE(requests[1].find("\r\nAuthorization: Basic YWdlbnQ6cGE6c3Mg5a+G\r\n"),
              std::string::npos)
        << requests[1];
}

TEST(HttpFetch, RefusesAddressesOtherThanHttpAndNamesNoAnswer)
{
    for (const char* address : {"file:///etc/passwd", "ftp://127.0.0.1/pack", "", "127.0.0.1/x"})
        EXPECT_EQ(http_fetch(request_to(address), quick()).failure, FetchFailure::BadAddress)
            << address;
    const std::string refused = "http://127.0.0.1:" + std::to_string(LoopbackServer::unused_port());
    EXPECT_EQ(http_fetch(request_to(refused), quick()).failure, FetchFailure::NoAnswer);
    EXPECT_EQ(
        http_fetch(request_to("HTTP://127.0.0.1:" + std::to_string(LoopbackServer::unused_port())),
                   quick())
            .failure,
        FetchFailure::NoAnswer)
        << "the scheme in any case";
}

} // namespace
