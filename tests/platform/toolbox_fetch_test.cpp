// The fetch helper as the program runs it (program_output), against a real
// HTTP server on the loopback: the body comes through byte for byte, and
// where http_get gives nothing the helper writes nothing and ends with 0.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host/program_output.hpp"
#include "support/loopback_server.hpp"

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
    for (std::size_t i = 0; i < std::size(bodies); ++i)
        server.on("/" + std::to_string(i), LoopbackReply::ok(bodies[i]));
    for (std::size_t i = 0; i < std::size(bodies); ++i) {
        SCOPED_TRACE(i);
        const Bytes body = fetched(server.url("/" + std::to_string(i)));
        EXPECT_EQ(body, Bytes(bodies[i].begin(), bodies[i].end()));
    }
}

TEST(FetchHelper, GivesNothingAndStatusZeroWhereThereIsNoAnswer)
{
    LoopbackServer server;
    server.on("/huge", LoopbackReply::ok(std::string((16u << 20) + 1, 'x')));
    const std::string addresses[] = {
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
