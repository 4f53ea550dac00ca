#pragma once
// Places rectangles in a fixed area on shelves: rows as tall as the rectangle that opened them,
// filled from the origin's side. A rectangle goes on the shelf it wastes the least height of; a new shelf
// opens after the last when none fits or when the best one is more than twice its height.
#include <glm/glm.hpp>
#include <optional>
#include <vector>

namespace platform {

class ShelfPacker {
  public:
    ShelfPacker(int width, int height);

    // The corner nearest the area's origin (column, row) of a free `size` rectangle, now taken;
    // none when it does not fit.
    std::optional<glm::ivec2> Insert(glm::ivec2 size);

    int width() const { return width_; }
    int height() const { return height_; }

  private:
    struct Shelf {
        int y, height, used;  // `used`: width taken from the left
    };
    int width_, height_;
    int nextY_ = 0;  // where the next shelf opens
    std::vector<Shelf> shelves_;
};

}  // namespace platform
