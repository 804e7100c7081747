#pragma once
// A post's pictures dragged to another place among them.
#include <cstddef>
#include <vector>

namespace material {

// The order after the pictures at the places `moved` (each once, below
// `count`) were taken out and put, in their order, before the picture that
// was at place `before` (`count` or more: at the end): `order[i]` is the place the
// i-th picture had, as MaterialStore::reorder_pictures takes it.
std::vector<std::size_t> order_with_moved(std::size_t count, std::vector<std::size_t> moved,
                                          std::size_t before);

} // namespace material
