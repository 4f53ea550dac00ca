#pragma once
// The key of an unordered pair of objects (their instance ids), for contact tables.
#include <cstddef>
#include <cstdint>
#include <functional>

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

}  // namespace platform
