// A group's replies in shared runs: every change gives what the same change
// gives a plain vector, runs cut and dropped included, and a copy changed
// leaves the list it was copied from as it was.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "library/reply_list.hpp"

using library::RunList;

namespace {

using Numbers = RunList<int>;
constexpr auto kRun = static_cast<int>(Numbers::kRunLength);

std::vector<int> items_of(const Numbers& list)
{
    std::vector<int> items(list.begin(), list.end());
    for (std::size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list[i], items[i]) << "at " << i;
    return items;
}

// A change made to the list and to a vector alike.
struct Change {
    enum Kind { Append, Insert, Take, Set } kind;
    std::size_t at;
};

void apply(const Change& change, Numbers& list, std::vector<int>& model, int& next)
{
    const auto where = model.begin() + static_cast<std::ptrdiff_t>(change.at);
    switch (change.kind) {
    case Change::Append:
        list.push_back(next);
        model.push_back(next++);
        break;
    case Change::Insert:
        list.insert(change.at, next);
        model.insert(std::min(where, model.end()), next++);
        break;
    case Change::Take:
        EXPECT_EQ(list.take(change.at), *where);
        model.erase(where);
        break;
    case Change::Set:
        list.mutable_at(change.at) = next;
        *where = next++;
        break;
    }
}

} // namespace

TEST(RunList, EveryChangeGivesWhatAVectorGives)
{
    struct Case {
        std::string what;
        std::size_t filled; // appended first
        std::vector<Change> changes;
    };
    const std::size_t full = 3 * Numbers::kRunLength;
    std::vector<Change> many_inserts(2 * Numbers::kRunLength + 1, {Change::Insert, 10});
    std::vector<Change> first_run_taken(Numbers::kRunLength, {Change::Take, 0});
    const std::vector<Case> cases = {
        {"appended into a second run", Numbers::kRunLength + 1, {}},
        {"inserted at the front", full, {{Change::Insert, 0}}},
        {"inserted at a run's end", full, {{Change::Insert, Numbers::kRunLength}}},
        {"inserted past the end", full, {{Change::Insert, full + 5}}},
        {"a run cut in two by insertions", full, many_inserts},
        {"a whole run taken", full, first_run_taken},
        {"the last item taken", 1, {{Change::Take, 0}}},
        {"taken from the middle of a run", full, {{Change::Take, Numbers::kRunLength + 7}}},
        {"set in the last run", full, {{Change::Set, full - 1}}},
        {"into an emptied list", 1, {{Change::Take, 0}, {Change::Insert, 0}, {Change::Append, 0}}},
    };
    for (const Case& c : cases) {
        Numbers list;
        std::vector<int> model;
        int next = 0;
        for (std::size_t i = 0; i < c.filled; ++i)
            apply({Change::Append, 0}, list, model, next);
        for (const Change& change : c.changes)
            apply(change, list, model, next);
        EXPECT_EQ(items_of(list), model) << c.what;
        EXPECT_EQ(list.size(), model.size()) << c.what;
        EXPECT_EQ(list.empty(), model.empty()) << c.what;
        for (const auto& run : list.runs()) {
            EXPECT_FALSE(run->empty()) << c.what;
            EXPECT_LE(run->size(), 2 * Numbers::kRunLength) << c.what;
        }
    }
}

TEST(RunList, ACopyChangedLeavesTheOriginalAndSharesTheRunsItDidNotTouch)
{
    Numbers original;
    for (int i = 0; i < 3 * kRun; ++i)
        original.push_back(i);
    const std::vector<int> before = items_of(original);

    Numbers copy = original;
    copy.mutable_at(kRun + 1) = -1;
    copy.insert(0, -2);
    copy.take(copy.size() - 1);

    EXPECT_EQ(items_of(original), before);
    EXPECT_EQ(copy[0], -2);
    EXPECT_EQ(copy[kRun + 2], -1);
    ASSERT_EQ(copy.runs().size(), original.runs().size());
    for (std::size_t r = 0; r < copy.runs().size(); ++r)
        EXPECT_NE(copy.runs()[r], original.runs()[r]) << "run " << r << " was changed";

    Numbers untouched = original;
    untouched.mutable_at(0) = 7;
    EXPECT_NE(untouched.runs()[0], original.runs()[0]);
    EXPECT_EQ(untouched.runs()[1], original.runs()[1]) << "a run not changed is shared";
    EXPECT_EQ(untouched.runs()[2], original.runs()[2]);
}
