// The comments of control_names.hpp say what each control is: its caption (or
// its accessible name), cut after 14 characters with "…", and its page, as the
// control table has them.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "window/accessible_names.hpp"
#include "window/control_table.hpp"
#include "test_places.hpp"

namespace {

struct Comment {
    std::string shown;
    std::string page;
};

// Each name's comment, as "shown · page" or "shown" for a control on no page.
std::map<std::string, Comment> comments_of_the_names()
{
    std::ifstream header(std::string(TOOLBOX_SOURCE_DIR) + "/src/window/control_names.hpp");
    EXPECT_TRUE(header) << "control_names.hpp not found";
    const std::regex line(
        R"re(^inline constexpr ControlName (\S+) = "(\S+)"; +// (.*?)(?: · (\S+))?$)re");
    std::map<std::string, Comment> comments;
    for (std::string text; std::getline(header, text);) {
        std::smatch m;
        if (std::regex_match(text, m, line)) {
            EXPECT_EQ(m[1], m[2]) << "a constant named otherwise than its value";
            comments[m[1]] = {m[3], m[4]};
        } else {
            EXPECT_EQ(text.find("ControlName "), std::string::npos)
                << "a name without its comment: " << text;
        }
    }
    return comments;
}

// The first `count` characters of the UTF-8 text.
std::string first_characters(const std::string& utf8, std::size_t count)
{
    std::size_t at = 0;
    for (std::size_t n = 0; at < utf8.size() && n < count; ++n)
        do
            ++at;
        while (at < utf8.size() && (static_cast<unsigned char>(utf8[at]) & 0xC0) == 0x80);
    return utf8.substr(0, at);
}

} // namespace

TEST(ControlNames, CommentsSayWhatTheWindowShows)
{
    constexpr std::size_t kShownCharacters = 14;
    const std::string cut = "…";
    const std::map<std::string, Comment> comments = comments_of_the_names();
    EXPECT_EQ(comments.size(), window::control_table().size());
    for (const window::ControlEntry& entry : window::control_table()) {
        SCOPED_TRACE(entry.name);
        const auto comment = comments.find(entry.name);
        ASSERT_NE(comment, comments.end()) << "no name for the control";
        const std::string shown = window::accessible_name(entry);
        const std::string start = first_characters(shown, kShownCharacters);
        const std::string expected = start.size() == shown.size()
                                         ? shown
                                         : start.substr(0, start.find_last_not_of(' ') + 1) + cut;
        EXPECT_EQ(comment->second.shown, expected);
        EXPECT_EQ(comment->second.page, window::page_of(entry));
    }
}
