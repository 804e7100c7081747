// The fetch helper as the program runs it (program_output), against a real
// HTTP server on the loopback: the body of a successful answer comes through
// byte for byte; where there is no answer, or it is no success, the helper
// writes nothing and ends with 0.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host/program_output.hpp"
#include "support/loopback_server.hpp"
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

} // namespace
