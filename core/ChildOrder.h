#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// The order in which a container sorts its children, shared by the containers that compare
// prepared keys of their own instead of the children themselves.
namespace ChildOrder {

// Longer lists are sorted by insertion (the sort array is limited to 64 KB of pointers): each child
// goes before the first one not below it, which puts equal children in reverse order.
constexpr std::size_t kMaxQuickSortCount = 65535 / 4;

// Orders items by compare (a quicksort's comparison: negative, 0 or positive) as a container
// orders its children. False when they were in order already: they are left as they are, so only
// a strictly ascending long list counts as in order.
template <class Item, class Compare>
bool Sort(std::vector<Item>& items, Compare compare)
{
    const bool longList = items.size() > kMaxQuickSortCount;
    const auto outOfOrder = std::adjacent_find(items.begin(), items.end(), [&compare, longList](auto& a, auto& b) {
        const int order = compare(a, b);
        return order > 0 || (longList && order == 0);
    });
    if (outOfOrder == items.end())
        return false;
    const auto less = [&compare](const Item& a, const Item& b) { return compare(a, b) < 0; };
    if (longList) {
        std::reverse(items.begin(), items.end());
        std::stable_sort(items.begin(), items.end(), less);
    } else {
        std::sort(items.begin(), items.end(), less);
    }
    return true;
}

} // namespace ChildOrder
