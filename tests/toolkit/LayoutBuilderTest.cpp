/*
 * A layout in XML becomes a window with placed controls, and these tests check the result against
 * sizes worked out by hand. The fixture registers the layout under a key, gives the window a
 * factory for a tag of its own, creates the window and runs the layout once, so tests can read
 * positions straight away. Later tests add single controls to the finished tree, or change the DPI
 * and check that window, fonts and metrics grow together. Positions are refreshed by UpdateLayout,
 * which has to run after such a change and before they are read.
 */
#include <gtest/gtest.h>

#include "platform/TextCodec.h"
#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/AttributeParse.h"
#include "toolkit/CContainerUI.h"
#include "toolkit/CDialogBuilder.h"
#include "toolkit/CLabelUI.h"
#include "toolkit/CSliderUI.h"

namespace {

using toolkit::Rect;
using toolkit_test::TestWindow;

// A control of the window's own, made for a tag the toolkit does not know.
class CurveControl : public toolkit::CControlUI {
public:
    std::wstring_view GetClass() const override { return L"CurveUI"; }
};

// The expected rectangles below are derived from these numbers, so a changed height, inset or
// padding moves many of them. The value of Default is itself a list of attributes, and its inner
// quotes are therefore escaped.
const char* kLayout = R"(<?xml version="1.0" encoding="utf-8"?>
<Window size="400,300" caption="0,0,0,30" defaultfontcolor="#FF112233">
  <Font id="0" name="Sans" size="12" default="true"/>
  <Font id="1" name="Sans" size="20" bold="true"/>
  <Default name="Button" value="height=&quot;40&quot; textcolor=&quot;#FF00FF00&quot;"/>
  <VerticalLayout name="root" inset="10,10,10,10" childpadding="5">
    <Label name="fixed" height="50" text="${tips}" userdata="3" font="1" align="right"/>
    <HorizontalLayout name="row">
      <Button name="left" width="100" textcolor="#FFFF0000"/>
      <Control name="gap" padding="5,0,5,0"/>
      <Button name="right" width="60"/>
    </HorizontalLayout>
    <Label name="hidden" height="70" visible="false"/>
    <Container name="stack" height="60">
      <Label name="under"/>
      <Curve name="curve" float="true" pos="20,10,120,40"/>
    </Container>
    <Mystery name="unknown"><Label name="inside_unknown"/></Mystery>
    <Slider name="slider" height="20" min="-600" max="0" value="-100" step="10" thumbsize="10,20"/>
  </VerticalLayout>
</Window>)";

class LayoutBuilderTest : public toolkit_test::ToolkitTest {
protected:
    // The order matters: the skin has to hold the index before LoadIndex reads it, and both the
    // index and the factory have to be ready before Create, which builds the controls.
    void SetUp() override {
        ToolkitTest::SetUp();
        // The index maps the key XML_TEST, which the window was constructed with, to the file that
        // holds the layout.
        UseSkin({{"xml/res.xml", R"(<Resources><Layout key="XML_TEST" file="xml/test.xml"/></Resources>)"},
                 {"xml/test.xml", kLayout}});
        ASSERT_TRUE(toolkit::skin::LoadIndex(L"xml\\res.xml"));
        window.factory = [](std::wstring_view tag) -> toolkit::CControlUI* {
            // Tags compare without regard to case, so "Curve" in the layout matches. Null means
            // that the window does not know the tag either, and the element is then left out.
            return toolkit::EqualsNoCase(tag, L"curve") ? new CurveControl() : nullptr;
        };
        ASSERT_TRUE(window.Create(HWND(), L"layout", toolkit::WS_POPUP, toolkit::WS_EX_TOOLWINDOW));
        window.GetPaintManager().UpdateLayout();
    }

    // The name has to exist in the layout, as the result of Find is used without a check.
    Rect Pos(std::wstring_view name) { return window.Find(name)->GetPos(); }

    TestWindow window{L"XML_TEST"};
};

// The caption is given as "0,0,0,30" and comes back as 400 wide and 30 high: it spans the window's
// width, and the backend is told the same rectangle.
TEST_F(LayoutBuilderTest, WindowTakesTheLayoutsSizeAndCaption) {
    EXPECT_EQ(window.GetWindowRect().Width(), 400);
    EXPECT_EQ(window.GetWindowRect().Height(), 300);
    EXPECT_EQ(window.GetPaintManager().GetInitSize(), (toolkit::Size{400, 300}));
    EXPECT_EQ(window.GetPaintManager().GetCaptionRect(), (Rect{0, 0, 400, 30}));
    EXPECT_EQ(backend.Find(window.GetHWND())->caption, (Rect{0, 0, 400, 30}));
    EXPECT_EQ(window.GetPaintManager().GetDefaultFontColor(), 0xFF112233u);
}

// In the row, 380 wide, the gap gets what the buttons and its own side paddings leave: 380 - 100 -
// 60 - 10 = 210, from 115 to 325. The floating curve is placed from the corner of its container:
// 10 + 20 = 30 and 205 + 10 = 215.
TEST_F(LayoutBuilderTest, ControlsArePlacedByFixedSizesPaddingsAndFloats) {
    struct Case {
        const wchar_t* name;
        Rect pos;
    };
    // Inside the 10-pixel inset the row takes what the others leave (280 - 50 - 60 - 20 - 3 x 5 = 135); the
    // hidden label takes no room; the row's buttons keep the height their tag's defaults give them.
    const Case cases[] = {
        {L"root", {0, 0, 400, 300}},      {L"fixed", {10, 10, 390, 60}},   {L"row", {10, 65, 390, 200}},
        {L"left", {10, 65, 110, 105}},    {L"gap", {115, 65, 325, 200}},   {L"right", {330, 65, 390, 105}},
        {L"stack", {10, 205, 390, 265}},  {L"under", {10, 205, 390, 265}}, {L"curve", {30, 215, 130, 245}},
        {L"slider", {10, 270, 390, 290}},
    };
    for (const Case& c : cases) EXPECT_EQ(Pos(c.name), c.pos) << platform::WideToUtf8(c.name);
}

TEST_F(LayoutBuilderTest, AttributesDefaultsFontsAndUserDataAreApplied) {
    auto* fixed = window.Find<toolkit::CLabelUI>(L"fixed");
    EXPECT_EQ(fixed->GetText(), L"${tips}");
    EXPECT_EQ(fixed->GetUserData(), L"3");
    EXPECT_EQ(fixed->GetUserDataIndex(), 3);
    // A control without user data has the index 0, the same as one whose user data is "0" would be
    // expected to give.
    EXPECT_EQ(window.Find(L"left")->GetUserDataIndex(), 0);
    EXPECT_EQ(fixed->GetFont(), 1);
    EXPECT_TRUE(fixed->GetTextStyle() & toolkit::DT_RIGHT);
    EXPECT_EQ(window.GetPaintManager().GetFont(1).size, 20);
    EXPECT_TRUE(window.GetPaintManager().GetFont(1).bold);
    EXPECT_EQ(window.GetPaintManager().GetFont(7).size, 12);  // unknown index: the default font
    // The tag's defaults come first, the control's own attributes override them.
    EXPECT_EQ(window.Find<toolkit::CLabelUI>(L"left")->GetTextColor(), 0xFFFF0000u);
    EXPECT_EQ(window.Find<toolkit::CLabelUI>(L"right")->GetTextColor(), 0xFF00FF00u);
    // The height comes from the Button defaults, as this element sets a width and no height.
    EXPECT_EQ(window.Find(L"right")->GetFixedHeight(), 40);
    auto* slider = window.Find<toolkit::CSliderUI>(L"slider");
    EXPECT_EQ(slider->GetMinValue(), -600);
    EXPECT_EQ(slider->GetValue(), -100);
    EXPECT_EQ(slider->GetChangeStep(), 10);
}

TEST_F(LayoutBuilderTest, UnknownTagsGoToTheWindowAndUnmadeOnesAreLeftOut) {
    EXPECT_EQ(window.Find(L"curve")->GetClass(), L"CurveUI");
    EXPECT_EQ(window.Find(L"unknown"), nullptr);
    EXPECT_EQ(window.Find(L"inside_unknown"), nullptr);
}

// The three layouts fail for different reasons: a key that is not in the index, a file that the
// skin lacks, and XML that breaks off.
TEST_F(LayoutBuilderTest, MissingOrBrokenLayoutsFailTheWindow) {
    for (const std::wstring layout : {L"XML_NOT_THERE", L"xml/missing.xml", L"<Window><Broken"}) {
        bool finalMessage = false;
        // The second argument makes the window delete itself, so the pointer must not be used once
        // Create has failed.
        auto* broken = new TestWindow(layout, true);
        broken->onDestroyed = [&](HWND) { finalMessage = true; };
        EXPECT_FALSE(broken->Create(HWND(), L"broken", toolkit::WS_POPUP, 0));
        EXPECT_TRUE(finalMessage);
    }
    // What remains is the fixture's own window; the failed ones leave nothing behind in the
    // backend.
    EXPECT_EQ(backend.WindowCount(), 1u);
}

TEST_F(LayoutBuilderTest, BuilderAddsALayoutToAnExistingContainer) {
    toolkit::CDialogBuilder builder;
    auto* stack = window.Find<toolkit::CContainerUI>(L"stack");
    // The first argument is markup itself, not a key or a path, and the last one is the container
    // that becomes the parent.
    toolkit::CControlUI* added =
        builder.Create(L"<Label name=\"extra\" text=\"x\"/>", nullptr, &window.GetPaintManager(), stack);
    ASSERT_TRUE(added);
    EXPECT_EQ(window.Find(L"extra"), added);
    EXPECT_EQ(added->GetParent(), stack);
}

// "pos" sets the fixed size as well as the float corner, so what a control ends with depends on the
// order of its attributes: whichever of "pos" and "width" or "height" comes last wins.
TEST_F(LayoutBuilderTest, PosAlsoSetsTheFixedSizeAndTheLaterAttributeWins) {
    struct Case {
        const wchar_t* control;
        toolkit::Size fixed;
    };
    const Case cases[] = {
        {L"<Control float=\"true\" pos=\"20,10,120,40\"/>", {100, 30}},
        {L"<Control float=\"true\" pos=\"20,10,120,40\" width=\"50\"/>", {50, 30}},
        {L"<Control float=\"true\" width=\"50\" pos=\"20,10,120,40\"/>", {100, 30}},
        {L"<Control float=\"true\" pos=\"20,10,120,40\" height=\"5\"/>", {100, 5}},
        {L"<Control float=\"true\" height=\"5\" pos=\"20,10,120,40\"/>", {100, 30}},
        // The tag's defaults (height 40) come before the control's own "pos".
        {L"<Button float=\"true\" pos=\"20,10,120,40\"/>", {100, 30}},
    };
    auto* stack = window.Find<toolkit::CContainerUI>(L"stack");
    for (const Case& c : cases) {
        toolkit::CDialogBuilder builder;
        toolkit::CControlUI* control = builder.Create(c.control, nullptr, &window.GetPaintManager(), stack);
        ASSERT_TRUE(control) << platform::WideToUtf8(c.control);
        // The new control has no position until the layout has run again.
        window.GetPaintManager().UpdateLayout();
        // With "pos" last the size is 120 - 20 = 100 by 40 - 10 = 30. A later width of 50 replaces
        // the 100 and leaves the 30 alone.
        EXPECT_EQ((toolkit::Size{control->GetFixedWidth(), control->GetFixedHeight()}), c.fixed)
            << platform::WideToUtf8(c.control);
        const Rect stackPos = stack->GetPos();
        EXPECT_EQ(control->GetPos(), (Rect{stackPos.left + 20, stackPos.top + 10, stackPos.left + 20 + c.fixed.cx,
                                           stackPos.top + 10 + c.fixed.cy}))
            << platform::WideToUtf8(c.control);
        // All cases share one container, so each takes its control out again before the next is
        // added. The control is not used after this.
        stack->Remove(control);
    }
}

class DpiTest : public LayoutBuilderTest {};

// The scale is the DPI as a percentage of 96: 77 gives 80.2 and so 80, 120 gives 125. Scaled
// lengths drop their fraction: 16 at 80 percent is 12.8 and becomes 12.
TEST_F(DpiTest, ScaleFollowsTheDpiRoundedToWholePercent) {
    struct Case {
        int dpi;
        int scale;
    };
    const Case cases[] = {{96, 100}, {144, 150}, {192, 200}, {288, 300}, {77, 80}, {120, 125}};
    for (const Case& c : cases) {
        toolkit::CDPI dpi;
        dpi.SetDPI(c.dpi);
        EXPECT_EQ(dpi.GetScale(), c.scale) << c.dpi;
        EXPECT_EQ(dpi.Scale(16), 16 * c.scale / 100) << c.dpi;
    }
}

TEST_F(DpiTest, SettingTheDpiScalesMetricsFontsAndTheWindow) {
    toolkit::CPaintManagerUI& pm = window.GetPaintManager();
    const Rect before = window.GetWindowRect();
    // The window grows to 600 by 450 at once with its corner kept, while the controls wait for the
    // UpdateLayout below.
    pm.SetDPI(144);
    EXPECT_EQ(pm.GetScale(), 150);
    EXPECT_EQ(window.GetWindowRect(), (Rect{before.left, before.top, before.left + 600, before.top + 450}));
    pm.UpdateLayout();
    EXPECT_EQ(Pos(L"fixed"), (Rect{15, 15, 585, 90}));
    // The child padding of 5 becomes 7, its half pixel dropped. The row then gets 420 - 75 - 90 -
    // 30 - 3 x 7 = 204, which puts the stack at 15 + 75 + 7 + 204 + 7 = 308 and the curve 15 below
    // it, at 323.
    EXPECT_EQ(Pos(L"curve"), (Rect{45, 323, 195, 368}));
    EXPECT_EQ(window.Find(L"fixed")->GetFixedHeight(), 75);
    EXPECT_EQ(pm.GetFont(1).size, 30);
    EXPECT_EQ(pm.GetFontList().fonts.at(0).size, 18);
    EXPECT_EQ(pm.GetCaptionRect(), (Rect{0, 0, 600, 45}));
    EXPECT_EQ(window.Find<toolkit::CSliderUI>(L"slider")->GetThumbSize(), (toolkit::Size{15, 30}));
    // A size set from code is in layout units too.
    window.Find(L"fixed")->SetFixedHeight(16);
    // The setter takes layout units and the getter returns scaled pixels: 16 x 150 / 100 = 24.
    EXPECT_EQ(window.Find(L"fixed")->GetFixedHeight(), 24);
}

}  // namespace
