#include "material/picture_order.hpp"

#include <algorithm>

namespace material {

std::vector<std::size_t> order_with_moved(std::size_t count, std::vector<std::size_t> moved,
                                          std::size_t before)
{
    // Places that are not the post's, or named twice, move nothing more.
    std::erase_if(moved, [count](std::size_t place) { return place >= count; });
    std::sort(moved.begin(), moved.end());
    moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
    const auto is_moved = [&moved](std::size_t place) {
        return std::binary_search(moved.begin(), moved.end(), place);
    };
    std::vector<std::size_t> order;
    order.reserve(count);
    for (std::size_t place = 0; place <= count; ++place) {
        if (place == std::min(before, count))
            order.insert(order.end(), moved.begin(), moved.end());
        if (place < count && !is_moved(place))
            order.push_back(place);
    }
    return order;
}

} // namespace material
