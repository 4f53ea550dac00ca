/*
 * Checks the geometry the UI hands to the renderer: how much area it covers, where it lies, in
 * which colours and order, and how it is split into commands. A typical test builds a UiScene,
 * sets fields on its graphics, runs a frame so the layout is current, then calls drawList(), which
 * builds the triangles on demand. After a change, the list has to be asked for again before the
 * new values can be read. Positions are screen pixels with y pointing up, and a plain quad takes
 * four vertices, which the fixed vertex indices in the tests rely on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "fixtures/ui_fixture.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/icons.h"
#include "platform/ui/text.h"

namespace {

using namespace platform;
using ui_test::kCenter;
using ui_test::UiScene;

// Total area of the list's triangles, and their bounds, for vertices of one colour.
struct Coverage {
    float area = 0;
    // The bounds start inverted so that the first vertex replaces both corners. If no triangle is
    // measured, lo stays greater than hi and the area stays zero.
    glm::vec2 lo{1e9f}, hi{-1e9f};
};
// Sums unsigned triangle areas, so winding does not matter, but overlapping triangles count twice.
// With a colour given, a triangle is judged by its first vertex alone and by exact comparison,
// which suits graphics whose vertices share one colour. The walk follows the index buffer and
// ignores command boundaries.
Coverage Measure(const DrawList& list, const glm::vec4* color = nullptr) {
    Coverage c;
    for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
        const DrawVertex& a = list.vertices[list.indices[i]];
        const DrawVertex& b = list.vertices[list.indices[i + 1]];
        const DrawVertex& d = list.vertices[list.indices[i + 2]];
        if (color && a.color != *color) continue;
        const glm::vec2 e1 = b.position - a.position, e2 = d.position - a.position;
        // Half the cross product of two edges: each triangle of a 400×200 quad gives 400 * 200 / 2
        // = 40000, so the quad sums to 80000.
        c.area += std::abs(e1.x * e2.y - e1.y * e2.x) * 0.5f;
        for (const DrawVertex* v : {&a, &b, &d}) {
            c.lo = glm::min(c.lo, v->position);
            c.hi = glm::max(c.hi, v->position);
        }
    }
    return c;
}

// Each case is checked by area and by bounds together, since a fill of the right size at the wrong
// origin would pass on area alone.
TEST(UiDrawTest, FilledImagesCoverTheirFraction) {
    struct Case {
        const char* name;
        Image::FillMethod method;
        int origin;
        float amount;
        glm::vec2 size;
        UiRect bounds;    // on a 1080×1920 screen, element centred
        float area = -1;  // fraction of the rectangle; -1: the fill amount
    };
    // The fill follows the angle: 252° from the bottom stops 18° short of the right edge's middle.
    const float seventy = 0.75f - std::tan(glm::radians(18.0f)) / 8.0f;
    // The 0.7 case in numbers: 0.7 * 360 = 252, which is 18° less than three full quarters. The
    // missing sliver is a triangle with legs 200 and 200 * tan(18°), or tan(18°) / 8 of the
    // square, so the fraction is about 0.709 instead of 0.7. The other cases end on a quarter line
    // or a straight cut, where area and fill amount agree.
    const Case cases[] = {
        // From the top, clockwise: the top-right quarter.
        {"radial quarter",
         Image::FillMethod::Radial360,
         Image::Origin360Top,
         0.25f,
         {400, 400},
         {540, 960, 200, 200}},
        {"radial quarter, wide",
         Image::FillMethod::Radial360,
         Image::Origin360Top,
         0.25f,
         {400, 200},
         {540, 960, 200, 100}},
        {"radial half from the left",
         Image::FillMethod::Radial360,
         Image::Origin360Left,
         0.5f,
         {400, 400},
         {340, 960, 400, 200}},
        {"radial 0.7",
         Image::FillMethod::Radial360,
         Image::Origin360Bottom,
         0.7f,
         {400, 400},
         {340, 760, 400, 400},
         seventy},
        {"horizontal from the left",
         Image::FillMethod::Horizontal,
         Image::OriginLeft,
         0.3f,
         {400, 100},
         {340, 910, 120, 100}},
        {"horizontal from the right",
         Image::FillMethod::Horizontal,
         Image::OriginRight,
         0.3f,
         {400, 100},
         {620, 910, 120, 100}},
        {"vertical from the bottom",
         Image::FillMethod::Vertical,
         Image::OriginBottom,
         0.5f,
         {100, 400},
         {490, 760, 100, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene per case keeps earlier images out of the list, as Measure is called
        // without a colour and counts every triangle.
        UiScene ui;
        Image& image = ui.Panel("Fill", {0, 0}, c.size);
        image.type = Image::Type::Filled;
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillAmount = c.amount;
        ui.Frame();
        const Coverage cov = Measure(ui.ui().drawList());
        // For the horizontal fill from the left this expects 400 * 100 * 0.3 = 12000, and the
        // bounds below run from x 340 to 460.
        EXPECT_NEAR(cov.area, c.size.x * c.size.y * (c.area < 0 ? c.amount : c.area), 1.0f);
        EXPECT_NEAR(cov.lo.x, c.bounds.x, 0.01f);
        EXPECT_NEAR(cov.lo.y, c.bounds.y, 0.01f);
        EXPECT_NEAR(cov.hi.x, c.bounds.x + c.bounds.width, 0.01f);
        EXPECT_NEAR(cov.hi.y, c.bounds.y + c.bounds.height, 0.01f);
        const DrawList& list = ui.ui().drawList();
        // An image without a sprite still has a texture bound, so its uvs must land on white for
        // the vertex colour to come through unchanged.
        ASSERT_EQ(list.commands.size(), 1u);
        ASSERT_TRUE(list.commands.front().texture);
        for (const DrawVertex& v : list.vertices)
            EXPECT_EQ(list.commands.front().texture->Sample(v.uv), glm::vec4(1.0f))
                << "solid colour: white texels";
    }
}

TEST(UiDrawTest, RoundedCornersTrimTheCornersOnly) {
    UiScene ui;
    Image& image = ui.Panel("Rounded", {0, 0}, {400, 200});
    image.cornerRadius = 40;
    ui.Frame();
    const Coverage cov = Measure(ui.ui().drawList());
    // The trimmed area is about 0.858 * 1600 = 1373, leaving some 78627 of 80000. The tolerance of
    // 30 leaves room for arcs approximated by straight edges.
    const float corners = (4.0f - 3.14159265f) * 40 * 40;  // four squares minus one circle
    EXPECT_NEAR(cov.area, 400 * 200 - corners, 30.0f);
    EXPECT_NEAR(cov.hi.x - cov.lo.x, 400.0f, 0.01f);
}

// A graphic that counts how often it is turned into triangles.
class CountingGraphic : public Graphic {
  public:
    int populated = 0;
    // Emits no vertices; only the number of calls matters.
    void Populate(UiDrawContext&, const UiRect&) override { ++populated; }
};

TEST(UiDrawTest, DrawListIsBuiltOnlyWhenAskedForAndOncePerLayout) {
    UiScene ui;
    auto& g = ui.Element("Counted", {0, 0}, {100, 100}).gameObject().AddComponent<CountingGraphic>();
    ui.Frames(3);
    EXPECT_EQ(g.populated, 0) << "frames that nobody draws build no draw list";
    // The first call builds the list and the second has to reuse it, because no layout ran in
    // between.
    ui.ui().drawList();
    ui.ui().drawList();
    EXPECT_EQ(g.populated, 1) << "asked twice after one layout: built once";
    ui.Frame();
    ui.ui().drawList();
    EXPECT_EQ(g.populated, 2) << "a new frame's layout makes it stale";
}

// A picture taken before the first frame, or after the screen turned and before the next frame,
// shows the UI where the layout puts it, not where its elements were made.
TEST(UiDrawTest, DrawingBeforeTheFirstLayoutLaysOutFirst) {
    // At scale 0.5 the 200×100 panel becomes 100×50 pixels around (270, 480), hence x from 220 to
    // 320 and y from 455.
    UiScene ui(540, 960);
    Image& panel = ui.Panel("Panel", {0, 0}, {200, 100});  // canvas centre, scale 0.5
    Coverage c = Measure(ui.ui().drawList(), &panel.color);
    EXPECT_NEAR(c.lo.x, 220.0f, 0.01f);
    EXPECT_NEAR(c.lo.y, 455.0f, 0.01f);
    EXPECT_NEAR(c.hi.x, 320.0f, 0.01f);
    ui.Frame();
    ui.Resize(960, 540);
    // No frame runs between the resize and this call, so drawList() itself has to notice the
    // outdated layout. Only the middle is compared, which holds whatever scale the turned canvas
    // gets.
    c = Measure(ui.ui().drawList(), &panel.color);
    EXPECT_NEAR((c.lo.x + c.hi.x) * 0.5f, 480.0f, 0.01f) << "the turned screen's centre";
}

TEST(UiDrawTest, HierarchyOrderAndCanvasGroupAlpha) {
    UiScene ui;
    Image& back = ui.Panel("Back", {0, 0}, {500, 500});
    back.color = {1, 0, 0, 1};
    Image& child = ui.Panel("Child", {0, 0}, {100, 100}, &back.transform());
    child.color = {0, 1, 0, 1};
    Image& later = ui.Panel("Later", {0, 0}, {50, 50});
    later.color = {0, 0, 1, 1};
    ui.Frame();
    // The draw list is built when asked for, as the renderer asks once a frame.
    const DrawList* list = &ui.ui().drawList();
    // Three quads of four vertices put the first vertex of each element at 0, 4 and 8. The
    // distinct colours tell which element was drawn at each place.
    ASSERT_EQ(list->vertices.size(), 12u) << "a quad each";
    EXPECT_EQ(list->vertices[0].color, back.color) << "parent first";
    EXPECT_EQ(list->vertices[4].color, child.color) << "then its child";
    EXPECT_EQ(list->vertices[8].color, later.color) << "later sibling last, on top";

    // The group sits on the back panel, so it covers that panel and its child but not the later
    // sibling.
    auto& group = back.gameObject().AddComponent<CanvasGroup>();
    group.alpha = 0.5f;
    ui.Frame();
    list = &ui.ui().drawList();
    EXPECT_FLOAT_EQ(list->vertices[0].color.w, 0.5f);
    EXPECT_FLOAT_EQ(list->vertices[4].color.w, 0.5f) << "children take the group's alpha";
    EXPECT_FLOAT_EQ(list->vertices[8].color.w, 1.0f);

    group.alpha = 0.0f;
    // The group's zero alpha removes two of the quads and deactivating this object removes the
    // third, so the empty list covers both ways of hiding.
    later.gameObject().SetActive(false);
    ui.Frame();
    list = &ui.ui().drawList();
    EXPECT_TRUE(list->vertices.empty()) << "invisible and inactive elements draw nothing";
}

TEST(UiDrawTest, TextDrawsFromTheAtlasAlignedInItsRectangleWithAnOutline) {
    UiScene ui;
    RectTransform& rt = ui.Element("Label", {0, 0}, {800, 200});
    Text& text = rt.gameObject().AddComponent<Text>();
    text.SetText("1250");
    text.fontSize = 100;
    ui.Frame();
    const DrawList* list = &ui.ui().drawList();
    ASSERT_EQ(list->commands.size(), 1u);
    ASSERT_FALSE(ui.ui().atlas().pages().empty());
    EXPECT_EQ(list->commands[0].texture, ui.ui().atlas().pages()[0]) << "glyphs from the UI atlas";
    EXPECT_EQ(list->vertices.size(), 16u) << "one quad per digit";
    Coverage cov = Measure(*list);
    // Centred: the ink's middle at the rectangle's, the line box (size 100) centred vertically, so
    // the digits stand on a baseline an ascent below its top.
    const float baseline = 960.0f + 50.0f - Font::Default().Ascent(100);
    EXPECT_NEAR((cov.lo.x + cov.hi.x) * 0.5f, 540.0f, 6.0f);
    // Digits have no descenders, so the lowest edge of their quads lies on the baseline.
    EXPECT_NEAR(cov.lo.y, baseline, 2.0f);
    EXPECT_NEAR(cov.hi.y - cov.lo.y, 64.0f, 3.0f) << "digit height of a 100-unit bold font";

    text.alignment = TextAnchor::UpperLeft;
    ui.Frame();
    list = &ui.ui().drawList();
    cov = Measure(*list);
    // The 800×200 rectangle spans x 140 to 940 and y 860 to 1060, so the text now has to start
    // near the left edge and reach close to the top without passing it.
    EXPECT_NEAR(cov.lo.x, 140.0f, 10.0f);
    EXPECT_LE(cov.hi.y, 1060.0f);
    EXPECT_GT(cov.hi.y, 1060.0f - 30.0f);

    text.outline = true;
    text.outlineColor = {0.1f, 0.1f, 0.1f, 1};
    ui.Frame();
    list = &ui.ui().drawList();
    // Eight copies plus the text itself make nine sets of four quads, 144 vertices.
    EXPECT_EQ(list->vertices.size(), 16u * 9) << "eight outline copies under the text";
    EXPECT_EQ(list->vertices.back().color, text.color) << "the text itself is drawn last, on top";
    EXPECT_EQ(list->vertices.front().color, text.outlineColor);
}

TEST(UiDrawTest, ColourTextAndIconsAreOneBatchInPaintersOrder) {
    UiScene ui;
    Image& panel = ui.Panel("Panel", {0, 0}, {600, 300});
    panel.color = {0.2f, 0.3f, 0.4f, 1};
    RectTransform& label = ui.Element("Label", {0, 50}, {500, 100}, &panel.transform());
    Text& text = label.gameObject().AddComponent<Text>();
    text.SetText("OK");
    text.color = {1, 1, 0, 1};
    Image& icon = ui.Panel("Icon", {0, -80}, {80, 80}, &panel.transform());
    // The icon has a texture of its own, yet the single command below requires it to be drawn from
    // the same atlas page as the glyphs and the plain panel.
    icon.sprite = UiIcons::Get(UiIcon::Coin);
    icon.color = {1, 1, 1, 0.9f};
    ui.Frame();
    const DrawList* list = &ui.ui().drawList();
    ASSERT_EQ(list->commands.size(), 1u);
    EXPECT_EQ(list->commands[0].texture, ui.ui().atlas().pages()[0]);
    EXPECT_EQ(list->commands[0].indexCount, list->indices.size());
    // Drawn in the hierarchy's order: panel, the two glyphs, the icon.
    ASSERT_EQ(list->vertices.size(), 16u);
    EXPECT_EQ(list->vertices[0].color, panel.color);
    EXPECT_EQ(list->vertices[4].color, text.color);
    EXPECT_EQ(list->vertices[8].color, text.color);
    EXPECT_EQ(list->vertices[12].color, icon.color);
    // The icon's corners read the coin's corners.
    const Texture& page = *list->commands[0].texture;
    const Texture& coin = *icon.sprite;
    const glm::vec2 texel = 1.0f / glm::vec2(page.width(), page.height());
    // Half a texel is taken off the corner uv to reach the centre of the last texel inside the
    // icon's area. The coin is sampled at its own last texel centre, so both reads name the same
    // pixel.
    EXPECT_EQ(page.Sample(list->vertices[14].uv - texel * 0.5f),
              coin.Sample({1 - 0.5f / coin.width(), 1 - 0.5f / coin.height()}));

    // A texture the atlas does not take draws on its own, in its place between the others.
    auto blocky = std::make_shared<Texture>(4, 4, glm::vec4(1, 0, 0, 1));
    blocky->filter = TextureFilter::Nearest;
    // As a child of the label, the tile is drawn after the glyphs and before the icon.
    Image& tile = ui.Panel("Tile", {0, 0}, {50, 50}, &label.transform());
    tile.sprite = blocky;
    ui.Frame();
    list = &ui.ui().drawList();
    // The icon cannot join the first command although both use the same page, since that would
    // draw it before the tile.
    ASSERT_EQ(list->commands.size(), 3u);
    EXPECT_EQ(list->commands[0].texture, ui.ui().atlas().pages()[0]);
    EXPECT_EQ(list->commands[1].texture, blocky);
    EXPECT_EQ(list->commands[2].texture, ui.ui().atlas().pages()[0]);
    EXPECT_EQ(list->vertices[list->indices[list->commands[1].firstIndex]].color, tile.color);
    EXPECT_EQ(list->vertices[list->indices[list->commands[2].firstIndex]].color, icon.color);

    // So does a texture tiled across its image (uvs past its edges), which a page cannot repeat.
    auto stripes = Texture::Stripes({1, 1, 1, 1}, {0, 0, 0, 1});
    tile.sprite = stripes;
    // A width of 3 makes u run from 0 to 3, repeating the stripes three times.
    tile.uvRect = {0, 0, 3, 1};
    ui.Frame();
    list = &ui.ui().drawList();
    ASSERT_EQ(list->commands.size(), 3u);
    EXPECT_EQ(list->commands[1].texture, stripes);
    // Here u runs from 1 down to 0, never leaving the texture, so the stripes can come from the
    // page and the three commands merge into one.
    tile.uvRect = {1, 0, -1, 1};  // mirrored, inside the texture
    ui.Frame();
    EXPECT_EQ(ui.ui().drawList().commands.size(), 1u);
}

TEST(UiDrawTest, BestFitShrinksTextIntoItsRectangle) {
    UiScene ui;
    RectTransform& rt = ui.Element("Label", {0, 0}, {300, 100});
    Text& text = rt.gameObject().AddComponent<Text>();
    text.SetText("A rather long caption");
    text.wrap = false;
    text.bestFit = true;
    text.maxSize = 120;
    // No frame is needed: the size is worked out from the rectangle passed in. With wrapping off,
    // the caption has to fit the width of 300 on one line.
    const float size = text.ResolvedFontSize(rt.rect());
    EXPECT_LT(size, 120.0f);
    EXPECT_LE(text.PreferredSize(rt.rect()).x, 300.0f);
    text.SetText("Hi");
    // Two letters leave width to spare, so the height of 100 is reached before maxSize of 120.
    EXPECT_NEAR(text.ResolvedFontSize(rt.rect()), 100.0f, 1.0f) << "limited by the height";
}

}  // namespace
