// The frame every window of the program shares: notification maps, the modal show pattern, the shared
// constants and the skin archive the program carries.
#include <gtest/gtest.h>

#include <functional>

#include "devicelink/AppMessages.h"
#include "embedded/skin.h"
#include "engine/SettingsConstants.h"
#include "platform/TextCodec.h"
#include "toolkit/HeadlessBackend.h"
#include "toolkit/LanguageTables.h"
#include "toolkit/SkinArchive.h"
#include "toolkit/SkinResources.h"
#include "toolkit/WindowConstants.h"
#include "ui/ModalDialog.h"
#include "ui/NotifyMaps.h"
#include "ui/WindowClasses.h"

namespace {

using toolkit::HeadlessBackend;
using toolkit::TNotifyUI;

// A message in the WM_USER range that only this test's Dialog acts on: OnLayoutLoaded posts it and
// HandleOtherMessage answers it by running the step.
constexpr UINT WM_RUN = WM_USER + 100;

const wchar_t* kDialogLayout =
    L"<Window size=\"300,200\"><VerticalLayout><Button name=\"confirm_btn\" height=\"30\"/>"
    L"<Option name=\"pair\" height=\"30\"/><Button name=\"closebtn\" height=\"30\"/>"
    L"<HorizontalLayout virtualwnd=\"mainpage\" height=\"30\"><Button name=\"paged\"/></HorizontalLayout>"
    L"</VerticalLayout></Window>";

// A dialog as the program writes them: its map sends clicks (and selections) to its handlers, it
// deletes itself when its window is gone, and here it runs a test step once its modal loop runs.
class Dialog : public toolkit::WindowImplBase {
public:
    // The log is held by reference, so it must outlive the dialog. The object must come from new,
    // because it ends with delete this.
    Dialog(std::vector<std::wstring>& log, std::function<void(Dialog&)> step, bool withSelection = false)
        : m_log(log), m_step(std::move(step)), m_withSelection(withSelection) {}

    void OnClick(TNotifyUI& msg) override {
        m_log.push_back(L"OnClick " + msg.pSender->GetName());
        // The number given to Close is what ShowModalDialog returns to the test. Names other than
        // these two are logged and leave the dialog open.
        if (msg.pSender->GetName() == L"confirm_btn") Close(1);
        if (msg.pSender->GetName() == L"closebtn") Close(0);
    }
    void OnSelectChanged(TNotifyUI& msg) { m_log.push_back(L"OnSelectChanged " + msg.pSender->GetName()); }

    // OnSelectChanged is not virtual, so a selection reaches it only through the larger map.
    // Without withSelection, choosing the option is never logged.
    const toolkit::NotifyMap* GetNotifyMap() const override {
        return m_withSelection ? &ClickAndSelectNotifyMap<Dialog>::map : &ClickNotifyMap<Dialog>::map;
    }

    // Clicks through the backend at the control's centre, so the hit test takes part too. The
    // layout is updated first because GetPos has to be current; a rectangle of 0,0,300,30 gives
    // the point (150, 15). The name must exist in the layout, since the result of FindControl is
    // used unchecked.
    void Click(std::wstring_view name) {
        m_pm.UpdateLayout();
        const toolkit::Rect rc = m_pm.FindControl(name)->GetPos();
        HeadlessBackend::Click(GetHWND(), {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    }

protected:
    std::wstring GetNativeClassName() const override {
        return std::wstring(WindowClassOf(WindowKind::Msg).nativeClassName);
    }
    std::wstring GetLayoutId() const override { return kDialogLayout; }
    // Posted rather than called, so that a step which closes the dialog or opens another does not
    // run in the middle of loading the layout.
    void OnLayoutLoaded() override { PostMessage(WM_RUN); }
    LRESULT HandleOtherMessage(UINT uMsg, WPARAM, LPARAM, bool& handled) override {
        // Every message but WM_RUN is reported as not handled, and its result of 0 then carries no
        // meaning.
        handled = uMsg == WM_RUN;
        if (handled) m_step(*this);
        return 0;
    }
    void OnWindowDestroyed(HWND hwnd) override {
        // The base class goes first because it still needs the object. After delete this no member
        // may be touched.
        WindowImplBase::OnWindowDestroyed(hwnd);
        delete this;
    }

private:
    std::vector<std::wstring>& m_log;
    std::function<void(Dialog&)> m_step;
    bool m_withSelection;
};

// The shape of the main window's virtual window "mainpage".
class Page : public toolkit::CNotifyPump {
public:
    // The page writes to a log of its own, so a test can tell whether a notification went to the
    // page or to the dialog.
    void OnClick(TNotifyUI& msg) { log.push_back(L"page click " + msg.pSender->GetName()); }
    void OnSelectChanged(TNotifyUI&) { log.push_back(L"page select"); }
    void OnItemClick(TNotifyUI&) { log.push_back(L"page item"); }
    const toolkit::NotifyMap* GetNotifyMap() const override { return &MainPageNotifyMap<Page>::map; }
    std::vector<std::wstring> log;
};

struct Owner : toolkit::CWindowWnd {
    std::wstring GetNativeClassName() const override { return L"MainWnd"; }
};

class WindowFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The backend has to be installed before the owner is created, as it supplies the native
        // window.
        toolkit::SetWindowBackend(&backend);
        ASSERT_TRUE(owner.Create(HWND(), L"Korvane DSP Audio", toolkit::WS_OVERLAPPEDWINDOW, 0, 100, 100, 1230, 650));
        owner.ShowWindow();
    }
    void TearDown() override { toolkit::SetWindowBackend(nullptr); }

    toolkit::HeadlessBackend backend;
    Owner owner;
    std::vector<std::wstring> log;
};

// Runs the same pattern once per closing button. What the step sees is copied into locals, because
// the dialog has deleted itself by the time ShowModalDialog returns.
TEST_F(WindowFrameTest, ShowPatternRunsAnOwnedCentredPopupModallyAndReturnsItsCode) {
    struct Case {
        const wchar_t* button;
        int code;
    };
    for (const Case c : {Case{L"confirm_btn", 1}, Case{L"closebtn", 0}}) {
        toolkit::Rect placed;
        // Starts as true, so the later check also fails if the step never ran.
        bool ownerEnabled = true;
        HWND found;
        const toolkit::HeadlessBackend::Window* native = nullptr;
        // Capturing locals by reference works because ShowModalDialog returns only after the step
        // has run.
        auto* dialog = new Dialog(log, [&](Dialog& d) {
            placed = d.GetWindowRect();
            ownerEnabled = owner.IsWindowEnabled();
            // The window is titled "msgwnd" below and looked up here as "MsgWnd", so the lookup
            // has to ignore case.
            found = toolkit::FindWindowByTitle(L"MsgWnd");
            native = backend.Find(d.GetHWND());
            EXPECT_EQ(native->spec.kind, toolkit::NativeWindowKind::PopupTool);
            EXPECT_EQ(native->spec.owner, owner.GetHWND());
            d.Click(c.button);
        });
        EXPECT_EQ(ShowModalDialog(dialog, owner, L"msgwnd"), c.code);
        EXPECT_FALSE(ownerEnabled);
        EXPECT_TRUE(owner.IsWindowEnabled());
        // The owner covers 100..1330 by 100..750, so its centre is (715, 425). A dialog of 300 by
        // 200 around it starts at 715 - 150 = 565 and 425 - 100 = 325, and ends at 865 and 525.
        EXPECT_EQ(placed, (toolkit::Rect{565, 325, 865, 525}));
        EXPECT_TRUE(found);
        // The handle found during the run must no longer be known to the backend, which shows that
        // the window was destroyed and not just hidden.
        EXPECT_EQ(backend.Find(found), nullptr);
    }
    // The fixture's log collects both rounds of the loop, hence one check at the end with one
    // click from each.
    EXPECT_EQ(log, (std::vector<std::wstring>{L"OnClick confirm_btn", L"OnClick closebtn"}));
}

// The inner dialog is owned by the outer one and closes with 2 while the outer step is still
// running. Had the two loops shared their end or their code, the outer call could not return its
// own 1.
TEST_F(WindowFrameTest, ADialogOpenedInsideAnotherGetsItsOwnRun) {
    int inner = -1;
    auto* outer = new Dialog(log, [&](Dialog& first) {
        inner = ShowModalDialog(new Dialog(log, [](Dialog& second) { second.Close(2); }), first, L"msgwnd");
        first.Close(1);
    });
    EXPECT_EQ(ShowModalDialog(outer, owner, L"scenewnd"), 1);
    EXPECT_EQ(inner, 2);
}

TEST_F(WindowFrameTest, DialogMapsSendClicksAndSelectionsToTheirHandlers) {
    auto* dialog = new Dialog(
        log,
        [](Dialog& d) {
            d.Click(L"pair");
            d.Click(L"paged");
            // Sent directly, as no mouse action produces this type. The sender is confirm_btn on
            // purpose: if the map passed it to OnClick, the log would gain an entry.
            d.GetPaintManager().SendNotify(d.GetPaintManager().FindControl(L"confirm_btn"), L"unknown");
            // Neither "pair" nor "paged" closes the dialog, so the step must end the modal loop
            // itself.
            d.Close(0);
        },
        true);
    EXPECT_EQ(ShowModalDialog(dialog, owner, L"msgcbwnd"), 0);
    // The option's click goes to OnClick first; no virtual window is registered, so "paged" is the
    // dialog's own; an unknown notification does nothing.
    EXPECT_EQ(log, (std::vector<std::wstring>{L"OnClick pair", L"OnSelectChanged pair", L"OnClick paged"}));
}

TEST_F(WindowFrameTest, MainPageMapTakesTheNotificationsOfItsVirtualWindow) {
    Page page;
    auto* dialog = new Dialog(log, [&page](Dialog& d) {
        // The name matches the virtualwnd attribute in the layout, so "paged" inside that
        // container now reports to the page. confirm_btn lies outside it, still reaches the dialog
        // and closes it with 1. The page is a local that outlives the modal call.
        d.AddVirtualWnd(L"mainpage", &page);
        d.Click(L"paged");
        d.Click(L"confirm_btn");
    });
    EXPECT_EQ(ShowModalDialog(dialog, owner, L"msgwnd"), 1);
    EXPECT_EQ(page.log, std::vector<std::wstring>{L"page click paged"});
    EXPECT_EQ(log, std::vector<std::wstring>{L"OnClick confirm_btn"});
}

// The layout key names nothing in the skin, so creation fails. The result is the same 0 that
// closebtn gives, so a caller cannot tell failure from cancelling, and the owner must be left
// enabled.
TEST_F(WindowFrameTest, DialogThatCannotBeCreatedReturnsZero) {
    struct Broken : toolkit::WindowImplBase {
        std::wstring GetNativeClassName() const override { return L"Broken"; }
        std::wstring GetLayoutId() const override { return L"XML_NOT_IN_THE_SKIN"; }
        void OnWindowDestroyed(HWND hwnd) override {
            WindowImplBase::OnWindowDestroyed(hwnd);
            delete this;
        }
    };
    EXPECT_EQ(ShowModalDialog(new Broken(), owner, L"msgwnd"), 0);
    EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST_F(WindowFrameTest, SharedConstantsHoldTheirValues) {
    // Checked by the compiler: a changed constant stops the build instead of failing at run time.
    static_assert(MIN_FREQ == 20 && MAX_FREQ == 20000 && CURVE_POINTS == 512);
    static_assert(MAX_DELAY_MS == 15.0f);
    static_assert(ISO_BAND_FREQS.front() == 20 && ISO_BAND_FREQS[17] == 1000 && ISO_BAND_FREQS.back() == 20000);
    // The toolkit and the program each define this message under their own name, and the two
    // numbers must stay equal.
    static_assert(toolkit::WM_MENUCLICK == MSG_MENU_COMMAND);
    // Starts at 1 to compare each band with the one before it. Equal neighbours fail too, so the
    // order is strictly rising.
    for (std::size_t i = 1; i < ISO_BAND_FREQS.size(); ++i) EXPECT_GT(ISO_BAND_FREQS[i], ISO_BAND_FREQS[i - 1]);
}

class ProgramSkinTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(toolkit::skin::SetArchive(embedded::skin::Bytes(), embedded::skin::Password()));
    }
    void TearDown() override {
        // The skin and the language tables are global, so both are cleared to keep them from
        // leaking into the next test.
        toolkit::skin::Reset();
        toolkit::language::Reset();
    }
};

TEST_F(ProgramSkinTest, ArchiveHoldsTheLayoutIndexForEveryWindowClass) {
    EXPECT_EQ(embedded::skin::Password().size(), 18u);
    // The index maps layout keys to files, so it must be loaded before LayoutFile is asked for any
    // key.
    ASSERT_TRUE(toolkit::skin::LoadIndex(L"xml\\res.xml"));
    for (const WindowClassInfo& window : kWindowClasses)
        EXPECT_TRUE(toolkit::skin::LayoutFile(window.layoutKey)) << platform::WideToUtf8(window.layoutKey);
}

TEST_F(ProgramSkinTest, BothLanguageTablesHaveTheSameKeys) {
    ASSERT_TRUE(toolkit::language::Register(L"cn_zh", L"lan/lan_cn.xml"));
    ASSERT_TRUE(toolkit::language::Register(L"en", L"lan/lan_en.xml"));
    // A sample of five keys, not the whole tables; a key missing elsewhere would go unnoticed
    // here.
    for (const wchar_t* key : {L"${tips}", L"${confirm}", L"${mutex_tips}", L"${load_scene_tips1}", L"${all_bypass}"}) {
        toolkit::language::Select(L"en");
        const std::wstring english = toolkit::language::Text(key);
        toolkit::language::Select(L"cn_zh");
        const std::wstring chinese = toolkit::language::Text(key);
        // Comparing with the key catches a lookup that hands the key back untranslated. Comparing
        // the languages with each other catches a Select without effect.
        EXPECT_NE(english, key);
        EXPECT_NE(chinese, key);
        EXPECT_NE(english, chinese);
    }
    toolkit::language::Select(L"en");
    // The text is a format string: callers must pass an int and then a wide string, in that order.
    EXPECT_EQ(toolkit::language::Text(L"${load_scene_tips1}"), L"Load scene %d (%ls)?");
}

TEST_F(ProgramSkinTest, NoFirmwareImageShipsUnlessTheBuildNamesOne) {
    const toolkit::SkinArchive* archive = toolkit::skin::Archive();
    ASSERT_TRUE(archive);
    for (const std::string& name : archive->Names()) {
        // Other entries are skipped. ADD_FAILURE does not end the test, so every unexpected image
        // is listed in one run.
        if (!name.starts_with("fw/")) continue;
        // Only files the build setting named can be here; none are named in the test build.
        ADD_FAILURE() << "unexpected firmware image " << name;
    }
}

}  // namespace
