// The curve editor driven by the mouse through its window, at 100 and 150 per cent: what a press
// takes hold of, drags and their limits, hovering, the reporting thresholds, and an owner that
// pushes new bands and moves the focus from inside the notifications.
#include "tests/ui/EqualizerFixture.h"

namespace {

using toolkit::HeadlessBackend;
using toolkit::Point;
using ui_test::EqualizerTest;

// Both limits are reached by pulling the pointer 50 pixels out of the plot, above it for 12 dB and
// below it for -18 dB. The sideways part of each move is there to show that the frequency ignores
// it.
TEST_P(EqualizerTest, GraphicBandDraggedBeyondThePlotReachesTheGainLimits) {
    Refresh();
    const toolkit::Rect plot = eq().Plot().Bounds();
    const Point start = eq().BandPoint(kSelected);
    HeadlessBackend::MouseDown(hwnd(), start);
    EXPECT_EQ(eq().CaptureState(), UIEqualizer::INDEX_CAPTURED);
    EXPECT_EQ(backend.Cursor(), toolkit::CursorKind::SizeNS);

    HeadlessBackend::MouseMove(hwnd(), {start.x + S(40), plot.top - 50});
    EXPECT_FLOAT_EQ(eq().Bands()[kSelected].eqGain, 12.0f);
    HeadlessBackend::MouseMove(hwnd(), {start.x - S(40), plot.bottom + 50});
    EXPECT_FLOAT_EQ(eq().Bands()[kSelected].eqGain, -18.0f);
    // The release lies further out still and must leave the gain at its limit.
    HeadlessBackend::MouseUp(hwnd(), {start.x, plot.bottom + 80});

    EXPECT_FLOAT_EQ(eq().Bands()[kSelected].eqGain, -18.0f);
    // Graphic mode: the band moves only vertically.
    EXPECT_EQ(eq().Bands()[kSelected].freq, 1000);
    EXPECT_EQ(eq().BandPoint(kSelected).x, start.x);
    EXPECT_EQ(eq().CaptureState(), 0);
    EXPECT_EQ(backend.Cursor(), toolkit::CursorKind::Hand);
    // One report for each of the two moves and one for the release; the press itself reports
    // nothing.
    EXPECT_EQ(TakeReports(), (std::vector<std::wstring>{L"eq 17", L"eq 17", L"eq 17"}));
}

// The frequency axis is logarithmic from 20 to 20000 Hz, so its middle is the square root of 20 *
// 20000, about 632.5, and not the average of 10010.
TEST_P(EqualizerTest, ParametricDragToTheMiddleOfThePlotGives632Hz) {
    eq().SetParametricMode(true);
    Refresh();
    const toolkit::Rect plot = eq().Plot().Bounds();
    // The height is that of the zero line, which is why the gain is expected to read 0.0 dB.
    const Point middle{plot.left + plot.Width() / 2, static_cast<int>(eq().Plot().ZeroLine())};
    HeadlessBackend::MouseDown(hwnd(), eq().BandPoint(kSelected));
    EXPECT_EQ(backend.Cursor(), toolkit::CursorKind::SizeAll);
    HeadlessBackend::MouseMove(hwnd(), middle);
    EXPECT_EQ(eq().Bands()[kSelected].freq, 632);
    HeadlessBackend::MouseUp(hwnd(), middle);
    EXPECT_EQ(eq().Bands()[kSelected].freq, 632);
    EXPECT_FLOAT_EQ(eq().Bands()[kSelected].eqGain, 0.0f);
    // In parametric mode the label gives frequency, Q and gain, where graphic mode gives the gain
    // alone. Q is still the stored 5.80, as dragging the band point does not touch it.
    EXPECT_EQ(eq().LabelText(), L"632 Hz 5.80 Q 0.0 dB");
    EXPECT_EQ(TakeReports(), (std::vector<std::wstring>{L"eq 17", L"eq 17"}));
}

TEST_P(EqualizerTest, QHandleDragSetsQFromItsDistanceToTheBand) {
    eq().SetParametricMode(true);
    Refresh();
    const int bandX = eq().BandPoint(kSelected).x;
    const Point handle = Centre(eq().QHandleRects()[1]);
    HeadlessBackend::MouseDown(hwnd(), handle);
    EXPECT_EQ(eq().CaptureState(), UIEqualizer::FACTOR_CAPTURED);
    EXPECT_EQ(backend.Cursor(), toolkit::CursorKind::SizeWE);

    struct Step {
        int distance;
        float q;
    };
    // The expected values fit Q = S(81) / distance, held between 0.5 and 9. S(81) gives 1 on
    // either side of the band, S(9) / 2 would give about 18 and stops at 9, and anything beyond
    // S(162) stays at 0.5.
    for (const Step s : {Step{S(81), 1.0f}, Step{S(9) / 2, 9.0f}, Step{-S(81), 1.0f}, Step{S(162) + 100, 0.5f}}) {
        HeadlessBackend::MouseMove(hwnd(), {bandX + s.distance, handle.y});
        EXPECT_NEAR(eq().Bands()[kSelected].eqFactor, s.q, 0.01f) << s.distance;
    }
    HeadlessBackend::MouseUp(hwnd(), {bandX + 2000, handle.y});
    EXPECT_FLOAT_EQ(eq().Bands()[kSelected].eqFactor, 0.5f);
    EXPECT_EQ(eq().LabelText(), L"1000 Hz 0.50 Q 0.0 dB");
    EXPECT_EQ(backend.Cursor(), toolkit::CursorKind::Arrow);
    // Four moves and the release. The release reports even though Q was already at its lower
    // limit.
    EXPECT_EQ(TakeReports().size(), 5u);
}

TEST_P(EqualizerTest, MarkersStopAtThePlotsEdgeAndNeverPassEachOther) {
    // No band is selected, so the markers are the only thing under test; H starts at 80 Hz and L
    // at 5000 Hz.
    Refresh(-1, 80, 5000);
    const toolkit::Rect plot = eq().Plot().Bounds();
    const int y = Centre(eq().HpMarkerRect()).y;

    HeadlessBackend::MouseDown(hwnd(), Centre(eq().HpMarkerRect()));
    EXPECT_EQ(eq().CaptureState(), UIEqualizer::HP_CAPTURED);
    // Left of the plot the frequency stops at the axis's lowest value, 20 Hz.
    HeadlessBackend::MouseMove(hwnd(), {plot.left - 40, y});
    EXPECT_EQ(eq().HpFreq(), 20);
    // Beyond the L marker: H stays below it, and the release reports the value it kept.
    HeadlessBackend::MouseMove(hwnd(), {plot.right + 40, y});
    HeadlessBackend::MouseUp(hwnd(), {plot.right + 40, y});
    EXPECT_EQ(eq().HpFreq(), 20);
    EXPECT_EQ(eq().LpFreq(), 5000);
    // The first report is from the move to the left edge and the second from the release. The move
    // past L was refused and reported nothing, otherwise there would be three.
    EXPECT_EQ(TakeReports(), (std::vector<std::wstring>{L"hp 20", L"hp 20"}));

    const int lpY = Centre(eq().LpMarkerRect()).y;
    HeadlessBackend::MouseDown(hwnd(), Centre(eq().LpMarkerRect()));
    EXPECT_EQ(eq().CaptureState(), UIEqualizer::LP_CAPTURED);
    // Taking hold of a marker leaves no band selected.
    EXPECT_EQ(eq().CurrentControlIndex(), -1);
    HeadlessBackend::MouseMove(hwnd(), {plot.right + 40, lpY});
    EXPECT_EQ(eq().LpFreq(), 20000);
    // The mirror case: a release left of the plot would put L below H, so L keeps the 20000 it got
    // from the move.
    HeadlessBackend::MouseUp(hwnd(), {plot.left - 40, lpY});
    EXPECT_EQ(eq().LpFreq(), 20000);
    EXPECT_EQ(TakeReports(), (std::vector<std::wstring>{L"lp 20000", L"lp 20000"}));
}

TEST_P(EqualizerTest, HoverSelectsAnotherBandAndReportsItOnce) {
    Refresh(-1);
    const Point band5 = eq().BandPoint(5);
    HeadlessBackend::MouseMove(hwnd(), band5);
    // One pixel further is still the same handle, so this move must not report band 5 a second
    // time.
    HeadlessBackend::MouseMove(hwnd(), {band5.x + 1, band5.y + 1});
    EXPECT_EQ(eq().CurrentControlIndex(), 5);
    EXPECT_EQ(backend.Cursor(), toolkit::CursorKind::Hand);
    EXPECT_EQ(eq().LabelText(), L"2.0 dB");
    HeadlessBackend::MouseMove(hwnd(), eq().BandPoint(6));
    EXPECT_EQ(TakeReports(), (std::vector<std::wstring>{L"eq 5", L"eq 6"}));
    // Away from every handle nothing is selected anew, and the cursor is the arrow again.
    HeadlessBackend::MouseMove(hwnd(), {band5.x, eq().Plot().Bounds().top + S(60)});
    // Leaving a handle does not clear the selection: band 6, the last one hovered, stays current.
    EXPECT_EQ(eq().CurrentControlIndex(), 6);
    EXPECT_EQ(backend.Cursor(), toolkit::CursorKind::Arrow);
    EXPECT_TRUE(TakeReports().empty());
}

TEST_P(EqualizerTest, SmallChangesAreNotReportedWhileDraggingButTheReleaseAlwaysIs) {
    Refresh();
    const Point point = eq().BandPoint(kSelected);
    // A stored gain and Q a hair away from what the pointer reads back as.
    bands[kSelected].eqGain = eq().Plot().YToGain(point.y) + 0.0008f;
    bands[kSelected].eqFactor = 1.006f;
    Refresh();
    // The small offset must not shift the band by a pixel. If it did, the press would land
    // elsewhere and the pointer would read back another gain.
    ASSERT_EQ(eq().BandPoint(kSelected), point);
    HeadlessBackend::MouseDown(hwnd(), point);
    HeadlessBackend::MouseMove(hwnd(), point);
    EXPECT_FLOAT_EQ(eq().Bands()[kSelected].eqGain, eq().Plot().YToGain(point.y) + 0.0008f);
    // The release has no threshold: it writes the pointer's own value and reports it, which drops
    // the 0.0008.
    HeadlessBackend::MouseUp(hwnd(), point);
    EXPECT_EQ(TakeReports(), std::vector<std::wstring>{L"eq 17"});
    EXPECT_FLOAT_EQ(eq().Bands()[kSelected].eqGain, eq().Plot().YToGain(point.y));

    eq().SetParametricMode(true);
    Refresh();
    const int bandX = eq().BandPoint(kSelected).x;
    const Point handle = Centre(eq().QHandleRects()[0]);
    HeadlessBackend::MouseDown(hwnd(), handle);
    HeadlessBackend::MouseMove(hwnd(), {bandX - S(81), handle.y});  // Q 1, within 0.01 of 1.006
    // The difference of 0.006 is below the threshold, so the move changes nothing. The release
    // then sets Q to exactly 1, the value for a distance of S(81).
    EXPECT_FLOAT_EQ(eq().Bands()[kSelected].eqFactor, 1.006f);
    HeadlessBackend::MouseUp(hwnd(), {bandX - S(81), handle.y});
    EXPECT_FLOAT_EQ(eq().Bands()[kSelected].eqFactor, 1.0f);
    EXPECT_EQ(TakeReports(), std::vector<std::wstring>{L"eq 17"});
}

TEST_P(EqualizerTest, MouseBeforeTheFirstLayoutIsIgnored) {
    // Bands handed over while the control still has no size: nothing to convert the pointer into.
    UIEqualizer early;
    // This control belongs to no window, so it has never been given a position or a size.
    early.SetEqBands(bands, static_cast<int>(bands.size()), kSelected);
    EXPECT_FALSE(early.IsLayoutDone());
    toolkit::TEventUI event;
    event.ptMouse = {0, 0};
    event.Type = toolkit::UIEVENT_BUTTONDOWN;
    early.DoEvent(event);
    EXPECT_EQ(early.CaptureState(), 0);
    // The press took hold of nothing. The move and the release are sent all the same, to show that
    // neither of them changes a band.
    for (const int type : {toolkit::UIEVENT_MOUSEMOVE, toolkit::UIEVENT_BUTTONUP}) {
        event.Type = type;
        early.DoEvent(event);
    }
    for (std::size_t i = 0; i < bands.size(); ++i) {
        EXPECT_EQ(early.Bands()[i].eqGain, bands[i].eqGain);
        EXPECT_EQ(early.Bands()[i].freq, bands[i].freq);
    }
}

TEST_P(EqualizerTest, DragGoesOnWhileTheOwnerPushesBandsAndMovesTheFocus) {
    // As the engine's handler: store the value, give the band table back, focus the gain field.
    onBand = [this] {
        const int b = eq().GetUserDataIndex();
        // This comes before SetEqBands: the dragged value has to be copied out first, or the old
        // table would be pushed back over it and undo the drag.
        bands[static_cast<std::size_t>(b)] = eq().Bands()[static_cast<std::size_t>(b)];
        eq().SetEqBands(bands, static_cast<int>(bands.size()), b);
        // Moves the keyboard focus away in the middle of the drag. The control must keep its hold
        // on the band all the same, as the capture state checked below shows.
        window.Find(L"eq_gain_0")->SetFocus();
    };
    Refresh();
    const Point start = eq().BandPoint(kSelected);
    HeadlessBackend::MouseDown(hwnd(), start);
    for (int dy = 1; dy <= 3; ++dy) HeadlessBackend::MouseMove(hwnd(), {start.x, start.y - S(20) * dy});
    EXPECT_TRUE(window.Find(L"eq_gain_0")->IsFocused());
    EXPECT_EQ(eq().CaptureState(), UIEqualizer::INDEX_CAPTURED);
    HeadlessBackend::MouseUp(hwnd(), {start.x, start.y - S(60)});
    // Checks the owner's own table, so the final value has gone through the notification and not
    // just into the control.
    EXPECT_FLOAT_EQ(bands[kSelected].eqGain, eq().Plot().YToGain(start.y - S(60)));
    // Three moves and the release, each reported once although the handler calls back into the
    // control every time.
    EXPECT_EQ(TakeReports().size(), 4u);

    // An owner that takes the dragged band away ends what the drag can do, without a stale index.
    onBand = [this] { eq().SetEqBands(bands, 5, -1); };
    HeadlessBackend::MouseDown(hwnd(), eq().BandPoint(kSelected));
    // This move is reported, and the handler then cuts the table to five bands. Band 17 no longer
    // exists, so the next move and the release find nothing to change or report, and the count
    // stays at 1.
    HeadlessBackend::MouseMove(hwnd(), {start.x, start.y + S(30)});
    HeadlessBackend::MouseMove(hwnd(), {start.x, start.y + S(50)});
    HeadlessBackend::MouseUp(hwnd(), {start.x, start.y + S(50)});
    EXPECT_EQ(TakeReports().size(), 1u);
    EXPECT_EQ(eq().Bands().size(), 5u);
}

TEST_P(EqualizerTest, OnlyAPressOnAHandleStartsADrag) {
    Refresh();
    const toolkit::Rect plot = eq().Plot().Bounds();
    // Copied into a vector of its own, because Bands() shows the control's current values and
    // would follow any change.
    const std::vector<EqBand> before(eq().Bands().begin(), eq().Bands().end());
    const auto unchanged = [&] {
        for (std::size_t i = 0; i < before.size(); ++i)
            if (eq().Bands()[i].eqGain != before[i].eqGain || eq().Bands()[i].freq != before[i].freq) return false;
        // 80 and 5000 are the marker frequencies that Refresh() sets when called without
        // arguments.
        return eq().HpFreq() == 80 && eq().LpFreq() == 5000;
    };
    // Above the 0 dB line between two handles: no band, no marker, no Q handle.
    const Point empty{(eq().BandPoint(2).x + eq().BandPoint(3).x) / 2, plot.top + S(20)};

    // Moves without a press over a band point, a marker and the empty plot select, but drag nothing.
    for (const Point p : {eq().BandPoint(9), Centre(eq().HpMarkerRect()), empty, Point{plot.left, plot.top}})
        HeadlessBackend::MouseMove(hwnd(), p);
    EXPECT_EQ(eq().CaptureState(), 0);
    EXPECT_TRUE(unchanged());

    // A drag whose release never arrives: the owner's handler takes the window's input away (as a box
    // opened from the notification does) and gives it back.
    bool boxOpened = false;
    onBand = [&] {
        // Only the first report opens the box. Later ones return here, so the window is not
        // disabled again during the rest of the test.
        if (std::exchange(boxOpened, true)) return;
        window.EnableWindow(false);
        window.EnableWindow(true);
    };
    const Point start = eq().BandPoint(kSelected);
    HeadlessBackend::MouseDown(hwnd(), start);
    HeadlessBackend::MouseMove(hwnd(), {start.x, start.y - S(30)});
    // If the handler had not run, the drag would have ended in the ordinary way and the steps
    // below would prove nothing.
    ASSERT_TRUE(boxOpened);
    HeadlessBackend::MouseUp(hwnd(), {start.x, start.y - S(30)});
    // The interrupted drag may itself have changed the gain, so the value to hold on to is read
    // only now. The reports so far are then taken out, which leaves the last check with those of
    // the next press alone.
    const float dragged = eq().Bands()[kSelected].eqGain;
    TakeReports();

    // A press beside every handle, then moves with the button held: nothing is dragged.
    HeadlessBackend::MouseDown(hwnd(), empty);
    EXPECT_EQ(eq().CaptureState(), 0);
    // The pointer goes down across the plot and then out of its corner. A hold left over from the
    // interrupted drag would show up here as a changed gain or marker.
    HeadlessBackend::MouseMove(hwnd(), {empty.x, plot.bottom - S(10)});
    HeadlessBackend::MouseMove(hwnd(), {plot.left - 20, plot.bottom + 20});
    HeadlessBackend::MouseUp(hwnd(), {plot.left - 20, plot.bottom + 20});
    EXPECT_FLOAT_EQ(eq().Bands()[kSelected].eqGain, dragged);
    EXPECT_EQ(eq().HpFreq(), 80);
    EXPECT_EQ(eq().LpFreq(), 5000);
    EXPECT_TRUE(TakeReports().empty());
}

TEST_P(EqualizerTest, OperationsOfTheEngine) {
    // 10 and 30000 lie outside the axis of 20 to 20000 Hz. Such a filter reads back as -1 and has
    // no marker to take hold of.
    Refresh(kSelected, 10, 30000);
    EXPECT_EQ(eq().HpFreq(), -1);
    EXPECT_EQ(eq().LpFreq(), -1);
    EXPECT_TRUE(eq().HpMarkerRect().IsEmpty());
    EXPECT_FALSE(eq().IsAllBypass());
    EXPECT_EQ(eq().LabelText(), L"0.0 dB");

    std::array<EqBand, 31> flat{};
    // The count of 40 is more than the array holds and is cut to its 31 entries. Bands left at
    // their initial values count as bypassed.
    eq().SetEqBands(flat, 40, 3);
    EXPECT_EQ(eq().Bands().size(), 31u);
    EXPECT_TRUE(eq().IsAllBypass());
    EXPECT_EQ(eq().CurrentControlIndex(), 3);

    // With a count of 0 the value passed along is not taken over; the same call with 12 curves
    // stores the 7.
    eq().SetCurves(freq, gain, 0, 5, show, 7.0f);
    EXPECT_EQ(eq().CurveValue(), 0.0f);
    eq().SetCurves(freq, gain, 12, 5, show, 7.0f);
    EXPECT_EQ(eq().CurveValue(), 7.0f);
}

TEST_P(EqualizerTest, IdentityAndAttributes) {
    EXPECT_EQ(eq().GetClass(), L"UIEqualizer");
    // The control answers to its own interface name with itself and to a foreign one with null.
    EXPECT_EQ(eq().GetInterface(L"curve"), &eq());
    EXPECT_EQ(eq().GetInterface(L"Label"), nullptr);
    EXPECT_EQ(eq().GetControlFlags(), toolkit::UIFLAG_TABSTOP);
    eq().SetEnabled(false);
    // A disabled control gives up its tab stop.
    EXPECT_EQ(eq().GetControlFlags(), 0u);
    // Thirteen colours are given and twelve kept. The first has no leading # and is read all the
    // same, and the attribute's name is accepted in either case, as the lower-case call further
    // down shows.
    eq().SetAttribute(L"CurveColor",
                      L"FF000001 #FF000002 #FF000003 #FF000004 #FF000005 #FF000006 #FF000007 "
                      L"#FF000008 #FF000009 #FF00000A #FF00000B #FF00000C #FF00000D");
    ASSERT_EQ(eq().CurveColours().size(), 12u);
    EXPECT_EQ(eq().CurveColours()[0], 0xFF000001u);
    EXPECT_EQ(eq().CurveColours()[11], 0xFF00000Cu);
    // A new list replaces the old one as a whole: one colour is left, not one changed and eleven
    // kept. Its alpha of 0x80 is preserved.
    eq().SetAttribute(L"curvecolor", L"#80FFFFFF");
    EXPECT_EQ(std::vector<toolkit::ARGB>(eq().CurveColours().begin(), eq().CurveColours().end()),
              std::vector<toolkit::ARGB>{0x80FFFFFF});
    eq().SetAttribute(L"textcolor", L"#FF112233");
    EXPECT_EQ(eq().GetTextColor(), 0xFF112233u);
    EXPECT_EQ(eq().GetTextStyle(), toolkit::DT_CENTER | toolkit::DT_VCENTER | toolkit::DT_SINGLELINE);
}

// The parameter here is the DPI itself: 96 is 100 per cent and 144 is 150.
INSTANTIATE_TEST_SUITE_P(Scales, EqualizerTest, ::testing::Values(96, 144),
                         [](const ::testing::TestParamInfo<int>& info) { return "Dpi" + std::to_string(info.param); });

}  // namespace
