// Pictures dragged among a post's others: the order the store is given.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "material/picture_order.hpp"

namespace {

struct Case {
    const char* name;
    std::size_t count;
    std::vector<std::size_t> moved;
    std::size_t before;
    std::vector<std::size_t> order;
};

} // namespace

TEST(PictureOrder, MovedPicturesGoBeforeTheOneDroppedOn)
{
    const std::vector<Case> cases{
        {"the last to the front", 4, {3}, 0, {3, 0, 1, 2}},
        {"the first to the end", 4, {0}, 4, {1, 2, 3, 0}},
        {"forward, before the fourth", 4, {0}, 3, {1, 2, 0, 3}},
        {"backward, before the second", 4, {3}, 1, {0, 3, 1, 2}},
        {"onto itself", 4, {2}, 2, {0, 1, 2, 3}},
        {"just after itself", 4, {2}, 3, {0, 1, 2, 3}},
        {"two apart, kept in their order", 5, {3, 0}, 2, {1, 0, 3, 2, 4}},
        {"a place beyond the end", 3, {0}, 9, {1, 2, 0}},
        {"places not the post's or twice", 3, {1, 1, 7}, 0, {1, 0, 2}},
        {"nothing moved", 3, {}, 1, {0, 1, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(material::order_with_moved(c.count, c.moved, c.before), c.order) << c.name;
}
