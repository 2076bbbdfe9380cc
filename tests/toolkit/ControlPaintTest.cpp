// How windows paint their controls: only what was invalidated, each control clipped to itself, faces
// chosen by state with their fallbacks (also on controls with a look of their own), image variants by
// scale, texts resolved when drawn.
#include <gtest/gtest.h>

#include <algorithm>

#include "PaintTestSupport.h"
#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/CButtonUI.h"
#include "toolkit/CEditUI.h"
#include "toolkit/Canvas.h"
#include "toolkit/FlatLook.h"

namespace {

using toolkit::ARGB;
using toolkit::Image;
using toolkit::Rect;
using toolkit_test::CentreColour;
using toolkit_test::Layout;
using toolkit_test::PngBytes;
using toolkit_test::Stripes;
using toolkit_test::TestWindow;

// The same values appear in the layout strings as #20A040, #2040E0 and #808080, so a painted pixel
// can be compared with them directly. Change both together.
constexpr ARGB kRed = 0xFFE02020, kGreen = 0xFF20A040, kBlue = 0xFF2040E0, kGrey = 0xFF808080;

// A control that paints a colour the test changes without invalidating it, over `reach` pixels
// beyond its own rectangle on every side.
class Swatch : public toolkit::CControlUI {
public:
    // The colour is read at paint time, so a frame shows a new colour only where the control has
    // really been painted again. The enlarged rectangle reaches over the neighbours unless the
    // canvas clips it.
    void PaintBkColor(toolkit::Canvas& canvas) override {
        const Rect& r = GetPos();
        canvas.FillRect({r.left - reach, r.top - reach, r.right + reach, r.bottom + reach}, colour);
    }
    ARGB colour = kRed;
    int reach = 0;
};

// Fixture for tests that look at pixels. Open builds a window from a few controls, a test changes
// their state, Render fetches the resulting frame, and PosOf gives the rectangle in which to look.
// The fixture holds one window at a time, so a test that loops over cases calls Open again for
// each.
class ControlPaint : public toolkit_test::ToolkitTest {
protected:
    // Opens a window of 300 x 100 layout units holding the controls in a horizontal row.
    TestWindow& Open(const std::wstring& controls, int dpi = 96) {
        // Replacing the pointer destroys the window of an earlier Open, and with it any control
        // pointer or reference a test still holds.
        window = std::make_unique<TestWindow>(L"<Window size=\"300,100\"><HorizontalLayout>" + controls +
                                              L"</HorizontalLayout></Window>");
        // Set before Create so that the tag Swatch is known when the layout is built. Null for any
        // other tag leaves it to the toolkit.
        window->factory = [](std::wstring_view tag) -> toolkit::CControlUI* {
            return tag == L"Swatch" ? new Swatch() : nullptr;
        };
        EXPECT_TRUE(window->Create(HWND(), L"paint", toolkit::WS_POPUP, 0, 0, 0));
        // Set before the window is shown and rendered. At 192 dpi a control 40 units wide covers
        // 80 pixels.
        window->GetPaintManager().SetDPI(dpi);
        window->ShowWindow();
        return *window;
    }
    // A missing frame is reported as a failure, yet callers still need a valid reference. The
    // empty image is static so that it outlives the call.
    const Image& Render() {
        const Image* frame = backend.Render(*window);
        EXPECT_TRUE(frame);
        static const Image none;
        return frame ? *frame : none;
    }
    // The rectangle is in the frame's pixels, with the scale already applied, so tests may index
    // the frame with it.
    Rect PosOf(std::wstring_view name) { return window->Find(name)->GetPos(); }

    std::unique_ptr<TestWindow> window;
};

TEST_F(ControlPaint, OnlyTheInvalidatedPartIsRepainted) {
    Open(L"<Swatch name=\"a\" width=\"100\"/><Swatch name=\"b\" width=\"100\"/>");
    // The first frame paints everything and gives the picture that later frames build on.
    ASSERT_EQ(CentreColour(Render(), PosOf(L"a")), kRed);
    auto* a = window->Find<Swatch>(L"a");
    auto* b = window->Find<Swatch>(L"b");
    // Both colours change but only a is invalidated. If b turned green too, more than the invalid
    // part would have been painted.
    a->colour = kGreen;
    b->colour = kGreen;
    a->Invalidate();
    EXPECT_EQ(CentreColour(Render(), PosOf(L"a")), kGreen);
    EXPECT_EQ(CentreColour(Render(), PosOf(L"b")), kRed);  // not invalidated: not painted again

    // A new size repaints everything.
    window->ResizeClient(320, 100);
    // Nobody invalidated b here: the change from 300 to 320 pixels wide alone brings out its new
    // colour.
    EXPECT_EQ(CentreColour(Render(), PosOf(L"b")), kGreen);
}

TEST_F(ControlPaint, PaintingIsClippedToEachControl) {
    Open(L"<Control name=\"left\" width=\"60\" bkcolor=\"#20A040\"/><Swatch name=\"over\" width=\"60\"/>");
    // The swatch lies from 60 to 120 and now tries to paint from 20 to 160. The pixels checked at
    // 55 and 125 are both within that reach, so they keep their colours only through clipping.
    window->Find<Swatch>(L"over")->reach = 40;
    const Image& frame = Render();
    const Rect over = PosOf(L"over");
    EXPECT_EQ(frame.ColourAt(over.left + 5, over.top + 10), kRed);
    // Painted before it, and the window's background after it: both untouched by its reach.
    EXPECT_EQ(frame.ColourAt(over.left - 5, over.top + 10), kGreen);
    EXPECT_EQ(frame.ColourAt(over.right + 5, over.top + 10), 0xFFFFFFFF);
}

// An image or colour for the exact state wins. Otherwise a pushed button uses its hot image, then
// the normal one, and an image that can't be loaded counts as not given. A disabled button without
// a look of its own shows the normal image faded.
TEST_F(ControlPaint, ButtonFaceFollowsTheStateAndFallsBack) {
    UseSkin({{"n.png", PngBytes(Stripes({kRed}, 4, 4))},
             {"h.png", PngBytes(Stripes({kGreen}, 4, 4))},
             {"p.png", PngBytes(Stripes({kBlue}, 4, 4))},
             {"d.png", PngBytes(Stripes({kGrey}, 4, 4))}});
    // A pushed button is hot as well, which is why both bits are set.
    constexpr UINT hot = toolkit::UISTATE_HOT, pushed = toolkit::UISTATE_HOT | toolkit::UISTATE_PUSHED;
    // Over the background colour 0x204060: the normal image faded to half, and the darkening of a
    // hot and a pushed face.
    constexpr ARGB fadedRed = 0xFF803040, darkened = 0xFF1D3B58, darkerStill = 0xFF1A354F;
    struct Case {
        const wchar_t* attributes;
        UINT state;
        bool enabled;
        ARGB face;
    };
    const Case cases[] = {
        {L"normalimage='n.png'", 0, true, kRed},
        {L"normalimage='n.png'", hot, true, kRed},
        {L"normalimage='n.png' hotimage='h.png'", hot, true, kGreen},
        {L"normalimage='n.png' hotimage='h.png'", pushed, true, kGreen},
        {L"normalimage='n.png' hotimage='h.png' pushedimage='p.png'", pushed, true, kBlue},
        {L"normalimage='n.png' hotimage='missing.png'", hot, true, kRed},
        {L"normalimage='n.png' disabledimage='d.png'", 0, false, kGrey},
        {L"normalimage='n.png'", 0, false, fadedRed},
        {L"hotbkcolor='#20A040' pushedbkcolor='#2040E0'", hot, true, kGreen},
        {L"hotbkcolor='#20A040' pushedbkcolor='#2040E0'", pushed, true, kBlue},
        {L"disabledbkcolor='#808080'", 0, false, kGrey},
        // No look of its own for the state: the background darkens a little.
        {L"", hot, true, darkened},
        {L"", pushed, true, darkerStill},
    };
    for (const Case& c : cases) {
        std::wstring attributes = c.attributes;
        // The table uses single quotes to stay readable, and they become double quotes before the
        // text goes into the layout.
        std::replace(attributes.begin(), attributes.end(), L'\'', L'"');
        Open(L"<Button name=\"b\" bkcolor=\"#204060\" " + attributes + L"/>");
        auto* button = window->Find<toolkit::CButtonUI>(L"b");
        button->SetEnabled(c.enabled);
        // A disabled button gets its state from SetEnabled alone, so no button state is forced on
        // it.
        if (c.enabled) button->SetButtonState(c.state);
        const ARGB face = CentreColour(Render(), PosOf(L"b"));
        // Compares blue, green and red in turn at shifts 0, 8 and 16. A difference of 2 is allowed
        // for rounding in the blending, and alpha is not compared.
        for (int shift = 0; shift < 24; shift += 8)
            EXPECT_NEAR(static_cast<int>(face >> shift & 0xFF), static_cast<int>(c.face >> shift & 0xFF), 2)
                << testing::PrintToString(c.attributes) << " state " << c.state << " enabled " << c.enabled;
    }
}

TEST_F(ControlPaint, ImagesTakeTheVariantOfTheScaleAndTheirDestAndSource) {
    // Each file begins with a different colour, so the left part of the control tells which one
    // was loaded. The plain picture is 4 by 2 pixels and the @200 one 8 by 4, each made of two
    // stripes.
    UseSkin({{"face.png", PngBytes(Stripes({kRed, kGreen}, 2, 2))},
             {"face@150.png", PngBytes(Stripes({kBlue, kBlue}, 3, 3))},
             {"face@200.png", PngBytes(Stripes({kGrey, kGreen}, 4, 4))}});
    struct Case {
        int dpi;
        const wchar_t* image;
        ARGB centre;
    };
    // 96 dpi is 100 per cent, so 144 asks for @150, 192 for @200 and 120 for @125. The green half
    // is 2,0,4,2 in the plain file but 4,0,8,4 in the @200 file.
    const Case cases[] = {
        {96, L"face.png", kRed},  // the left half of the stretched picture
        {144, L"face.png", kBlue},
        {192, L"face.png", kGrey},
        {120, L"face.png", kRed},  // no @125 variant: the plain file
        {96, L"file='face.png' source='2,0,4,2'", kGreen},
        {192, L"file='face.png' source='4,0,8,4'", kGreen},  // the source is in the variant's pixels
    };
    for (const Case& c : cases) {
        Open(L"<Control name=\"c\" width=\"40\" bkcolor=\"#000000\" bkimage=\"" + std::wstring(c.image) + L"\"/>",
             c.dpi);
        const Rect pos = PosOf(L"c");
        // A quarter of the way across lies well inside the left stripe of a stretched picture.
        // Where a source picks out one stripe, that stripe fills the whole control.
        EXPECT_EQ(Render().ColourAt(pos.left + pos.Width() / 4, pos.top + 10), c.centre)
            << c.dpi << " " << testing::PrintToString(c.image);
    }

    // Dest is in layout units inside the control, scaled with it; outside it the background shows.
    Open(L"<Control name=\"c\" width=\"40\" bkcolor=\"#000000\" bkimage=\"file='face.png' dest='10,10,20,20'\"/>", 192);
    // At 192 dpi the dest 10 to 20 becomes pixels 20 to 40. So 21 shows the first stripe of the
    // @200 file, while 19 and 41 on either side show the black background.
    const Rect pos = PosOf(L"c");
    const Image& frame = Render();
    EXPECT_EQ(frame.ColourAt(pos.left + 21, pos.top + 21), kGrey);
    EXPECT_EQ(frame.ColourAt(pos.left + 19, pos.top + 21), 0xFF000000);
    EXPECT_EQ(frame.ColourAt(pos.left + 41, pos.top + 21), 0xFF000000);
}

TEST_F(ControlPaint, LanguageKeysAreResolvedEachTimeTheTextIsDrawn) {
    UseSkin({{"lan/en.xml", "<Language><Text key=\"greet\">Hello</Text></Language>"},
             {"lan/cn.xml", "<Language><Text key=\"greet\">你好</Text></Language>"}});
    ASSERT_TRUE(toolkit::language::Register(L"en", L"lan/en.xml"));
    ASSERT_TRUE(toolkit::language::Register(L"cn", L"lan/cn.xml"));
    toolkit::language::Select(L"en");
    Open(L"<Label name=\"key\" width=\"100\" text=\"${greet}\"/><Label name=\"plain\" width=\"100\" text=\"Hello\"/>");
    // Compares the two labels pixel by pixel, so the expected text needs no stored picture. They
    // have the same width and row, hence the same offsets can be used in both.
    const auto sameText = [this] {
        const Image& frame = Render();
        const Rect key = PosOf(L"key"), plain = PosOf(L"plain");
        int inked = 0;
        for (int y = key.top; y < key.bottom; ++y)
            for (int x = 0; x < key.Width(); ++x) {
                if (frame.PixelAt(key.left + x, y) != frame.PixelAt(plain.left + x, y)) return false;
                inked += frame.PixelAt(key.left + x, y) != 0xFFFFFFFF;
            }
        // Two blank labels would match as well, so at least one pixel must differ from the white
        // background.
        return inked > 0;
    };
    EXPECT_TRUE(sameText());
    toolkit::language::Select(L"cn");
    // Only the plain label is given a new text. The other keeps its key, and must show the new
    // language merely by being drawn again after the whole window is invalidated.
    window->Find(L"plain")->SetText(L"你好");
    window->GetPaintManager().Invalidate();
    EXPECT_TRUE(sameText());
}

TEST_F(ControlPaint, TheEditCaretBlinksOnItsTimer) {
    Open(L"<Edit name=\"e\" width=\"120\"/>");
    auto* edit = window->Find<toolkit::CEditUI>(L"e");
    const auto caretShown = [&] {
        const Image& frame = Render();
        // Inside the border an empty edit shows nothing but its caret.
        const Rect pos = edit->GetPos();
        // Leaving out 2 pixels on each side keeps the border from being taken for the caret. This
        // works only while the edit is empty, as text would count too.
        for (int y = pos.top + 2; y < pos.bottom - 2; ++y)
            for (int x = pos.left + 2; x < pos.right - 2; ++x)
                if (frame.ColourAt(x, y) != toolkit::flat::kField) return true;
        return false;
    };
    EXPECT_FALSE(caretShown());
    edit->SetFocus();
    EXPECT_TRUE(caretShown());
    // The timer event is handed to the edit directly, so the test need not wait for real time. One
    // tick hides the caret and the next shows it again.
    toolkit::TEventUI tick;
    tick.Type = toolkit::UIEVENT_TIMER;
    tick.wParam = toolkit::CEditUI::kCaretTimerId;
    edit->DoEvent(tick);
    EXPECT_FALSE(caretShown());
    edit->DoEvent(tick);
    EXPECT_TRUE(caretShown());
    // Losing the focus hides the caret although it was in its visible phase.
    window->GetPaintManager().SetFocus(nullptr);
    EXPECT_FALSE(caretShown());
}

// The share is (value - min) / (max - min): -450 in -600 to 0 gives 150 / 600 = 0.25. With min
// equal to max that would divide by zero, and the bar stays empty.
TEST_F(ControlPaint, ProgressFillsItsShareOfTheRange) {
    struct Case {
        int min, max, value;
        bool horizontal;
        double share;
    };
    const Case cases[] =
        {
            {0, 100, 25, true, 0.25},    {0, 100, 0, true, 0.0},       {0, 100, 100, true, 1.0},
            {-600, 0, -450, true, 0.25}, {-600, 0, -150, false, 0.75}, {10, 20, 15, false, 0.5},
            {50, 50, 50, true, 0.0},  // an empty range fills nothing
        };
    for (const Case& c : cases) {
        Open(L"<Progress name=\"p\" width=\"200\" min=\"" + std::to_wstring(c.min) + L"\" max=\"" +
             std::to_wstring(c.max) + L"\" value=\"" + std::to_wstring(c.value) + L"\" hor=\"" +
             (c.horizontal ? L"true" : L"false") + L"\"/>");
        const Rect pos = PosOf(L"p");
        const Image& frame = Render();
        // Just inside and just outside the filled part, along the bar.
        const int length = c.horizontal ? pos.Width() : pos.Height();
        // For a width of 200 and a share of 0.25 the edge is 50: pixel 49 is the last filled one
        // and pixel 50 the first of the track.
        const int edge = static_cast<int>(length * c.share);
        // Counts from the left for a horizontal bar and from the bottom for a vertical one, since
        // the vertical bar fills upwards.
        const auto at = [&](int along) {
            return c.horizontal ? frame.ColourAt(pos.left + along, pos.top + 5)
                                : frame.ColourAt(pos.left + 5, pos.bottom - 1 - along);
        };
        const std::string what = std::to_string(c.min) + ".." + std::to_string(c.max) + " " + std::to_string(c.value);
        // An empty bar has no filled pixel before the edge and a full one has no track pixel after
        // it, so each check is left out where its pixel would lie outside the bar.
        if (edge > 0) {
            EXPECT_EQ(at(edge - 1), toolkit::flat::kAccent) << what;
        }
        if (edge < length) {
            EXPECT_EQ(at(edge), toolkit::flat::kTrack) << what;
        }
    }
}

// The colour of a control's top border row, in the middle.
toolkit::ARGB TopBorderColour(const Image& frame, const Rect& rc) {
    return frame.PixelAt((rc.left + rc.right) / 2, rc.top);
}

TEST_F(ControlPaint, FocusBorderShowsWhileTheControlHoldsTheFocus) {
    // These repeat the colours written in the layout strings below and must change with them.
    constexpr ARGB kLine = 0xFF343A43, kFocus = 0xFF3D8BFD, kField = 0xFF101316;
    const std::wstring look =
        L" width=\"80\" bkcolor=\"#FF101316\" bordercolor=\"#FF343A43\" bordersize=\"1\" "
        L"focusbordercolor=\"#FF3D8BFD\"";
    Open(L"<Edit name=\"edit\"" + look + L"/><Combo name=\"combo\"" + look +
         L"><ListLabelElement text=\"one\"/></Combo>"
         L"<Edit name=\"plain\" width=\"80\" bkcolor=\"#FF101316\" focusbordercolor=\"#FF3D8BFD\"/>");
    // Renders anew on each call, so it sees only repaints caused by the focus change itself. The
    // test never invalidates anything.
    const auto border = [this](std::wstring_view name) {
        const Image& frame = Render();
        return TopBorderColour(frame, PosOf(name));
    };
    EXPECT_EQ(border(L"edit"), kLine);
    EXPECT_EQ(border(L"combo"), kLine);

    window->Find(L"edit")->SetFocus();
    EXPECT_EQ(border(L"edit"), kFocus);
    // The combo does not repaint itself for the focus: the window does it for every control.
    window->Find(L"combo")->SetFocus();
    EXPECT_EQ(border(L"edit"), kLine);
    EXPECT_EQ(border(L"combo"), kFocus);

    // Without a border of its own the focus border is one pixel wide.
    window->Find(L"plain")->SetFocus();
    EXPECT_EQ(border(L"combo"), kLine);
    EXPECT_EQ(border(L"plain"), kFocus);
    const Rect plain = PosOf(L"plain");
    // The second row already has the field colour, so the focus border covers the first row only.
    EXPECT_EQ(Render().PixelAt((plain.left + plain.right) / 2, plain.top + 1), kField);
}

TEST_F(ControlPaint, ComboWithItsOwnColourTakesItsHotColourWhileHovered) {
    constexpr ARGB kField = 0xFF101316, kHot = 0xFF2A3140;
    Open(
        L"<Combo name=\"combo\" width=\"120\" bkcolor=\"#FF101316\" hotbkcolor=\"#FF2A3140\">"
        L"<ListLabelElement text=\"one\"/></Combo>");
    // Three pixels in from the corner lies in the background.
    const auto corner = [this] {
        const Image& frame = Render();
        const Rect rc = PosOf(L"combo");
        return frame.PixelAt(rc.left + 3, rc.top + 3);
    };
    EXPECT_EQ(corner(), kField);
    const Rect rc = PosOf(L"combo");
    // The pointer position is built from the combo's place in the window. Moving in and leaving
    // must each trigger a repaint, as the test does not invalidate the combo.
    toolkit::HeadlessBackend::MouseMove(window->GetHWND(), {rc.left + 10, rc.top + 10});
    EXPECT_EQ(corner(), kHot);
    toolkit::HeadlessBackend::MouseLeave(window->GetHWND());
    EXPECT_EQ(corner(), kField);
}

}  // namespace
