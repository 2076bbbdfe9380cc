/*
 * Looks up controls by name and type in a built layout, and checks both the pointer that comes
 * back and the list of failed requests the paint manager keeps. Most tests share a fixture that
 * creates a window from one layout before each test. The trace test builds a manager of its own
 * inside the capture, and the last test edits the tree through a row and looks the names up again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/TraceCapture.h"
#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/CButtonUI.h"
#include "toolkit/CContainerUI.h"
#include "toolkit/CDialogBuilder.h"
#include "toolkit/CEditUI.h"
#include "toolkit/COptionUI.h"
#include "toolkit/CSliderUI.h"

namespace {

using toolkit::CPaintManagerUI;
using Problem = CPaintManagerUI::BindingProblem;
using toolkit_test::Layout;
using toolkit_test::TestWindow;

// A control the window makes itself, for a tag the toolkit does not know.
class MeterControl : public toolkit::CControlUI {
public:
    std::wstring_view GetClass() const override { return L"MeterUI"; }
};

// The name "twin" is given twice on purpose: a label inside "row" and, later in the tree, a button
// inside "second_row". The last test depends on that order and on the two kinds being different.
const std::wstring kLayout = Layout(
    L"<Button name=\"ok\" height=\"30\"/><Option name=\"mode\" height=\"30\"/><Slider name=\"volume\" height=\"20\"/>"
    L"<Label name=\"title\" height=\"20\"/><Meter name=\"meter\" height=\"20\"/>"
    L"<HorizontalLayout name=\"row\" height=\"30\"><Edit name=\"delay\"/><Label name=\"twin\"/></HorizontalLayout>"
    L"<HorizontalLayout name=\"second_row\" height=\"30\"><Button name=\"twin\"/></HorizontalLayout>");

class BindingTest : public toolkit_test::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // Set before Create, because the tests expect to find the Meter control as soon as the
        // window exists. Any other tag that reaches the factory gets nullptr.
        window.factory = [](std::wstring_view tag) -> toolkit::CControlUI* {
            return tag == L"Meter" ? new MeterControl : nullptr;
        };
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test looks up
        // controls in a window that was not created.
        ASSERT_TRUE(window.Create(HWND(), L"binding", toolkit::WS_OVERLAPPEDWINDOW, 0));
    }

    CPaintManagerUI& pm() { return window.GetPaintManager(); }

    TestWindow window{kLayout};
};

TEST_F(BindingTest, AControlBindsAsItsOwnKindOrAnyKindItDerivesFrom) {
    struct Case {
        const char* name;
        // Each case asks for a different type, but all the results convert to CControlUI*, which
        // lets them share one table.
        std::function<toolkit::CControlUI*(CPaintManagerUI&)> bind;
        const wchar_t* control;
    };
    const Case cases[] = {
        {"button", [](CPaintManagerUI& pm) { return pm.FindControlAs<toolkit::CButtonUI>(L"ok"); }, L"ok"},
        {"option as a button", [](CPaintManagerUI& pm) { return pm.FindControlAs<toolkit::CButtonUI>(L"mode"); },
         L"mode"},
        {"slider as a progress", [](CPaintManagerUI& pm) { return pm.FindControlAs<toolkit::CProgressUI>(L"volume"); },
         L"volume"},
        {"edit inside a row", [](CPaintManagerUI& pm) { return pm.FindControlAs<toolkit::CEditUI>(L"delay"); },
         L"delay"},
        {"container", [](CPaintManagerUI& pm) { return pm.FindControlAs<toolkit::CContainerUI>(L"row"); }, L"row"},
        {"the window's own control", [](CPaintManagerUI& pm) { return pm.FindControlAs<MeterControl>(L"meter"); },
         L"meter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toolkit::CControlUI* bound = c.bind(pm());
        ASSERT_NE(bound, nullptr);
        // The plain lookup by name gives the expected pointer, so a typed lookup has to return
        // that very control and not just one of the right kind.
        EXPECT_EQ(bound, pm().FindControl(c.control));
    }
    EXPECT_TRUE(pm().BindingProblems().empty());
}

TEST_F(BindingTest, MissingNamesAndWrongKindsBindNothingAndAreListedOnce) {
    EXPECT_EQ(pm().FindControlAs<toolkit::CSliderUI>(L"ok"), nullptr);
    EXPECT_EQ(pm().FindControlAs<toolkit::COptionUI>(L"title"), nullptr);
    EXPECT_EQ(pm().FindControlAs<toolkit::CEditUI>(L"gone"), nullptr);
    EXPECT_EQ(pm().FindControlAs<MeterControl>(L"volume"), nullptr);
    // Asked again: still nothing, and no second entry.
    EXPECT_EQ(pm().FindControlAs<toolkit::CEditUI>(L"gone"), nullptr);
    // A request that fits still succeeds for a name that is already listed, and the earlier entry
    // for "ok" stays in the list below.
    EXPECT_NE(pm().FindControlAs<toolkit::CButtonUI>(L"ok"), nullptr);
    // Entries stand in the order of the first request. Each holds the name, the type asked for and
    // the class the control reports, which is empty when there is no such control.
    EXPECT_EQ(pm().BindingProblems(), (std::vector<Problem>{
                                          {L"ok", L"toolkit::CSliderUI", L"ButtonUI"},
                                          {L"title", L"toolkit::COptionUI", L"LabelUI"},
                                          {L"gone", L"toolkit::CEditUI", L""},
                                          {L"volume", L"(anonymous namespace)::MeterControl", L"SliderUI"},
                                      }));
}

TEST_F(BindingTest, EachProblemIsTracedOnce) {
    const std::string trace = testing_support::TraceOutput(true, [] {
        CPaintManagerUI pm;
        toolkit::CDialogBuilder builder;
        pm.AttachDialog(builder.Create(kLayout, nullptr, &pm));
        // Two rounds make six requests but two trace lines: the second round repeats known
        // problems, and the button request fits each time.
        for (int i = 0; i < 2; ++i) {
            pm.FindControlAs<toolkit::CSliderUI>(L"ok");
            pm.FindControlAs<toolkit::CEditUI>(L"gone");
            pm.FindControlAs<toolkit::CButtonUI>(L"ok");
        }
    });
    EXPECT_EQ(trace,
              "binding: \"ok\" is a ButtonUI, not a toolkit::CSliderUI\n"
              "binding: no control \"gone\" (a toolkit::CEditUI)\n");
}

// The index behind the lookups follows controls that join, leave or are renamed, and keeps the
// first of two controls of one name in tree order.
TEST_F(BindingTest, LookupsFollowTheTreeAsItChanges) {
    // The label comes first in the tree, so it wins the shared name.
    EXPECT_EQ(pm().FindControl(L"twin")->GetClass(), L"LabelUI");
    auto* row = pm().FindControlAs<toolkit::CContainerUI>(L"row");
    ASSERT_NE(row, nullptr);

    auto* late = new toolkit::CButtonUI;
    late->SetName(L"late");
    // The row already belongs to the window, so the new button has to be found without building
    // the dialog again.
    ASSERT_TRUE(row->Add(late));
    EXPECT_EQ(pm().FindControl(L"late"), late);

    // Renaming a control that is already in the tree must drop the old name as well as add the new
    // one.
    late->SetName(L"later");
    EXPECT_EQ(pm().FindControl(L"late"), nullptr);
    EXPECT_EQ(pm().FindControl(L"later"), late);

    ASSERT_TRUE(row->Remove(late));
    EXPECT_EQ(pm().FindControl(L"later"), nullptr);

    // With the label gone, the name passes to the button in the second row. The edit beside the
    // label must still be found.
    ASSERT_TRUE(row->Remove(pm().FindControl(L"twin")));
    EXPECT_EQ(pm().FindControl(L"twin")->GetClass(), L"ButtonUI");
    EXPECT_NE(pm().FindControl(L"delay"), nullptr);
}

}  // namespace
