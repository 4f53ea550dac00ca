/*
 * Packs rectangles into shelves that are never freed or reordered, so each placement is final.
 */
#include "platform/ui/shelf_packer.h"

namespace platform {

ShelfPacker::ShelfPacker(int width, int height) : width_(width), height_(height) {}

std::optional<glm::ivec2> ShelfPacker::Insert(glm::ivec2 size) {
    if (size.x <= 0 || size.y <= 0 || size.x > width_ || size.y > height_) return std::nullopt;
    Shelf* best = nullptr;
    for (Shelf& s : shelves_) {
        if (s.height < size.y || width_ - s.used < size.x) continue;
        if (!best || s.height < best->height) best = &s;
    }
    const bool canOpen = nextY_ + size.y <= height_;
    // For a height of 10, a shelf 20 high is still used, while one 21 high makes a new shelf open
    // if there is room below the area's limit.
    if (canOpen && (!best || best->height > size.y * 2)) {
        shelves_.push_back({nextY_, size.y, 0});
        nextY_ += size.y;
        best = &shelves_.back();
    }
    if (!best) return std::nullopt;
    const glm::ivec2 at{best->used, best->y};
    best->used += size.x;
    return at;
}

}  // namespace platform
