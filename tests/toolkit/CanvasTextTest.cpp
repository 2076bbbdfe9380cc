// Text placement and the text flags, judged by where the ink lands.
#include <gtest/gtest.h>

#include <algorithm>

#include "CanvasFixture.h"
#include "GoldenImage.h"
#include "toolkit/TextFlags.h"

using namespace toolkit;
using testing_support::CanvasFixture;
using testing_support::InkBounds;
using testing_support::kWhite;

namespace {

constexpr ARGB kBlack = 0xFF000000;
// Smaller than the 200 x 60 canvas on every side, so ink that leaves the box shows up in the
// bounds and is not lost at the canvas edge.
constexpr Rect kBox{20, 10, 180, 50};

// Draws on a fresh canvas each time and returns the bounds of whatever is not white, so two calls
// can be compared without affecting each other.
Rect InkOf(const std::wstring& text, std::uint32_t flags, int font = 0, Rect box = kBox) {
    CanvasFixture f(200, 60);
    f.canvas().DrawText(text, box, font, kBlack, flags);
    return InkBounds(f.image(), kWhite);
}

TEST(CanvasText, AlignsHorizontallyAndVertically) {
    struct Case {
        std::uint32_t flags;
        int expectLeft, expectRight;  // -1: not checked
        int expectTop, expectBottom;
    };
    const Rect centred = InkOf(L"Mid", DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ASSERT_FALSE(centred.IsEmpty());
    // Centred ink sits in the middle of the box, within a couple of pixels of side bearing.
    EXPECT_NEAR((centred.left + centred.right) / 2.0, (kBox.left + kBox.right) / 2.0, 2.0);
    // The box runs from 10 to 50, so the middle of the ink should lie within 3 of 30.
    EXPECT_NEAR((centred.top + centred.bottom) / 2.0, (kBox.top + kBox.bottom) / 2.0, 3.0);

    const Rect topLeft = InkOf(L"Mid", DT_LEFT | DT_TOP | DT_SINGLELINE);
    EXPECT_NEAR(topLeft.left, kBox.left, 2);
    EXPECT_NEAR(topLeft.top, kBox.top, 4);

    const Rect bottomRight = InkOf(L"Mid", DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
    EXPECT_NEAR(bottomRight.right, kBox.right, 2);
    EXPECT_NEAR(bottomRight.bottom, kBox.bottom, 4);
    // The ink may end up to 4 pixels short of the bottom, as glyphs need not fill their line, but
    // never beyond it.
    EXPECT_LE(bottomRight.bottom, kBox.bottom);

    // The same glyphs, only moved.
    EXPECT_EQ(topLeft.Width(), bottomRight.Width());
    EXPECT_EQ(topLeft.Height(), centred.Height());
}

TEST(CanvasText, StaysInsideItsRectangle) {
    const std::wstring longText = L"A line of text far too long for the box it is drawn in";
    const Rect box{20, 10, 100, 50};
    const Rect clipped = InkOf(longText, DT_SINGLELINE | DT_VCENTER, 0, box);
    EXPECT_GE(clipped.left, box.left);  // cut at the box even though the text goes on
    // Clamping leaves the value unchanged when it is already in range, so this passes for a right
    // edge from 97 to 100: the text fills the box to its edge and is cut there.
    EXPECT_EQ(clipped.right, std::clamp(clipped.right, box.right - 3, box.right));

    const Rect ellipsis = InkOf(longText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS, 0, box);
    EXPECT_GE(ellipsis.left, box.left);
    EXPECT_LT(ellipsis.right, box.right);  // the ellipsis ends the line inside the box
    // Together with the check above, the ellipsis has to end between 89 and 99, close to the edge
    // without touching it.
    EXPECT_GT(ellipsis.right, box.right - 12);
}

TEST(CanvasText, WordBreakWrapsAndSingleLineDoesNot) {
    const std::wstring text = L"one two three four five six";
    const Rect box{10, 0, 90, 60};
    const Rect wrapped = InkOf(text, DT_WORDBREAK, 0, box);
    const Rect single = InkOf(text, DT_SINGLELINE, 0, box);
    // More than twice the height of one line, so the six words must have been broken more than
    // once.
    EXPECT_GT(wrapped.Height(), 2 * single.Height());
    EXPECT_LE(wrapped.right, box.right);

    // Line breaks in the text end lines unless the text is a single line.
    const Rect twoLines = InkOf(L"one\ntwo", 0, 0, box);
    const Rect oneLine = InkOf(L"one\ntwo", DT_SINGLELINE, 0, box);
    EXPECT_GT(twoLines.Height(), oneLine.Height() + 5);
    // With the break ignored both words share a line, which makes it wider than either word alone.
    EXPECT_GT(oneLine.Width(), twoLines.Width());
}

TEST(CanvasText, PrefixMarksAreTakenOutUnlessNoPrefix) {
    CanvasFixture shown(200, 60), literal(200, 60);
    // A doubled mark stands for one literal ampersand, and with DT_NOPREFIX a single one is drawn
    // as it is, so both calls should show "A&B" pixel for pixel.
    shown.canvas().DrawText(L"A&&B", kBox, 0, kBlack, DT_SINGLELINE);
    literal.canvas().DrawText(L"A&B", kBox, 0, kBlack, DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_TRUE(testing_support::SamePixels(shown.image(), literal.image()));

    // "&F" underlines the F: the ink reaches lower than the plain word's.
    const Rect marked = InkOf(L"&File", DT_SINGLELINE);
    const Rect plain = InkOf(L"File", DT_SINGLELINE);
    EXPECT_NEAR(marked.left, plain.left, 1);
    EXPECT_GT(marked.bottom, plain.bottom);
    // With DT_NOPREFIX the ampersand is drawn as a character of its own and widens the text.
    EXPECT_GT(InkOf(L"&File", DT_SINGLELINE | DT_NOPREFIX).Width(), plain.Width());
}

TEST(CanvasText, ChineseTextRendersDistinctGlyphs) {
    // Missing glyphs would all draw the same box.
    CanvasFixture a(60, 30), b(60, 30);
    a.canvas().DrawText(L"中", {0, 0, 60, 30}, 0, kBlack, DT_SINGLELINE);
    b.canvas().DrawText(L"文", {0, 0, 60, 30}, 0, kBlack, DT_SINGLELINE);
    EXPECT_FALSE(InkBounds(a.image(), kWhite).IsEmpty());
    EXPECT_FALSE(testing_support::SamePixels(a.image(), b.image()));

    // A Latin face without Chinese glyphs falls back to one that has them.
    CanvasFixture c(60, 30);
    // Index 2 is DejaVu Sans in the fixture's font list.
    c.canvas().DrawText(L"中", {0, 0, 60, 30}, 2, kBlack, DT_SINGLELINE);
    EXPECT_GT(InkBounds(c.image(), kWhite).Width(), 6);
}

TEST(CanvasText, UnknownFontIndexUsesTheDefaultFont) {
    CanvasFixture f(200, 60);
    // Changed after the fixture has made its canvas, yet the next draw has to use it.
    f.fonts().defaultFont = {L"WenQuanYi Micro Hei", 20, true};
    // The list has three fonts, so 99 is far past its end.
    f.canvas().DrawText(L"Default", kBox, 99, kBlack, DT_SINGLELINE);
    const Rect byIndex = InkBounds(f.image(), kWhite);
    // The same font joins the list as index 3, so drawing by that index gives the bounds the
    // fallback has to match.
    f.fonts().fonts.push_back(f.fonts().defaultFont);
    f.Reset();
    f.canvas().DrawText(L"Default", kBox, 3, kBlack, DT_SINGLELINE);
    EXPECT_EQ(byIndex, InkBounds(f.image(), kWhite));
    // The default is 20 and bold while index 0 is 12, so the greater height shows that the
    // fallback was not simply the first font.
    EXPECT_GT(byIndex.Height(), InkOf(L"Default", DT_SINGLELINE).Height());
}

TEST(TextRenderer, ReusesLayoutsAndKeepsItsCacheBounded) {
    // The argument is the most layouts the renderer may keep.
    TextRenderer text(4);
    Image image = Image::Create(100, 30);
    const FontList fonts = testing_support::TestFonts();
    Canvas canvas(image, text, fonts);
    for (int i = 0; i < 3; ++i) canvas.DrawText(L"same", {0, 0, 100, 30}, 0, kBlack, DT_SINGLELINE);
    // A layout that ignores its box is shared by boxes of any size.
    canvas.DrawText(L"same", {5, 5, 60, 25}, 0, kBlack, DT_SINGLELINE);
    EXPECT_EQ(text.CachedLayouts(), 1u);
    // Ten different texts need ten layouts, but the count has to stop at the limit of 4.
    for (int i = 0; i < 10; ++i) canvas.DrawText(std::to_wstring(i), {0, 0, 100, 30}, 0, kBlack, DT_SINGLELINE);
    EXPECT_EQ(text.CachedLayouts(), 4u);
}

TEST(TextRenderer, MeasureMatchesWhatIsDrawn) {
    TextRenderer text;
    const FontSpec font{L"WenQuanYi Micro Hei", 16};
    // A width of 0 sets no limit here: the text still measures more than 30 wide.
    const Size one = text.Measure(font, L"Measure", 0, DT_SINGLELINE);
    const Size two = text.Measure(font, L"Measure Measure", 0, DT_SINGLELINE);
    EXPECT_GT(one.cx, 30);
    EXPECT_GE(one.cy, 16);
    // Two words and the space between them are wider than twice one word.
    EXPECT_GT(two.cx, 2 * one.cx);
    EXPECT_EQ(two.cy, one.cy);
    // Five pixels more than one word has room for one word but not for two, so the text must take
    // at least two lines.
    const Size wrapped = text.Measure(font, L"Measure Measure", one.cx + 5, DT_WORDBREAK);
    EXPECT_LE(wrapped.cx, one.cx + 5);
    EXPECT_GE(wrapped.cy, 2 * one.cy);
}

TEST(TextRenderer, ObserverIsToldOfEachTextWithWhereItsInkLies) {
    TextRenderer text;
    Image image = Image::Create(200, 40);
    const FontList fonts = testing_support::TestFonts();
    Canvas canvas(image, text, fonts);
    std::vector<TextRenderer::DrawnText> drawn;
    // Keeps a copy of each report in a local vector, which the callback holds by reference.
    text.SetDrawObserver([&drawn](const TextRenderer::DrawnText& t) { drawn.push_back(t); });

    const std::uint32_t line = DT_SINGLELINE | DT_VCENTER;
    canvas.DrawText(L"fits", {10, 0, 190, 40}, 0, 0xFF000000, line);
    // The box is 30 wide, too narrow for this text. It is drawn once cut off and once with an
    // ellipsis, to tell the two kinds of report apart.
    canvas.DrawText(L"much too long for it", {10, 0, 40, 40}, 0, 0xFF000000, line);
    canvas.DrawText(L"much too long for it", {10, 0, 40, 40}, 0, 0xFF000000, line | DT_END_ELLIPSIS);
    {
        // Inside its rectangle but not inside what the canvas leaves drawable.
        const Canvas::Clip clip(canvas, {0, 0, 20, 40});
        canvas.DrawText(L"fits", {10, 0, 190, 40}, 0, 0xFF000000, line);
    }
    // An empty observer ends the reports, so the text drawn next must not become a fifth entry.
    text.SetDrawObserver({});
    canvas.DrawText(L"not told", {10, 0, 190, 40}, 0, 0xFF000000, line);

    // Fatal on a wrong count, because the checks below index the entries directly.
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[0].text, L"fits");
    EXPECT_FALSE(drawn[0].IsCut());
    EXPECT_GE(drawn[0].ink.left, 10);
    EXPECT_GT(drawn[0].ink.Width(), 5);
    // With no clip set, the report gives the whole canvas as the drawable area.
    EXPECT_EQ(drawn[0].clip, (Rect{0, 0, 200, 40}));
    EXPECT_TRUE(drawn[1].IsCut());
    EXPECT_FALSE(drawn[1].ellipsized);
    // An ellipsis still counts as cut, since part of the text is not shown; the ellipsized flag
    // separates it from the plain cut before it.
    EXPECT_TRUE(drawn[2].IsCut());
    EXPECT_TRUE(drawn[2].ellipsized);
    // The same text fitted the same rectangle in the first report. Here the clip ends at x 20, and
    // the ink that starts near 10 runs past it.
    EXPECT_TRUE(drawn[3].IsCut());
    EXPECT_EQ(drawn[3].clip, (Rect{0, 0, 20, 40}));
}

}  // namespace
