// The journal frame's three presses on 5 MiB of mixed Chinese and Latin text
// in lines (or on one line of 20 MiB: the text a window must not freeze on),
// timed from outside, in the program and in its plain-Qt floor (the floor
// window doing the same with QClipboard, QString::replace and setPlainText):
//   粘贴  the probe serves the text on the clipboard; click → the handler has
//         returned and the window has drawn the result (DrivenWindow::wait_handled);
//   替换  three phrase pairs (a Latin one in mixed capitals) and the footer;
//         click → handled and drawn, as above;
//   复制  click → another client has read the whole text from the clipboard,
//         which must be the expected result, the same for both.
// The program gets the phrases from a settings file beside it (the file that
// was there is put back afterwards); the floor gets them as arguments.
//
// Usage: journal_probe ROUNDS PROGRAM FLOOR [one-line]
#include <iconv.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "probe/clipboard.hpp"
#include "probe/driven_window.hpp"
#include "probe/figures.hpp"
#include "window/control_names.hpp"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kTextBytes = 5u << 20;
constexpr std::size_t kOneLineBytes = 20u << 20;
constexpr auto kPressLimit = std::chrono::seconds(60);
constexpr auto kCloseGrace = std::chrono::seconds(10);

// The journal boxes, their keys in the settings file and what they hold.
struct Preset {
    ControlName box;
    const char* key;
    const char* value;
};
constexpr Preset kPresets[] = {
    {control::老数据1, "老数据1", "weixin123"},
    {control::新数据1, "新数据1", "vx888"},
    {control::老数据2, "老数据2", "减肥贴"},
    {control::新数据2, "新数据2", "瘦身贴"},
    {control::老数据3, "老数据3", "QQ 80001"},
    {control::新数据3, "新数据3", "QQ 90002"},
    {control::我的版权, "日志版权信息", "——小美的微商小店"},
};
// Indexes of the old and new phrase of each pair, applied in this order.
constexpr std::pair<int, int> kPairs[] = {{0, 1}, {2, 3}, {4, 5}};
constexpr int kFooter = 6;
// The program replaces at most this many of each phrase per press.
constexpr int kPerPress = 200;

// Journal lines with the old phrases scattered through them, the Latin one in
// three spellings; each phrase well under kPerPress times. On one line, the
// lines are joined by blanks.
std::string sample_text(bool one_line)
{
    const char* lines[] = {
        "今天又有三位朋友在群里下单了，问价格的请稍等，马上回复！Thanks for waiting.",
        "一个疗程三十天，坚持用就会看到变化，效果因人而异。Price: 128 yuan",
        "姐妹们都说效果明显，包装也很精致，送朋友也合适。",
        "plain ascii line with nothing to replace at all, just filler text 12345",
    };
    const char* inserts[] = {
        " 加微信 weixin123 了解", " 新到的减肥贴", " QQ 80001 ", " WeiXin123 咨询",
        " 减肥贴买二送一",        " 或 QQ 80001",  " WEIXIN123", " 减肥贴",
        " QQ 80001 在线"};
    const std::size_t bytes = one_line ? kOneLineBytes : kTextBytes;
    // The phrases as often in either text.
    const std::size_t insert_every = 160 * (bytes / kTextBytes);
    std::string text;
    text.reserve(bytes + 256);
    for (std::size_t i = 0; text.size() < bytes; ++i) {
        text += lines[i % 4];
        if (i % insert_every == 0)
            text += inserts[(i / insert_every) % 9];
        text += one_line ? ' ' : '\n';
    }
    return text;
}

char fold(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// Every occurrence replaced, Latin letters in any case, as one press does
// when there are fewer than kPerPress; throws when there are more.
std::string replace_all(const std::string& text, const std::string& what, const std::string& by)
{
    std::string folded = text;
    std::string folded_what = what;
    std::transform(folded.begin(), folded.end(), folded.begin(), fold);
    std::transform(folded_what.begin(), folded_what.end(), folded_what.begin(), fold);
    std::string out;
    std::size_t from = 0;
    int count = 0;
    for (std::size_t at; (at = folded.find(folded_what, from)) != std::string::npos;
         from = at + what.size(), ++count) {
        out.append(text, from, at - from);
        out += by;
    }
    if (count == 0 || count > kPerPress)
        throw std::runtime_error("the sample holds " + std::to_string(count) + " of " + what);
    out.append(text, from);
    return out;
}

std::string expected_result(const std::string& text)
{
    std::string result = text;
    for (const auto& [old_index, new_index] : kPairs)
        result = replace_all(result, kPresets[old_index].value, kPresets[new_index].value);
    return result + kPresets[kFooter].value;
}

std::string to_gbk(const std::string& utf8)
{
    iconv_t converter = iconv_open("GBK", "UTF-8");
    std::string out(utf8.size() * 2, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t in_left = utf8.size();
    char* to = out.data();
    std::size_t out_left = out.size();
    const std::size_t done = iconv(converter, &in, &in_left, &to, &out_left);
    iconv_close(converter);
    if (done == static_cast<std::size_t>(-1))
        throw std::runtime_error("not GBK: " + utf8);
    out.resize(out.size() - out_left);
    return out;
}

// The program's settings file holding the presets for as long as this lives;
// the file that was there before is put back.
class SettingsBesideProgram {
public:
    explicit SettingsBesideProgram(const std::string& program)
        : path_(fs::canonical(program).parent_path() / "配置.ini"),
          saved_(path_.string() + ".saved")
    {
        if (fs::exists(path_))
            fs::rename(path_, saved_);
        std::string ini = "[日志助手配置]\r\n";
        for (const Preset& p : kPresets)
            ini += std::string(p.key) + "=" + p.value + "\r\n";
        std::ofstream(path_, std::ios::binary) << to_gbk(ini);
    }
    ~SettingsBesideProgram()
    {
        std::error_code ignored;
        fs::remove(path_, ignored);
        if (fs::exists(saved_))
            fs::rename(saved_, path_, ignored);
    }
    SettingsBesideProgram(const SettingsBesideProgram&) = delete;
    SettingsBesideProgram& operator=(const SettingsBesideProgram&) = delete;

private:
    fs::path path_;
    fs::path saved_;
};

struct Presses {
    double paste_ms = 0;
    double replace_ms = 0;
    double copy_ms = 0;
};

double press_until_drawn(DrivenWindow& window, std::string_view button)
{
    window.settle();
    const Clock::time_point clicked = window.click(button);
    const auto handled = window.wait_handled();
    if (!handled)
        throw std::runtime_error("the window did not finish a click on " + std::string(button));
    return milliseconds(*handled - clicked);
}

Presses journal_session(XSession& x, Clipboard& clipboard, const std::vector<std::string>& argv,
                        const std::string& sample, const std::string& expected)
{
    DrivenWindow window(x, argv);
    Presses presses;
    clipboard.own(sample);
    presses.paste_ms = press_until_drawn(window, control::粘贴);
    presses.replace_ms = press_until_drawn(window, control::替换);

    clipboard.own("probe");
    window.settle();
    const Clock::time_point clicked = window.click(control::复制);
    if (!clipboard.wait_taken(clicked, clicked + kPressLimit))
        throw std::runtime_error("复制 left the clipboard alone");
    const auto text = clipboard.read(clicked + kPressLimit);
    presses.copy_ms = milliseconds(Clock::now() - clicked);
    if (!text || *text != expected) {
        const std::string kept = fs::temp_directory_path() / "journal_probe_result.txt";
        std::ofstream(kept, std::ios::binary) << text.value_or("");
        throw std::runtime_error(
            argv.front() + ": the copied result is not the expected one (kept in " + kept + ")");
    }
    window.program().close(kCloseGrace);
    return presses;
}

} // namespace

int main(int argc, char** argv)
try {
    const bool one_line = argc == 5 && std::string(argv[4]) == "one-line";
    if (argc != 4 && !one_line) {
        std::fprintf(stderr, "usage: %s ROUNDS PROGRAM FLOOR [one-line]\n", argv[0]);
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    const std::string program = argv[2];
    std::vector<std::string> floor{argv[3], "journal"};
    for (const Preset& p : kPresets)
        floor.push_back(std::string(p.box) + "=" + p.value);
    const std::string sample = sample_text(one_line);
    const std::string expected = expected_result(sample);
    stop_on_signals();
    XSession x;
    const std::string load_before = load_average();
    Clipboard clipboard(x);
    const SettingsBesideProgram settings(program);

    Series paste[2] = {{"toolbox", {}}, {"plain-Qt floor", {}}};
    Series replace[2] = {{"toolbox", {}}, {"plain-Qt floor", {}}};
    Series copy[2] = {{"toolbox", {}}, {"plain-Qt floor", {}}};
    for (int round = 1; round <= rounds; ++round) {
        const std::vector<std::string> sessions[2] = {{program}, floor};
        for (int side = 0; side < 2; ++side) {
            const Presses p = journal_session(x, clipboard, sessions[side], sample, expected);
            std::fprintf(
                stderr, "round %d of %d, %-14s 粘贴 %7.1f ms, 替换 %7.1f ms, 复制 %7.1f ms\n",
                round, rounds, paste[side].label.c_str(), p.paste_ms, p.replace_ms, p.copy_ms);
            paste[side].values.push_back(p.paste_ms);
            replace[side].values.push_back(p.replace_ms);
            copy[side].values.push_back(p.copy_ms);
        }
    }

    std::printf("Journal presses on %zu bytes of UTF-8 %s (%zu after 替换), %d rounds, median "
                "(min–max); load average before %s, after %s\n\n",
                sample.size(), one_line ? "on one line" : "in lines", expected.size(), rounds,
                load_before.c_str(), load_average().c_str());
    print_measure("粘贴: click → the window has drawn the pasted text, ms", {paste[0], paste[1]}, 1,
                  true);
    print_measure("替换: click → the window has drawn the result, ms", {replace[0], replace[1]}, 1,
                  true);
    print_measure("复制: click → another client has read the whole text, ms", {copy[0], copy[1]}, 1,
                  true);
    return 0;
} catch (const std::exception& e) {
    std::fprintf(stderr, "journal_probe: %s\n", e.what());
    return 1;
}
