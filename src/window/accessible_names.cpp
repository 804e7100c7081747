#include "window/accessible_names.hpp"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "window/control_names.hpp"

namespace window {

namespace {

// Controls with no caption and no label on their row.
constexpr std::array<std::pair<ControlName, std::string_view>, 7> kOwnNames{{
    {control::选择夹1, "功能"},
    {control::编辑框0, "内容"},
    {control::超文本浏览框1, "网页"},
    {control::超文本浏览框2, "最新资讯"},
    {control::编辑框1, "网址"},
    {control::我的版权, "版权信息"},
    {control::链接, "收款链接"},
}};

bool is_blank(char c)
{
    return c == ' ' || c == '\r' || c == '\n';
}

// The runs of words of a caption, split where blanks or line breaks stand.
std::vector<std::string> word_runs(const std::string& caption)
{
    std::vector<std::string> runs;
    std::size_t at = 0;
    while (at < caption.size()) {
        while (at < caption.size() && is_blank(caption[at]))
            ++at;
        std::size_t end = at;
        while (end < caption.size() && !is_blank(caption[end]))
            ++end;
        if (end > at)
            runs.push_back(caption.substr(at, end - at));
        at = end;
    }
    return runs;
}

std::string joined(const std::vector<std::string>& runs)
{
    std::string text;
    for (const std::string& run : runs)
        text += (text.empty() ? "" : " ") + run;
    return text;
}

bool is_edit_box(const ControlEntry& entry)
{
    return entry.kind == Kind::LineEdit || entry.kind == Kind::MultiLineEdit;
}

bool same_row(const Place& a, const Place& b)
{
    return std::max(a.top, b.top) < std::min(a.top + a.height, b.top + b.height);
}

// The label nearest to the box's left on its row, among its siblings.
const ControlEntry* label_before(const ControlEntry& box)
{
    const ControlEntry* nearest = nullptr;
    for (const ControlEntry& entry : control_table())
        if (entry.kind == Kind::Label && entry.parent == box.parent &&
            same_row(entry.place, box.place) && entry.place.left <= box.place.left &&
            (!nearest || entry.place.left > nearest->place.left))
            nearest = &entry;
    return nearest;
}

std::string edit_box_name(const ControlEntry& box)
{
    const ControlEntry* label = label_before(box);
    if (!label)
        return {};
    // The boxes on the label's row, left to right, take its runs in turn.
    std::vector<const ControlEntry*> boxes;
    for (const ControlEntry& entry : control_table())
        if (is_edit_box(entry) && entry.parent == box.parent && label_before(entry) == label)
            boxes.push_back(&entry);
    std::sort(boxes.begin(), boxes.end(), [](const ControlEntry* a, const ControlEntry* b) {
        return a->place.left < b->place.left;
    });
    const std::vector<std::string> runs = word_runs(label->caption);
    const auto index =
        static_cast<std::size_t>(std::find(boxes.begin(), boxes.end(), &box) - boxes.begin());
    if (runs.empty())
        return {};
    return runs[std::min(index, runs.size() - 1)];
}

} // namespace

std::string accessible_name(const ControlEntry& entry)
{
    for (const auto& [name, own] : kOwnNames)
        if (entry.name == name)
            return std::string(own);
    if (is_edit_box(entry))
        return edit_box_name(entry);
    return joined(word_runs(entry.caption));
}

bool named_by_caption(const ControlEntry& entry)
{
    switch (entry.kind) {
    case Kind::GroupBox:
    case Kind::Label:
    case Kind::PushButton:
    case Kind::Hyperlink: return true;
    default: return false;
    }
}

} // namespace window
