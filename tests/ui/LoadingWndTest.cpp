// The busy window as its owners run it: opened on MSG_SHOW_LOADING, closed on MSG_HIDE_LOADING,
// while the owner's messages go on being dispatched inside its modal run.
#include <gtest/gtest.h>

#include "devicelink/AppMessages.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/dialogs/CLoadingWnd.h"

namespace {

using ui_test::WindowTitled;

constexpr UINT WM_DONE = WM_USER + 201;

class LoadingWndTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        owner.messageHandlers[MSG_SHOW_LOADING] = [this](WPARAM, LPARAM) { busy.Show(owner); };
        owner.messageHandlers[MSG_HIDE_LOADING] = [this](WPARAM, LPARAM) { busy.Hide(); };
        owner.messageHandlers[WM_DONE] = [this](WPARAM, LPARAM) { done = true; };
    }

    // Posts the messages to the owner and dispatches until the last has been handled and every run
    // it started has ended.
    void Deliver(std::initializer_list<UINT> messages) {
        done = false;
        for (const UINT message : messages) owner.PostMessage(message);
        owner.PostMessage(WM_DONE);
        platform::RunMessageLoop([this] { return !done; });
    }

    LoadingWndRef busy;
    bool done = false;
};

TEST_F(LoadingWndTest, TwoShowsAndOneHideLeaveNoBusyWindow) {
    struct Seen {
        CLoadingWnd* busy = nullptr;
        std::size_t windows = 0;
        bool ownerDisabled = false;
    };
    Seen seen[2];
    const auto look = [this](Seen& s) {
        s.busy = busy.Get();
        s.windows = backend.WindowCount();
        s.ownerDisabled = !owner.IsWindowEnabled();
    };
    owner.PostMessage(MSG_SHOW_LOADING);
    PostStep([&] {
        look(seen[0]);
        owner.PostMessage(MSG_SHOW_LOADING);
        // Inside the second run; the next step comes after the first busy window's close.
        PostStep([&] {
            PostStep([&] {
                look(seen[1]);
                owner.PostMessage(MSG_HIDE_LOADING);
            });
        });
    });
    Deliver({});

    ASSERT_TRUE(seen[0].busy);
    ASSERT_TRUE(seen[1].busy);
    EXPECT_NE(seen[0].busy, seen[1].busy);
    // The second show closed the first busy window: the owner and one busy window each time.
    EXPECT_EQ(seen[0].windows, 2u);
    EXPECT_EQ(seen[1].windows, 2u);
    EXPECT_TRUE(seen[0].ownerDisabled && seen[1].ownerDisabled);
    EXPECT_FALSE(WindowTitled(L"loadingwnd"));
    EXPECT_FALSE(busy.Get());
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_EQ(backend.WindowCount(), 1u);
}

TEST_F(LoadingWndTest, HideWithoutABusyWindowDoesNothing) {
    Deliver({MSG_HIDE_LOADING});
    EXPECT_FALSE(busy.Get());
    EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST_F(LoadingWndTest, ItsOwnCloseButtonEndsTheWaitAndALaterHideDoesNothing) {
    owner.PostMessage(MSG_SHOW_LOADING);
    PostClick(L"loadingwnd", L"closebtn");
    Deliver({});
    EXPECT_FALSE(WindowTitled(L"loadingwnd"));
    EXPECT_FALSE(busy.Get());
    EXPECT_TRUE(owner.IsWindowEnabled());
    Deliver({MSG_HIDE_LOADING});
    EXPECT_FALSE(busy.Get());
}

TEST_F(LoadingWndTest, CloseCodesAndTitle) {
    struct Case {
        const char* how;
        std::function<void()> close;
        int code;
    };
    const Case cases[] = {
        {"by the owner", [] { dynamic_cast<CLoadingWnd*>(WindowTitled(L"loadingwnd"))->Close(1); }, 1},
        {"close button", [] { ui_test::ClickControl(*WindowTitled(L"loadingwnd"), L"closebtn"); }, 0},
    };
    for (const Case& c : cases) {
        bool notAMessageBox = false;
        PostStep([&] {
            // A device plugged in or out closes the "msgwnd" box, never the busy window.
            notAMessageBox = !toolkit::FindWindowByTitle(L"msgwnd");
            c.close();
        });
        EXPECT_EQ(ShowLoadingWnd(owner, new CLoadingWnd), c.code) << c.how;
        EXPECT_TRUE(notAMessageBox) << c.how;
    }
}

}  // namespace
