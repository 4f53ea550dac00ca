/*
 * Copies images, font atlases and a white block into shared pages and reports where each one lies.
 * Find and FindFont look up a source's cell, allocate one on first use, and copy pixels only when
 * the cell's version differs from the source's. An empty result tells the caller to draw from the
 * source's own texture instead. Failures may raise the repack flag; after Clear, places handed out
 * earlier no longer match the atlas and must be asked for again.
 */
#include "platform/ui/ui_atlas.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/render/font.h"
#include "platform/render/texture.h"

namespace platform {
namespace {

constexpr int kWhiteSize = 8;

// Needs a non-negative value and a positive step: 13 with step 8 gives 20 / 8 * 8 = 16.
int RoundUp(int value, int step) {
    return (value + step - 1) / step * step;
}

// Fills a cell and its padding: `texel(x, y)` gives the source's RGBA at a texel inside it, and
// the padding repeats the source as `repeat` says (wrapped copies, else the edge texels).
template <typename TexelAt>
void FillCell(Texture& page, glm::ivec2 origin, glm::ivec2 size, bool repeat, TexelAt&& texel) {
    // The caller must leave kPadding texels free on every side of the cell, as Allocate does, and
    // size must be positive for the wrapping below.
    std::vector<uint8_t>& pixels = page.mutablePixels();
    const int p = UiAtlas::kPadding;
    for (int y = -p; y < size.y + p; ++y) {
        // The remainder of a negative number is negative in C++, hence the second step: for y = -1
        // and height 4, -1 + 4 = 3, the last row. Clamping would give row 0.
        const int sy = repeat ? ((y % size.y) + size.y) % size.y : std::clamp(y, 0, size.y - 1);
        uint8_t* row =
            pixels.data() + (static_cast<size_t>(origin.y + y) * static_cast<size_t>(page.width())) * 4;
        for (int x = -p; x < size.x + p; ++x) {
            const int sx = repeat ? ((x % size.x) + size.x) % size.x : std::clamp(x, 0, size.x - 1);
            texel(sx, sy, row + static_cast<size_t>(origin.x + x) * 4);
        }
    }
    page.MarkChanged();
}

}  // namespace

UiAtlas::UiAtlas(int pageWidth, int pageHeight, int maxPages)
    : pageWidth_(pageWidth), pageHeight_(pageHeight), maxPages_(std::max(maxPages, 1)) {}

UiAtlas::~UiAtlas() = default;

// Cells refer to pages by index, so the lookup tables and the white cell have to go together with
// the pages and their packers.
void UiAtlas::Clear() {
    pages_.clear();
    packers_.clear();
    white_.reset();
    textures_.clear();
    fonts_.clear();
    repackRequested_ = false;
}

bool UiAtlas::TakeRepackRequest() {
    return std::exchange(repackRequested_, false);
}

std::optional<UiAtlas::Cell> UiAtlas::Allocate(glm::ivec2 size) {
    // A 100×30 image needs 116×46 with its padding and takes 120×48.
    const glm::ivec2 padded{RoundUp(size.x + 2 * kPadding, kPadding),
                            RoundUp(size.y + 2 * kPadding, kPadding)};
    // Pages are tried in order, and a new one is opened only after all existing ones refuse. The
    // size test comes before that, so a source too large for any page does not use one up. pages_
    // and packers_ grow together and share their index.
    for (size_t i = 0;; ++i) {
        if (i == packers_.size()) {
            if (static_cast<int>(i) >= maxPages_ || padded.x > pageWidth_ || padded.y > pageHeight_)
                return std::nullopt;
            auto page = std::make_shared<Texture>(pageWidth_, pageHeight_, glm::vec4(0.0f));
            page->name = "UiAtlas";
            page->wrap = TextureWrap::Clamp;
            pages_.push_back(std::move(page));
            packers_.emplace_back(pageWidth_, pageHeight_);
        }
        if (const auto at = packers_[i].Insert(padded)) {
            Cell cell;
            cell.page = static_cast<int>(i);
            cell.origin = *at + glm::ivec2(kPadding);
            cell.size = size;
            return cell;
        }
    }
}

// Converts texels to page fractions: on a 2048×1024 page, a 256×128 cell has a scale of 0.125 on
// both axes.
UiAtlasPlace UiAtlas::PlaceOf(const Cell& cell) const {
    const glm::vec2 page(static_cast<float>(pageWidth_), static_cast<float>(pageHeight_));
    return {pages_[static_cast<size_t>(cell.page)], glm::vec2(cell.origin) / page,
            glm::vec2(cell.size) / page};
}

void UiAtlas::NoteFull() {
    // Without a dead texture a repack would put the same sources back and fail again, so none is
    // requested.
    const bool deadTextures = std::any_of(textures_.begin(), textures_.end(),
                                          [](const auto& entry) { return entry.second.owner.expired(); });
    if (deadTextures) repackRequested_ = true;
}

std::optional<UiAtlasPlace> UiAtlas::Find(const std::shared_ptr<Texture>& texture) {
    if (!texture) {
        if (!white_) {
            white_ = Allocate({kWhiteSize, kWhiteSize});
            if (!white_) return std::nullopt;
            Texture& page = *pages_[static_cast<size_t>(white_->page)];
            FillCell(page, white_->origin, white_->size, false,
                     [](int, int, uint8_t* out) { std::memset(out, 255, 4); });
        }
        // Every uv reads the block's middle: plain white, whatever the filtering.
        UiAtlasPlace place = PlaceOf(*white_);
        place.offset += place.scale * 0.5f;
        place.scale = {0, 0};
        return place;
    }
    if (texture->filter != TextureFilter::Linear || texture->width() <= 0 || texture->height() <= 0)
        return std::nullopt;
    const glm::ivec2 size{texture->width(), texture->height()};
    auto it = textures_.find(texture.get());
    // A texture at the address of one that is gone, or resized: it needs a new cell.
    if (it != textures_.end() && (it->second.owner.lock() != texture || it->second.cell.size != size)) {
        // Only the entry goes; its area in the page stays taken until Clear.
        textures_.erase(it);
        it = textures_.end();
    }
    if (it == textures_.end()) {
        const std::optional<Cell> cell = Allocate(size);
        if (!cell) {
            NoteFull();
            return std::nullopt;
        }
        it = textures_.emplace(texture.get(), TextureEntry{texture, *cell}).first;
        // One more than the current version is sure to differ from it, so the test below copies at
        // once: at version 5 the cell holds 6, then 5 after the copy.
        it->second.cell.version = texture->version() + 1;  // not copied yet
    }
    Cell& cell = it->second.cell;
    if (cell.version != texture->version()) {
        CopyTexture(*texture, cell);
        cell.version = texture->version();
    }
    return PlaceOf(cell);
}

std::optional<UiAtlasPlace> UiAtlas::FindFont(Font& font) {
    const glm::ivec2 size{font.atlasWidth(), font.atlasHeight()};
    auto it = fonts_.find(&font);
    if (it != fonts_.end() && it->second.size != size) {
        // The font's atlas grew past its cell: lay everything out again.
        repackRequested_ = true;
        // Until the caller repacks, each request for this font ends here, and Text draws from the
        // font's own atlas.
        return std::nullopt;
    }
    if (it == fonts_.end()) {
        std::optional<Cell> cell = Allocate(size);
        if (!cell) {
            NoteFull();
            return std::nullopt;
        }
        cell->version = font.atlasVersion() + 1u;
        it = fonts_.emplace(&font, *cell).first;
    }
    Cell& cell = it->second;
    if (cell.version != font.atlasVersion()) {
        CopyFont(font, cell);
        cell.version = font.atlasVersion();
    }
    return PlaceOf(cell);
}

void UiAtlas::CopyTexture(const Texture& source, const Cell& cell) {
    const std::vector<uint8_t>& pixels = source.pixels();
    const size_t width = static_cast<size_t>(source.width());
    FillCell(*pages_[static_cast<size_t>(cell.page)], cell.origin, cell.size,
             source.wrap == TextureWrap::Repeat, [&](int x, int y, uint8_t* out) {
                 std::memcpy(
                     out, pixels.data() + (static_cast<size_t>(y) * width + static_cast<size_t>(x)) * 4, 4);
             });
}

void UiAtlas::CopyFont(const Font& font, const Cell& cell) {
    // The renderer samples a font's own atlas clamped at its edges.
    const std::vector<uint8_t>& coverage = font.atlasPixels();
    const size_t width = static_cast<size_t>(font.atlasWidth());
    FillCell(*pages_[static_cast<size_t>(cell.page)], cell.origin, cell.size, false,
             [&](int x, int y, uint8_t* out) {
                 // White with the coverage as alpha lets glyphs draw like any image texture,
                 // tinted by the quad's colour.
                 out[0] = out[1] = out[2] = 255;
                 out[3] = coverage[static_cast<size_t>(y) * width + static_cast<size_t>(x)];
             });
}

}  // namespace platform
