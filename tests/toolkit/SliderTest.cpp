/*
 * Drives sliders in a headless window with simulated mouse and wheel input and checks the value,
 * the capture and the notifications that follow. The fixture creates the window and lays it out
 * before each test, then looks up the horizontal and the vertical slider. Tests either ask a
 * slider for the value under a point or send input to the window and read its log. A table of
 * cases covers clicks, drags and wheel turns; further tests cover the setter, hovering and drags
 * that end without a release.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/CSliderUI.h"

namespace {

using toolkit::CSliderUI;
using toolkit::HeadlessBackend;
using toolkit::Point;
using toolkit_test::Layout;
using toolkit_test::TestWindow;

// A horizontal slider with a 200-pixel item and a 20-pixel thumb at the top-left corner, a vertical
// one of the same size to its right, and a slider whose item is exactly as long as its thumb.
const std::wstring kSliders = Layout(
    L"<Slider name=\"h\" float=\"true\" pos=\"0,0,200,20\" thumbsize=\"20,20\" min=\"0\" max=\"100\" step=\"10\"/>"
    L"<Slider name=\"v\" float=\"true\" pos=\"300,0,320,200\" hor=\"false\" thumbsize=\"20,20\" min=\"0\" "
    L"max=\"100\" step=\"10\"/>"
    L"<Slider name=\"short\" float=\"true\" pos=\"0,100,20,120\" thumbsize=\"20,20\" min=\"0\" max=\"100\"/>");

class SliderTest : public toolkit_test::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        window.Create(HWND(), L"sliders", toolkit::WS_POPUP, 0);
        window.GetPaintManager().UpdateLayout();
        horizontal = window.Find<CSliderUI>(L"h");
        vertical = window.Find<CSliderUI>(L"v");
        ASSERT_TRUE(horizontal && vertical);
    }

    TestWindow window{kSliders};
    CSliderUI* horizontal = nullptr;
    CSliderUI* vertical = nullptr;
};

// The thumb's centre can travel 200 - 20 = 180 pixels, from x 10 to x 190, so the value is (x -
// 10) * 100 / 180 with the fraction dropped: 28 gives 1800 / 180 = 10, and 189 gives 99.4, so 99.
// Points beyond either end give the minimum or the maximum.
TEST_F(SliderTest, ValueFromPointOnA200PixelTrackWithA20PixelThumb) {
    struct Case {
        int x;
        int value;
    };
    const Case cases[] = {
        {-50, 0}, {0, 0}, {10, 0}, {11, 0}, {28, 10}, {100, 50}, {189, 99}, {190, 100}, {200, 100}, {500, 100},
    };
    for (const Case& c : cases) EXPECT_EQ(horizontal->ValueFromPoint({c.x, 10}), c.value) << "x = " << c.x;
}

// Measured from the bottom: (190 - y) * 100 / 180, so y 100 gives 50. Each case falls on an exact
// value or beyond an end, so the table does not settle which way a fraction goes.
TEST_F(SliderTest, VerticalValueFromPointHasItsMaximumAtTheTop) {
    struct Case {
        int y;
        int value;
    };
    const Case cases[] = {{-5, 100}, {10, 100}, {100, 50}, {190, 0}, {250, 0}};
    for (const Case& c : cases) EXPECT_EQ(vertical->ValueFromPoint({310, c.y}), c.value) << "y = " << c.y;
}

// The travel is 20 - 20 = 0 pixels, so the usual division has nothing to divide by; each point
// tried, on or off the slider, has to read as 0.
TEST_F(SliderTest, TrackAsLongAsItsThumbReadsAsMinimum) {
    auto* slider = window.Find<CSliderUI>(L"short");
    for (const int x : {-1, 0, 10, 19, 20, 40}) EXPECT_EQ(slider->ValueFromPoint({x, 110}), 0) << "x = " << x;
}

// One user action on a slider, in window pixels.
struct Step {
    enum Kind { Click, Press, Move, Release, Wheel } kind;
    int at;  // x for the horizontal slider, y for the vertical one; notches for Wheel
};

struct InputCase {
    const char* name;
    bool vertical;
    bool sendMove;
    int start;
    std::vector<Step> steps;
    int expectedValue;
    std::vector<std::wstring> expectedLog;
};

// GoogleTest finds this by argument type, so it has to stay in the namespace of InputCase;
// failures then show the case's name in place of a dump of its bytes.
void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class SliderInputTest : public SliderTest, public ::testing::WithParamInterface<InputCase> {};

// A release off the thumb moves the value one step towards the pointer: from 50 a click at 20
// gives 40. Inside the thumb the value comes from the point: 105 gives 95 * 100 / 180 = 52. A step
// that would leave the range is dropped, not cut short, so 5 stays 5.
TEST_P(SliderInputTest, FollowsThePressReleaseDragAndWheelRules) {
    const InputCase& c = GetParam();
    CSliderUI* slider = c.vertical ? vertical : horizontal;
    const std::wstring name = c.vertical ? L"v" : L"h";
    // With it on, a drag logs movevaluechanged once per change of value: moves to 150, 150 and 120
    // give 77 and 61, so two messages. With it off the drag logs nothing, not even on release.
    slider->SetSendMove(c.sendMove);
    slider->SetValue(c.start);
    // The setter ignores a value out of range, so a bad start would otherwise go unnoticed.
    ASSERT_EQ(slider->GetValue(), c.start);
    const auto point = [&](int at) { return c.vertical ? Point{310, at} : Point{at, 10}; };
    const HWND hwnd = window.GetHWND();
    window.TakeLog();
    for (const Step& step : c.steps) {
        switch (step.kind) {
            case Step::Click:
                HeadlessBackend::Click(hwnd, point(step.at));
                break;
            case Step::Press:
                HeadlessBackend::MouseDown(hwnd, point(step.at));
                break;
            case Step::Move:
                HeadlessBackend::MouseMove(hwnd, point(step.at));
                break;
            case Step::Release:
                HeadlessBackend::MouseUp(hwnd, point(step.at));
                break;
            case Step::Wheel:
                HeadlessBackend::Wheel(hwnd, point(c.vertical ? 100 : 100), step.at);
                break;
        }
    }
    EXPECT_EQ(slider->GetValue(), c.expectedValue);
    std::vector<std::wstring> expected;
    for (const std::wstring& type : c.expectedLog) expected.push_back(type + L" " + name);
    std::vector<std::wstring> seen;
    // Lines end in the control's name. Focus messages are left out because a press can move the
    // focus, which the table does not describe. Order and number of the rest must match exactly.
    for (const std::wstring& line : window.TakeLog())
        if (line.ends_with(L" " + name) && !line.starts_with(L"setfocus") && !line.starts_with(L"killfocus"))
            seen.push_back(line);
    EXPECT_EQ(seen, expected);
    // Holds even for the case that ends with the button down, since its press was outside the
    // thumb.
    EXPECT_FALSE(slider->IsCaptured());
}

// With value 50 the horizontal thumb covers x 90 to 109; the vertical one y 90 to 109.
const InputCase kInputCases[] = {
    {"ReleaseLeftOfTheThumbStepsDown", false, false, 50, {{Step::Click, 20}}, 40, {L"valuechanged"}},
    {"ReleaseRightOfTheThumbStepsUp", false, false, 50, {{Step::Click, 180}}, 60, {L"valuechanged"}},
    {"StepBelowTheMinimumChangesNothing", false, false, 5, {{Step::Click, 0}}, 5, {}},
    {"StepAboveTheMaximumChangesNothing", false, false, 95, {{Step::Click, 199}}, 95, {}},
    {"VerticalReleaseAboveTheThumbStepsUp", true, false, 50, {{Step::Click, 20}}, 60, {L"valuechanged"}},
    {"VerticalReleaseBelowTheThumbStepsDown", true, false, 50, {{Step::Click, 180}}, 40, {L"valuechanged"}},
    {"PressInsideTheThumbTakesTheValueFromThePoint", false, false, 50, {{Step::Click, 105}}, 52, {L"valuechanged"}},
    {"ReleaseInsideTheThumbTakesTheValueFromThePoint",
     false,
     false,
     50,
     {{Step::Press, 100}, {Step::Release, 105}},
     52,
     {L"valuechanged"}},
    {"WheelAwayStepsUp", false, false, 50, {{Step::Wheel, 1}}, 60, {L"valuechanged"}},
    {"WheelTowardsStepsDown", false, false, 50, {{Step::Wheel, -1}}, 40, {L"valuechanged"}},
    {"WheelPastTheMaximumChangesNothing", false, false, 95, {{Step::Wheel, 1}}, 95, {}},
    {"WheelPastTheMinimumChangesNothing", false, false, 5, {{Step::Wheel, -1}}, 5, {}},
    {"DragWithoutSendMoveIsSilent",
     false,
     false,
     50,
     {{Step::Press, 100}, {Step::Move, 150}, {Step::Release, 150}},
     77,
     {}},
    {"DragWithSendMoveReportsEveryChange",
     false,
     true,
     50,
     {{Step::Press, 100}, {Step::Move, 150}, {Step::Move, 150}, {Step::Move, 120}, {Step::Release, 120}},
     61,
     {L"movevaluechanged", L"movevaluechanged"}},
    {"DragFollowsThePointerOutsideTheWindow",
     false,
     false,
     50,
     {{Step::Press, 100}, {Step::Move, -300}, {Step::Release, -300}},
     0,
     {}},
    {"PressOutsideTheThumbDoesNotCapture", false, true, 50, {{Step::Press, 20}, {Step::Move, 150}}, 50, {}},
};

// The case names become part of the test names, so each must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Table, SliderInputTest, ::testing::ValuesIn(kInputCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SliderTest, SetterIgnoresEqualOutOfRangeAndCapturedValuesAndSendsNothing) {
    horizontal->SetValue(30);
    EXPECT_EQ(horizontal->GetValue(), 30);
    horizontal->SetValue(101);
    horizontal->SetValue(-1);
    EXPECT_EQ(horizontal->GetValue(), 30);

    const HWND hwnd = window.GetHWND();
    // At 30 the thumb starts at 30 * 180 / 100 = 54 and its centre is 64, which reads back as 54 *
    // 100 / 180 = 30. Pressing and releasing there leaves the value alone, so a later change can
    // come only from SetValue.
    const int thumbCentre = (horizontal->GetThumbRect().left + horizontal->GetThumbRect().right) / 2;
    HeadlessBackend::MouseDown(hwnd, {thumbCentre, 10});
    ASSERT_TRUE(horizontal->IsCaptured());
    horizontal->SetValue(80);
    EXPECT_EQ(horizontal->GetValue(), 30);
    HeadlessBackend::MouseUp(hwnd, {thumbCentre, 10});
    horizontal->SetValue(80);
    EXPECT_EQ(horizontal->GetValue(), 80);

    for (const std::wstring& line : window.log) EXPECT_FALSE(line.starts_with(L"valuechanged")) << line;
}

TEST_F(SliderTest, HoverOverTheThumbIsHotAndLeavingClearsIt) {
    horizontal->SetValue(50);
    HeadlessBackend::MouseMove(window.GetHWND(), {100, 10});
    EXPECT_TRUE(horizontal->IsHot());
    EXPECT_EQ(backend.Cursor(), toolkit::CursorKind::Hand);
    HeadlessBackend::MouseMove(window.GetHWND(), {20, 10});
    EXPECT_FALSE(horizontal->IsHot());
    // Back onto the thumb first, so that the next move has a hot thumb to clear; y 250 is below
    // the slider altogether, while x 20 was still on its track.
    HeadlessBackend::MouseMove(window.GetHWND(), {100, 10});
    HeadlessBackend::MouseMove(window.GetHWND(), {100, 250});
    EXPECT_FALSE(horizontal->IsHot());
}

// A drag whose button-up never reaches the slider: the capture must still end, or the thumb would
// ignore every value the window sets from then on.
TEST_F(SliderTest, DragEndedWithoutAReleaseLetsTheThumbGo) {
    struct Case {
        const char* name;
        std::function<void(TestWindow&, CSliderUI&)> end;
        // Undoes end, since the cases share one window and the next needs a visible, enabled
        // slider.
        std::function<void(TestWindow&, CSliderUI&)> restore;
    };
    const Case cases[] = {
        {"window loses the focus", [](TestWindow& w, CSliderUI&) { w.SendMessage(WM_KILLFOCUS); },
         [](TestWindow&, CSliderUI&) {}},
        {"window disabled", [](TestWindow& w, CSliderUI&) { w.EnableWindow(false); },
         [](TestWindow& w, CSliderUI&) { w.EnableWindow(true); }},
        {"slider disabled", [](TestWindow&, CSliderUI& s) { s.SetEnabled(false); },
         [](TestWindow&, CSliderUI& s) { s.SetEnabled(true); }},
        {"slider hidden", [](TestWindow&, CSliderUI& s) { s.SetVisible(false); },
         [](TestWindow& w, CSliderUI& s) {
             s.SetVisible(true);
             w.GetPaintManager().UpdateLayout();
         }},
    };
    const HWND hwnd = window.GetHWND();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings the thumb back under x 100: the case before leaves 30, where the thumb covers x
        // 54 to 73 and the press would miss it.
        horizontal->SetValue(50);
        HeadlessBackend::MouseDown(hwnd, {100, 10});
        HeadlessBackend::MouseMove(hwnd, {150, 10});
        ASSERT_TRUE(horizontal->IsCaptured());
        ASSERT_EQ(horizontal->GetValue(), 77);
        window.TakeLog();

        c.end(window, *horizontal);
        EXPECT_FALSE(horizontal->IsCaptured());
        EXPECT_EQ(horizontal->GetValue(), 77);
        EXPECT_FALSE(window.GetPaintManager().IsCaptured());
        c.restore(window, *horizontal);
        // The pointer moves on with the button up: the thumb stays, and the window's values land.
        HeadlessBackend::MouseMove(hwnd, {20, 10});
        EXPECT_EQ(horizontal->GetValue(), 77);
        horizontal->SetValue(30);
        EXPECT_EQ(horizontal->GetValue(), 30);
        // A search anywhere in the line, so that movevaluechanged counts as well.
        for (const std::wstring& line : window.TakeLog())
            EXPECT_FALSE(line.find(L"valuechanged") != std::wstring::npos) << line;
    }
}

// The release of a drag went missing and the next press lands elsewhere: that press ends the drag.
TEST_F(SliderTest, PressWhileStillCapturedLetsTheOldThumbGo) {
    const HWND hwnd = window.GetHWND();
    horizontal->SetValue(50);
    HeadlessBackend::MouseDown(hwnd, {100, 10});
    HeadlessBackend::MouseMove(hwnd, {150, 10});
    ASSERT_EQ(horizontal->GetValue(), 77);
    window.TakeLog();

    // This point is on the vertical slider. The paint manager reports one captured control, so the
    // old capture has to give way to the new one.
    HeadlessBackend::MouseDown(hwnd, {310, 100});
    EXPECT_FALSE(horizontal->IsCaptured());
    EXPECT_EQ(window.GetPaintManager().GetCaptured(), vertical);
    HeadlessBackend::MouseUp(hwnd, {310, 100});
    EXPECT_EQ(horizontal->GetValue(), 77);
    horizontal->SetValue(30);
    EXPECT_EQ(horizontal->GetValue(), 30);
    // The whole line is compared, because the vertical slider may report a change of its own.
    for (const std::wstring& line : window.TakeLog()) EXPECT_NE(line, L"valuechanged h");
}

TEST_F(SliderTest, DisabledSliderIgnoresPressesAndTheWheel) {
    horizontal->SetValue(50);
    horizontal->SetEnabled(false);
    HeadlessBackend::Click(window.GetHWND(), {20, 10});
    HeadlessBackend::Wheel(window.GetHWND(), {20, 10}, 1);
    EXPECT_EQ(horizontal->GetValue(), 50);
}

}  // namespace
