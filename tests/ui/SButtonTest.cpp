// The selectable button: clicks leave its state alone, and while selected it paints its own
// background, slices of its state image and its own text colours.
#include <cairo.h>

#include "tests/toolkit/GoldenImage.h"

#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/Canvas.h"
#include "ui/controls/CSButtonUI.h"
#include "ui/controls/CustomControls.h"

namespace {

using toolkit::ARGB;
using toolkit::HeadlessBackend;
using toolkit::Image;

// Tests the selectable button by its state bits and by the pixels it paints. Every face is a
// picture of one plain colour, or of three plain slices, so a single sampled pixel tells which
// image was drawn. The fixture puts these pictures into a skin, opens a window with one button,
// and Paint() runs the button's paint stages into an image in window coordinates. The tests set
// the state directly or through mouse events and then sample that image.
constexpr ARGB kRed = 0xFFE02020;
constexpr ARGB kGreen = 0xFF20C020;
constexpr ARGB kBlue = 0xFF2020E0;
// The button's own faces.
constexpr ARGB kNormal = 0xFF606060;
constexpr ARGB kHot = 0xFFE0E020;
constexpr ARGB kPushed = 0xFF20E0E0;
constexpr ARGB kDisabled = 0xFF202020;

// A picture 20 pixels high of 30-pixel slices in the given colours, as PNG bytes.
std::string SlicesPng(std::initializer_list<ARGB> colours) {
    // Three colours give 90 x 20, exactly the button's size, so the state image maps onto the
    // button pixel for pixel when it is drawn whole.
    Image image = Image::Create(30 * static_cast<int>(colours.size()), 20);
    cairo_t* cr = cairo_create(image.Surface());
    int left = 0;
    for (const ARGB c : colours) {
        // Cairo takes channels from 0 to 1, so each byte is shifted down, masked and divided by
        // 255. The alpha byte is ignored and the slices are opaque.
        cairo_set_source_rgb(cr, (c >> 16 & 0xFF) / 255.0, (c >> 8 & 0xFF) / 255.0, (c & 0xFF) / 255.0);
        cairo_rectangle(cr, left, 0, 30, 20);
        cairo_fill(cr);
        left += 30;
    }
    cairo_destroy(cr);
    return testing_support::EncodePng(image);
}

class SButtonTest : public toolkit_test::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        UseSkin({{"img/state.png", SlicesPng({kRed, kGreen, kBlue})},
                 {"img/normal.png", SlicesPng({kNormal})},
                 {"img/hot.png", SlicesPng({kHot})},
                 {"img/pushed.png", SlicesPng({kPushed})},
                 {"img/disabled.png", SlicesPng({kDisabled})}});
        // Must be set before Create, which builds the layout and needs the factory for its SButton
        // element.
        window.factory = CreateCustomControl;
        ASSERT_TRUE(window.Create(HWND(), L"sbutton test", toolkit::WS_OVERLAPPEDWINDOW, 0, 0, 0, 200, 100));
        window.ShowWindow();
        // Positions the button now; the mouse tests and the sampled points rely on its final
        // rectangle.
        window.GetPaintManager().UpdateLayout();
    }

    CSButtonUI& button() { return *window.Find<CSButtonUI>(L"sbtn"); }
    // The stages a button paints in, over a white ground, into an image of the window's size.
    Image Paint() {
        Image image = Image::Create(200, 100);
        toolkit::TextRenderer text;
        const toolkit::FontList fonts = window.GetPaintManager().GetFontList();
        toolkit::Canvas canvas(image, text, fonts);
        // White is none of the faces' colours, so a white pixel means that nothing was painted
        // there.
        canvas.FillRect(image.Bounds(), 0xFFFFFFFF);
        // Later stages cover earlier ones: background, state image, fore image, text.
        button().PaintBkColor(canvas);
        button().PaintStatusImage(canvas);
        button().PaintForeImage(canvas);
        button().PaintText(canvas);
        return image;
    }

    // The inset of 10 puts the button at x 10 to 100 and y 10 to 30, so the point (12, 12) used
    // below lies just inside its corner. Its 90-pixel state image with a count of 3 gives slices
    // 30 pixels wide.
    toolkit_test::TestWindow window{
        L"<Window size=\"200,100\"><Font id=\"0\" name=\"DejaVu Sans\" size=\"14\" bold=\"true\" default=\"true\"/>"
        L"<VerticalLayout inset=\"10,10,10,10\"><SButton name=\"sbtn\" width=\"90\" height=\"20\" "
        L"bkcolor=\"#FF808080\" normalimage=\"img/normal.png\" hotimage=\"img/hot.png\" "
        L"pushedimage=\"img/pushed.png\" disabledimage=\"img/disabled.png\" "
        L"selectedstateimage=\"img/state.png\" selectedstatecount=\"3\"/></VerticalLayout></Window>"};
};

TEST_F(SButtonTest, ClicksSendClickAndLeaveTheSelectedStateAlone) {
    for (const bool selected : {false, true}) {
        button().SetSelected(selected);
        // Empties the log, so the count below covers this round's click alone.
        window.TakeLog();
        HeadlessBackend::Click(window.GetHWND(), window.CentreOf(L"sbtn"));
        EXPECT_EQ(button().GetSelected(), selected);
        EXPECT_EQ((button().GetButtonState() & toolkit::UISTATE_SELECTED) != 0, selected);
        const std::vector<std::wstring> log = window.TakeLog();
        EXPECT_EQ(std::count(log.begin(), log.end(), L"click sbtn"), 1) << selected;
    }
    button().SetAttribute(L"selected", L"TRUE");
    EXPECT_TRUE(button().GetSelected());
    // A value that does not read as true clears the flag instead of leaving it as it was.
    button().SetAttribute(L"selected", L"yes");
    EXPECT_FALSE(button().GetSelected());
    EXPECT_EQ(button().GetClass(), L"SButtonUI");
    // The button answers to its own interface name and still to that of the plain button it builds
    // on.
    EXPECT_EQ(button().GetInterface(L"sbutton"), &button());
    EXPECT_TRUE(button().GetInterface(L"Button"));
}

TEST_F(SButtonTest, DisablingKeepsOnlyTheSelectedState) {
    for (const bool selected : {false, true}) {
        // The previous round left the button disabled, and it has to be enabled again to become
        // hot.
        button().SetEnabled(true);
        button().SetSelected(selected);
        HeadlessBackend::MouseMove(window.GetHWND(), window.CentreOf(L"sbtn"));
        ASSERT_TRUE(button().GetButtonState() & toolkit::UISTATE_HOT);
        button().SetEnabled(false);
        // The disabled bit is expected and masked out; what remains must be the selected bit or
        // nothing, so the hot bit has to be gone.
        const UINT kept = button().GetButtonState() & ~toolkit::UISTATE_DISABLED;
        EXPECT_EQ(kept, selected ? toolkit::UISTATE_SELECTED : 0u) << selected;
        // Takes the mouse off the button, so the next round's move enters it anew.
        HeadlessBackend::MouseLeave(window.GetHWND());
    }
}

TEST_F(SButtonTest, StateImageIsCutIntoSelectedHotAndPushedSlices) {
    button().SetSelected(true);
    Paint();
    // Slice i runs from 30 * i to 30 * (i + 1) across the full height: 0 to 30 for selected, 30 to
    // 60 for hot and 60 to 90 for pushed.
    EXPECT_EQ(button().GetSelectedImage(), L"res='img/state.png' restype='' dest='0,0,0,0' source='0,0,30,20'");
    EXPECT_EQ(button().GetSelectedHotImage(), L"res='img/state.png' restype='' dest='0,0,0,0' source='30,0,60,20'");
    EXPECT_EQ(button().GetSelectedPushedImage(), L"res='img/state.png' restype='' dest='0,0,0,0' source='60,0,90,20'");

    struct Case {
        const char* state;
        UINT bits;
        ARGB colour;
    };
    // A pressed button is normally hot as well, so the last case sets both bits and expects pushed
    // to win.
    for (const Case c : {Case{"normal", 0, kRed}, Case{"hot", toolkit::UISTATE_HOT, kGreen},
                         Case{"pushed", toolkit::UISTATE_PUSHED | toolkit::UISTATE_HOT, kBlue}}) {
        button().SetButtonState(toolkit::UISTATE_SELECTED | c.bits);
        EXPECT_EQ(Paint().ColourAt(12, 12), c.colour) << c.state;
    }
}

TEST_F(SButtonTest, FaceFollowsTheStateTheMouseAndTheOwnerGiveIt) {
    const toolkit::Point centre = window.CentreOf(L"sbtn");
    struct Case {
        const char* state;
        bool selected;
        bool enabled;
        bool hovered;
        bool pressed;
        ARGB face;
    };
    // Disabled wins over the mouse in both halves, but with different results: an unselected
    // button shows its disabled face, a selected one the first slice, as if it were idle.
    const Case cases[] = {
        // Not selected: the button's own faces.
        {"normal", false, true, false, false, kNormal},
        {"hot", false, true, true, false, kHot},
        {"pushed", false, true, true, true, kPushed},
        {"disabled", false, false, false, false, kDisabled},
        {"disabled under the mouse", false, false, true, false, kDisabled},
        // Selected: the slices of the selected state image, also while disabled.
        {"selected", true, true, false, false, kRed},
        {"selected hot", true, true, true, false, kGreen},
        {"selected pushed", true, true, true, true, kBlue},
        {"selected disabled", true, false, false, false, kRed},
        {"selected disabled under the mouse", true, false, true, false, kRed},
    };
    for (const Case& c : cases) {
        button().SetEnabled(c.enabled);
        button().SetSelected(c.selected);
        if (c.hovered) HeadlessBackend::MouseMove(window.GetHWND(), centre);
        if (c.pressed) HeadlessBackend::MouseDown(window.GetHWND(), centre);
        // Painted while the mouse button is still down, because the release would end the pushed
        // state.
        EXPECT_EQ(Paint().ColourAt(12, 12), c.face) << c.state;
        // The release and the leave bring the mouse state back to idle for the next case.
        if (c.pressed) HeadlessBackend::MouseUp(window.GetHWND(), centre);
        HeadlessBackend::MouseLeave(window.GetHWND());
        // A press and release on the button is a full click, which must not change the selection.
        EXPECT_EQ(button().GetSelected(), c.selected) << c.state;
    }
}

TEST_F(SButtonTest, SelectedFacesThatCannotBeDrawnFallBackToTheSelectedImage) {
    button().SetAttribute(L"selectedimage", L"img/state.png");
    // Neither file is in the skin, so the pushed and hot faces cannot be loaded and the selected
    // image has to stand in for them.
    button().SetAttribute(L"selectedpushedimage", L"img/missing.png");
    button().SetAttribute(L"selectedhotimage", L"img/missing.png");
    button().SetAttribute(L"selectedforeimage", L"file='img/hot.png' dest='0,0,10,10'");
    button().SetSelected(true);
    for (const UINT bits : {0u, toolkit::UISTATE_HOT, toolkit::UISTATE_HOT | toolkit::UISTATE_PUSHED}) {
        button().SetButtonState(toolkit::UISTATE_SELECTED | bits);
        const Image picture = Paint();
        // This point is 20 pixels into the button, within the red third that ends at 30, and
        // outside the 10 x 10 fore image. Had the image been cut to the hot or pushed slice, the
        // pixel would be green or blue.
        EXPECT_EQ(picture.ColourAt(30, 25), kRed) << bits;  // the whole image's first third
        EXPECT_EQ(picture.ColourAt(14, 14), kHot) << bits;  // the selected fore image over it
    }
    // Not selected: the button's fore image, which it has none of.
    button().SetSelected(false);
    // Clears the bits set by hand in the loop, so the normal face is drawn.
    button().SetButtonState(0);
    EXPECT_EQ(Paint().ColourAt(14, 14), kNormal);
}

TEST_F(SButtonTest, SelectedBackgroundIsItsOwnColourOrNone) {
    // Without the state image nothing covers the background, so the sampled pixel shows the
    // background colour itself.
    button().SetSelectedStateImage(L"");
    button().SetSelected(true);
    // Selected without a colour of its own: no background colour at all, not the normal one.
    EXPECT_EQ(Paint().ColourAt(12, 12), 0xFFFFFFFFu);
    button().SetAttribute(L"selectedbkcolor", L"#FF102030");
    EXPECT_EQ(Paint().ColourAt(12, 12), 0xFF102030u);
}

TEST_F(SButtonTest, SelectedTextTakesTheSelectedColoursAndLeavesTheOwnOne) {
    // The darkest ink of the text tells its colour on a white ground.
    const auto ink = [this] {
        const Image image = Paint();
        ARGB darkest = 0xFFFFFFFF;
        // The channel sum of white is 765, so only pixels darker than the ground replace it.
        int best = 3 * 255;
        // The bounds are the button's own rectangle, so everything outside it is left out.
        for (int y = 10; y < 30; ++y)
            for (int x = 10; x < 100; ++x) {
                const ARGB c = image.ColourAt(x, y);
                // Smoothed edges mix the ink with white and so have a larger sum; a fully covered
                // pixel has the smallest one, which for 0xFF800000 is 128.
                const int sum = static_cast<int>((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF));
                if (sum < best) {
                    best = sum;
                    darkest = c;
                }
            }
        return darkest;
    };
    // Leaves the text on the white ground that the ink measurement relies on.
    button().SetSelectedStateImage(L"");
    button().SetText(L"MMMM");
    button().SetTextColor(0xFF000080);
    button().SetAttribute(L"selectedtextcolor", L"#FF800000");
    button().SetAttribute(L"selectedhottextcolor", L"#FF008000");
    button().SetSelected(true);
    EXPECT_EQ(ink(), 0xFF800000u);
    // The hot bit is added to the present state, since without the selected bit the selected
    // colours would not apply.
    button().SetButtonState(button().GetButtonState() | toolkit::UISTATE_HOT);
    EXPECT_EQ(ink(), 0xFF008000u);
    // Painting with the selected colours must not overwrite the button's own colour, which it
    // needs once it is no longer selected.
    EXPECT_EQ(button().GetTextColor(), 0xFF000080u);
}

}  // namespace
