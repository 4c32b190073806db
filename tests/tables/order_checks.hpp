#pragma once

#include <gtest/gtest.h>

#include <compare>
#include <cstddef>
#include <vector>

namespace norva::test {

/// Check that `compare` is a total preorder over `items` (what std::stable_sort needs once ties
/// are broken): antisymmetric, and transitive for both "less" and "equivalent". `name` renders
/// an item for the failure message.
template <typename T, typename Compare, typename Name>
void expect_total_preorder(const std::vector<T>& items, Compare compare, Name name) {
    const std::size_t n = items.size();
    for (std::size_t a = 0; a < n; ++a) {
        EXPECT_TRUE(compare(items[a], items[a]) == 0)
            << name(items[a]) << " is not equal to itself";
        for (std::size_t b = 0; b < n; ++b) {
            std::weak_ordering ab = compare(items[a], items[b]);
            std::weak_ordering ba = compare(items[b], items[a]);
            EXPECT_TRUE((ab < 0) == (ba > 0) && (ab == 0) == (ba == 0))
                << name(items[a]) << " vs " << name(items[b]) << " is not antisymmetric";
            for (std::size_t c = 0; c < n; ++c) {
                std::weak_ordering bc = compare(items[b], items[c]);
                if (ab <= 0 && bc <= 0) {
                    std::weak_ordering ac = compare(items[a], items[c]);
                    bool strict = ab < 0 || bc < 0;
                    EXPECT_TRUE(strict ? ac < 0 : ac == 0)
                        << name(items[a]) << " <= " << name(items[b]) << " <= " << name(items[c])
                        << " but not " << name(items[a]) << (strict ? " < " : " == ")
                        << name(items[c]);
                }
            }
        }
    }
}

} // namespace norva::test
