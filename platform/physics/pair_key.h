#pragma once
// The key of an unordered pair of objects (their instance ids), for contact tables.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

struct PairKey {
    uint64_t a, b;  // instance ids, a < b
    bool operator==(const PairKey&) const = default;
};

struct PairKeyHash {
    size_t operator()(const PairKey& k) const {
        return std::hash<uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b);
    }
};

inline bool operator<(const PairKey& x, const PairKey& y) {
    return x.a != y.a ? x.a < y.a : x.b < y.b;
}

// Removes the pairs `involved` picks from a contact table and returns them in key order, so
// that the exits they owe are delivered in the same order on every run.
template <typename Pair, typename Predicate>
std::vector<std::pair<PairKey, Pair>> TakePairs(std::unordered_map<PairKey, Pair, PairKeyHash>& pairs,
                                                Predicate involved) {
    std::vector<std::pair<PairKey, Pair>> taken;
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (involved(it->second)) {
            taken.emplace_back(it->first, it->second);
            it = pairs.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(taken.begin(), taken.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    return taken;
}

}  // namespace platform
