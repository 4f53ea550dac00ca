/*
 * Checks the packer that finds room for rectangles in a fixed area, and the atlas that copies UI
 * textures and font glyphs onto shared pages. A lookup yields a place, a page plus a mapping from
 * the source's texture coordinates to the page's, or nothing when the texture cannot be placed.
 * The tests read pages back through that mapping and compare texels with the source. When the
 * atlas is full and a placed texture has died, a failed lookup raises a repack request; the caller
 * takes it, clears the atlas and looks its textures up again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/render/font.h"
#include "platform/render/texture.h"
#include "platform/ui/shelf_packer.h"
#include "platform/ui/ui_atlas.h"

namespace {

using namespace platform;

// A texture whose every texel differs from its neighbours, so a misplaced copy shows.
std::shared_ptr<Texture> Numbered(int width, int height, TextureWrap wrap = TextureWrap::Repeat) {
    // Red and green repeat every 256 texels, so in the 512-wide texture texels (0, 0) and (256, 0)
    // share both; blue tells them apart, 0 against 256 % 7 = 4.
    auto t = std::make_shared<Texture>(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            t->SetPixel(x, y,
                        {static_cast<float>(x % 256) / 255.0f, static_cast<float>(y % 256) / 255.0f,
                         static_cast<float>((x + y) % 7) / 255.0f, 1.0f});
    // The wrap mode decides what the border around the copy must hold: the opposite edge for
    // repeat, the nearest edge for clamp.
    t->wrap = wrap;
    return t;
}

// The page texel under a source texel's centre.
glm::ivec2 PageTexel(const UiAtlasPlace& place, const Texture& source, int x, int y) {
    // The half steps aim at the texel's centre. A coordinate right on a texel's edge could round
    // down into its neighbour once it is scaled to the page.
    const glm::vec2 uv((x + 0.5f) / source.width(), (y + 0.5f) / source.height());
    const glm::vec2 at = place.Map(uv) * glm::vec2(place.page->width(), place.page->height());
    return glm::ivec2(glm::floor(at));
}

struct Area {
    glm::ivec2 at, size;
};
bool Overlap(const Area& a, const Area& b) {
    // Strict comparisons let rectangles touch: one ending at x = 50 and another starting there do
    // not overlap, which the exact fill relies on.
    return a.at.x < b.at.x + b.size.x && b.at.x < a.at.x + a.size.x && a.at.y < b.at.y + b.size.y &&
           b.at.y < a.at.y + a.size.y;
}

TEST(ShelfPackerTest, PlacesRectanglesApartInsideTheAreaUntilItIsFull) {
    struct Case {
        const char* name;
        std::vector<glm::ivec2> sizes;
        size_t placed;              // how many fit, in order
        glm::ivec2 lastAt{-1, -1};  // where the last one placed goes (-1: anywhere)
    };
    // The second case puts 60 and 40 side by side across the full 100, leaving no width for the
    // third. In the mixed one, heights 20, 40 and 40 use up the area, so the other two must go
    // beside earlier ones. In the last, 30 by 10 would fit at (30, 0), but is expected above the
    // tall one at y = 80.
    const Case cases[] = {
        {"exact fill", {{50, 50}, {50, 50}, {50, 50}, {50, 50}, {1, 1}}, 4},
        {"a short one shares a tall shelf when no new shelf fits", {{60, 100}, {40, 40}, {40, 40}}, 2},
        {"mixed heights", {{30, 20}, {30, 40}, {70, 20}, {100, 40}, {30, 20}}, 5},
        {"too big", {{101, 10}, {10, 101}, {100, 100}}, 1},
        {"a short one opens a shelf of its own rather than waste a tall one",
         {{30, 80}, {30, 10}},
         2,
         {0, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShelfPacker packer(100, 100);
        std::vector<Area> taken;
        for (const glm::ivec2& size : c.sizes) {
            const auto at = packer.Insert(size);
            // A refusal does not end the case: after two oversized rectangles, 100 by 100 must
            // still fit, so a failed insert may use up no room.
            if (!at) continue;
            const Area area{*at, size};
            EXPECT_GE(at->x, 0);
            EXPECT_GE(at->y, 0);
            EXPECT_LE(at->x + size.x, 100);
            EXPECT_LE(at->y + size.y, 100);
            for (const Area& other : taken)
                EXPECT_FALSE(Overlap(area, other));
            taken.push_back(area);
        }
        EXPECT_EQ(taken.size(), c.placed);
        if (c.lastAt.x >= 0 && !taken.empty()) {
            EXPECT_EQ(taken.back().at, c.lastAt);
        }
    }
}

TEST(UiAtlasTest, EverythingThatFitsIsCopiedOntoOnePageWithItsEdgesRepeatedAround) {
    UiAtlas atlas;  // pages of 2048×1024
    // The mix covers both wrap modes, a texture a single texel wide and one whose sides are not
    // powers of two.
    const std::vector<std::shared_ptr<Texture>> textures = {
        Numbered(128, 128), Numbered(512, 512), Numbered(1, 128, TextureWrap::Clamp), Numbered(40, 24),
        Numbered(128, 64, TextureWrap::Clamp)};
    std::vector<UiAtlasPlace> places;
    for (const auto& t : textures) {
        const auto place = atlas.Find(t);
        ASSERT_TRUE(place);
        places.push_back(*place);
    }
    // A null texture gets a place too, the white block, so plain coloured elements can read from
    // the same page as textured ones.
    const auto white = atlas.Find(nullptr);
    const auto glyphs = atlas.FindFont(Font::Default());
    ASSERT_TRUE(white && glyphs);
    // Fatal on failure, because the loop below indexes the first page.
    ASSERT_EQ(atlas.pages().size(), 1u);

    for (size_t i = 0; i < textures.size(); ++i) {
        SCOPED_TRACE(i);
        const Texture& source = *textures[i];
        const Texture& page = *places[i].page;
        EXPECT_EQ(places[i].page, atlas.pages()[0]);
        const int w = source.width(), h = source.height();
        // Two opposite corners and a point inside would expose a shifted, flipped or cropped copy.
        // Integer division keeps the point in range: in the 1 by 128 texture it is (0, 42).
        for (const glm::ivec2 p : {glm::ivec2(0, 0), glm::ivec2(w - 1, h - 1), glm::ivec2(w / 2, h / 3)}) {
            const glm::ivec2 at = PageTexel(places[i], source, p.x, p.y);
            EXPECT_EQ(page.GetPixel(at.x, at.y), source.GetPixel(p.x, p.y));
        }
        // Just outside the first texel: the last one when it wraps, else the first again.
        const glm::ivec2 first = PageTexel(places[i], source, 0, 0);
        const bool repeat = source.wrap == TextureWrap::Repeat;
        EXPECT_EQ(page.GetPixel(first.x - 1, first.y), source.GetPixel(repeat ? w - 1 : 0, 0));
        // In C++ the remainder of a negative number is negative or zero, hence the added height
        // and second remainder. With a height of 24, -30 % 24 is -6, and adding 24 gives row 18;
        // this also holds when the padding exceeds the height.
        const int wrappedRow = ((-UiAtlas::kPadding) % h + h) % h;  // a padding's height before row 0
        EXPECT_EQ(page.GetPixel(first.x, first.y - UiAtlas::kPadding),
                  source.GetPixel(0, repeat ? wrappedRow : 0));
        EXPECT_EQ(first.x % UiAtlas::kPadding, 0) << "cells on the padding's grid keep mip levels apart";
        EXPECT_EQ(first.y % UiAtlas::kPadding, 0);
    }
    // Anything read from the white block is white.
    EXPECT_EQ(white->page->Sample(white->Map({0.0f, 1.0f})), glm::vec4(1.0f));
    // Glyph coverage lands as alpha under white.
    const Font& font = Font::Default();
    size_t inked = 0;
    // Samples every 97th texel instead of the whole glyph atlas. The pixels are stored row by row,
    // so the remainder by the width gives x and the quotient y.
    for (size_t i = 0; i < font.atlasPixels().size(); i += 97) {
        const uint8_t coverage = font.atlasPixels()[i];
        if (!coverage) continue;
        ++inked;
        const int x = static_cast<int>(i % static_cast<size_t>(font.atlasWidth()));
        const int y = static_cast<int>(i / static_cast<size_t>(font.atlasWidth()));
        const glm::vec2 uv((x + 0.5f) / font.atlasWidth(), (y + 0.5f) / font.atlasHeight());
        const glm::ivec2 at =
            glm::ivec2(glyphs->Map(uv) * glm::vec2(glyphs->page->width(), glyphs->page->height()));
        EXPECT_EQ(glyphs->page->GetPixel(at.x, at.y), glm::vec4(1, 1, 1, coverage / 255.0f));
    }
    // Empty texels are skipped above, so without this check a blank font atlas would pass without
    // a single comparison.
    EXPECT_GT(inked, 0u);
}

TEST(UiAtlasTest, OverflowGoesToASecondPageThenToTheTexturesOwn) {
    UiAtlas atlas(256, 256, 2);
    // Two squares of 200 cannot share a page of 256 in either direction, since 400 is more than
    // 256, so each one needs a page to itself.
    auto big = Numbered(200, 200), second = Numbered(200, 200), third = Numbered(200, 200);
    auto tooLarge = Numbered(250, 100);  // with its padding wider than a page
    auto nearest = Numbered(16, 16);
    nearest->filter = TextureFilter::Nearest;

    const auto a = atlas.Find(big), b = atlas.Find(second);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->page, atlas.pages()[0]);
    ASSERT_EQ(atlas.pages().size(), 2u);
    EXPECT_EQ(b->page, atlas.pages()[1]) << "the first page is full";
    EXPECT_FALSE(atlas.Find(third)) << "no third page";
    EXPECT_FALSE(atlas.Find(tooLarge));
    EXPECT_FALSE(atlas.Find(nearest)) << "pages filter linearly";
    EXPECT_FALSE(atlas.TakeRepackRequest()) << "every texture placed is alive: a repack frees nothing";
    const auto again = atlas.Find(big);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->offset, a->offset) << "found where it was placed";

    // A texture gone: the full atlas asks to be laid out again, and then has room.
    second.reset();
    // The dead texture's room is not handed out at once: this lookup still fails, and only raises
    // the request taken below.
    EXPECT_FALSE(atlas.Find(third));
    EXPECT_TRUE(atlas.TakeRepackRequest());
    EXPECT_FALSE(atlas.TakeRepackRequest()) << "taken once";
    // Clearing drops the surviving textures' places as well, so `big` has to be looked up again
    // along with `third`; they now take one page each.
    atlas.Clear();
    EXPECT_TRUE(atlas.Find(third));
    EXPECT_TRUE(atlas.Find(big));
}

TEST(UiAtlasTest, EditedTexturesAreCopiedAgain) {
    UiAtlas atlas(256, 256, 1);
    auto t = Numbered(16, 16);
    const auto before = atlas.Find(t);
    ASSERT_TRUE(before);
    // Saved as a number, since the page may be the same object after the next copy and would then
    // show only its new version.
    const uint64_t pageVersion = before->page->version();
    atlas.Find(t);
    EXPECT_EQ(before->page->version(), pageVersion) << "unchanged: not copied again";
    t->SetPixel(3, 4, {1, 0, 1, 1});
    // The change is marked after the pixel is written and before the next lookup, which is where
    // the atlas copies the texture again.
    t->MarkChanged();
    const auto after = atlas.Find(t);
    ASSERT_TRUE(after);
    EXPECT_GT(after->page->version(), pageVersion);
    // Maps through the new place, as nothing here requires the copy to stay where it was.
    const glm::ivec2 at = PageTexel(*after, *t, 3, 4);
    EXPECT_EQ(after->page->GetPixel(at.x, at.y), glm::vec4(1, 0, 1, 1));
}

}  // namespace
