// The lines a second start sends the running instance, and the names of the
// session's lock and socket.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "companion/instance_messages.hpp"

using namespace companion;

TEST(InstanceMessages, RequestsTravelWithTheirTokenAndComeBackAsSent)
{
    const std::vector<InstanceMessage> messages = {
        {StartRequest::Window, ""},
        {StartRequest::Pick, ""},
        {StartRequest::Hidden, ""},
        {StartRequest::Window, "kwin-1234_TIME5678"},
        {StartRequest::Pick, "e6b2c5f0-9d1a/x=y"},
    };
    for (const InstanceMessage& message : messages) {
        const std::string line = message_line(message);
        ASSERT_EQ(line.back(), '\n') << line;
        const std::optional<InstanceMessage> back =
            read_message_line(std::string_view(line).substr(0, line.size() - 1));
        ASSERT_TRUE(back) << line;
        EXPECT_EQ(back->request, message.request) << line;
        EXPECT_EQ(back->activation_token, message.activation_token) << line;
    }
}

TEST(InstanceMessages, ATokenThatCannotTravelWholeIsLeftOut)
{
    for (const std::string& token : {std::string("two words"), std::string("line\nbreak"),
                                     std::string("令牌"), std::string(400, 'a')})
        EXPECT_EQ(message_line({StartRequest::Pick, token}), "pick\n") << token;
}

TEST(InstanceMessages, AnythingButARequestIsRefused)
{
    for (std::string_view line : {"", " ", "quit", "show ", "pick  x", "PICK", "show\tx",
                                  "pick x y", "show\r", "pick x\x01", "help"})
        EXPECT_FALSE(read_message_line(line)) << testing::PrintToString(std::string(line));
}

TEST(InstanceMessages, EachDisplayHasFilesOfItsOwnWithASafeName)
{
    struct Case {
        std::string_view display;
        std::string_view name;
    };
    const std::vector<Case> cases = {
        {":0", "example.talvano.toolbox-_0.lock"},
        {":99.0", "example.talvano.toolbox-_99.0.lock"},
        {"wayland-1", "example.talvano.toolbox-wayland-1.lock"},
        {"/run/user/1000/wayland-0", "example.talvano.toolbox-_run_user_1000_wayland-0.lock"},
        {"../..", "example.talvano.toolbox-.._...lock"},
        {"", "example.talvano.toolbox-.lock"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(instance_file_name(c.display, ".lock"), c.name) << c.display;
}
