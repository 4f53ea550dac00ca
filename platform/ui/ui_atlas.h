#pragma once
// The UI's textures gathered into pages, so that a whole canvas draws from one texture in one
// batch: page 0 holds a block of white (solid colours), the font atlases and the images' textures;
// what does not fit goes on a further page, up to a limit, and past that an image draws from its
// own texture (a batch of its own).
//
// Each texture sits in a cell with a border of `kPadding` texels that repeats its edge as the
// texture's wrap mode would (wrapped copies for Repeat, the edge texels for Clamp), and cells start
// on multiples of kPadding, so bilinear samples and the first mip levels (down to a kPadding-th of
// the size) read what the texture alone would give. Pages are mipmapped and linearly filtered, so
// textures asking for nearest filtering stay out. Sources are copied on first use and again when
// their version changes.
//
//   auto place = atlas.Find(image.sprite);      // null sprite: the white block
//   if (place) uv = place->Map(uv), texture = place->page;
//
// Space is not reused while the atlas lives. When a request fails on a full atlas holding
// textures that are gone, or a font outgrew its cell, the atlas asks to be laid out anew
// (TakeRepackRequest): the caller clears it and draws again.
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/ui/shelf_packer.h"

namespace platform {

class Font;
class Texture;

// Where a source lies in a page: uv in the source maps to offset + uv * scale in the page.
struct UiAtlasPlace {
    std::shared_ptr<Texture> page;
    glm::vec2 offset{0, 0};
    glm::vec2 scale{1, 1};

    glm::vec2 Map(glm::vec2 uv) const { return offset + uv * scale; }
};

class UiAtlas {
  public:
    static constexpr int kPadding = 8;

    explicit UiAtlas(int pageWidth = 2048, int pageHeight = 1024, int maxPages = 2);
    ~UiAtlas();
    UiAtlas(const UiAtlas&) = delete;
    UiAtlas& operator=(const UiAtlas&) = delete;

    // A texture's place (null: the white block); none when it cannot go in.
    std::optional<UiAtlasPlace> Find(const std::shared_ptr<Texture>& texture);
    // A font's glyph atlas (its single channel as alpha under white); none when it cannot go in.
    std::optional<UiAtlasPlace> FindFont(Font& font);

    const std::vector<std::shared_ptr<Texture>>& pages() const { return pages_; }
    // Whether the atlas should be cleared and filled again; reading it resets the request.
    bool TakeRepackRequest();
    void Clear();

  private:
    struct Cell {
        int page = 0;
        glm::ivec2 origin{0, 0};  // the source's first texel (inside the padding)
        glm::ivec2 size{0, 0};
        uint64_t version = 0;
    };
    struct TextureEntry {
        std::weak_ptr<Texture> owner;
        Cell cell;
    };

    std::optional<Cell> Allocate(glm::ivec2 size);
    UiAtlasPlace PlaceOf(const Cell& cell) const;
    void CopyTexture(const Texture& source, const Cell& cell);
    void CopyFont(const Font& font, const Cell& cell);
    // A failed request: ask for a repack when that would free space.
    void NoteFull();

    int pageWidth_, pageHeight_, maxPages_;
    std::vector<std::shared_ptr<Texture>> pages_;
    std::vector<ShelfPacker> packers_;
    std::optional<Cell> white_;
    std::unordered_map<const Texture*, TextureEntry> textures_;
    std::unordered_map<const Font*, Cell> fonts_;
    bool repackRequested_ = false;
};

}  // namespace platform
