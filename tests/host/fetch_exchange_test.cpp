// What the program and the fetch helper hand each other: every field comes
// through as it was, and what cannot be said on one line is refused rather
// than taken as another field.
#include <gtest/gtest.h>

#include <string>

#include "host/fetch_exchange.hpp"
#include "support/fetch_request_to.hpp"

namespace {

Bytes bytes(std::string_view s)
{
    return Bytes(s.begin(), s.end());
}

TEST(FetchExchange, ARequestComesThroughAsItWas)
{
    FetchRequest request = request_to("https://dav.example/团队/话术包.ini?x=1");
    request.etag = "W/\"a=b\"";
    request.last_modified = "Sun, 13 Dec 2026 08:00:00 GMT";
    request.user = "agent=1";
    request.password = "p=ss word";
    for (const bool large : {false, true}) {
        request.large = large;
        const auto encoded = encode_fetch_request(request);
        ASSERT_TRUE(encoded);
        const auto decoded = decode_fetch_request(*encoded);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->address, request.address);
        EXPECT_EQ(decoded->etag, request.etag);
        EXPECT_EQ(decoded->last_modified, request.last_modified);
        EXPECT_EQ(decoded->user, request.user);
        EXPECT_EQ(decoded->password, request.password);
        EXPECT_EQ(decoded->large, large);
    }
}

TEST(FetchExchange, AFieldWithALineBreakIsRefusedNotSmuggledIn)
{
    for (const std::string& bad :
         {std::string("x\naddress=http://evil/"), std::string("x\r"), std::string("x\0y", 3)}) {
        FetchRequest request = request_to("http://a/");
        request.password = bad;
        EXPECT_FALSE(encode_fetch_request(request));
        EXPECT_FALSE(encode_fetch_request(request_to(bad)));
    }
    FetchRequest huge = request_to("http://a/");
    huge.password = std::string(kMaxFetchRequestBytes, 'p');
    EXPECT_FALSE(encode_fetch_request(huge));
}

TEST(FetchExchange, AnAnswerComesThroughWithItsBodyByteForByte)
{
    FetchAnswer answer;
    answer.status = 200;
    answer.etag = "\"v2\"";
    answer.last_modified = "Sun, 13 Dec 2026 08:00:00 GMT";
    answer.retry_after = "120";
    answer.body = bytes(std::string("\n\nfailure=none\n\0\xff", 17));
    for (const FetchFailure failure :
         {FetchFailure::None, FetchFailure::NoAnswer, FetchFailure::TooSlow, FetchFailure::TooLarge,
          FetchFailure::OtherScheme, FetchFailure::BrokenOff, FetchFailure::BadAddress}) {
        answer.failure = failure;
        const auto decoded = decode_fetch_answer(encode_fetch_answer(answer));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->failure, failure);
        EXPECT_EQ(decoded->status, 200);
        EXPECT_EQ(decoded->etag, answer.etag);
        EXPECT_EQ(decoded->last_modified, answer.last_modified);
        EXPECT_EQ(decoded->retry_after, answer.retry_after);
        EXPECT_EQ(decoded->body, answer.body);
    }
}

TEST(FetchExchange, ADamagedAnswerIsNoAnswer)
{
    const char* damaged[] = {
        "",
        "failure=none\nstatus=200\n",                 // no empty line: cut in the head
        "failure=none\nstatus=2x0\n\nbody",           // not a number
        "failure=maybe\nstatus=200\n\nbody",          // unknown failure
        "status=200\n\nbody",                         // no failure line
        "failure=none\nfailure=none\nstatus=200\n\n", // twice
        "failure=none\nstatus\n\n",                   // no '='
    };
    for (const char* data : damaged)
        EXPECT_FALSE(decode_fetch_answer(bytes(data))) << data;
}

} // namespace
