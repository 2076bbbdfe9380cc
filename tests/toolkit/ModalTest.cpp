/*
 * Modal dialogs run a message loop of their own inside ShowModal, and these tests act from within
 * that loop. A helper creates a dialog and posts it a step; the step waits in the queue until
 * ShowModal starts to dispatch, and then closes the dialog, opens another or quits. Covered are
 * the returned codes, the disabled owner, quitting through nested loops, and calls and timers that
 * have to be served meanwhile. The dialogs delete themselves, so a pointer to one is not to be
 * used after its ShowModal has returned.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/toolkit/ToolkitTestSupport.h"

namespace {

using toolkit::HeadlessBackend;
using toolkit_test::Layout;
using toolkit_test::TestWindow;

constexpr UINT WM_RUN = WM_USER + 100;  // a step posted to a window, run inside its loop

const std::wstring kDialog = Layout(L"<Button name=\"ok\" height=\"30\"/>", 200, 100);

class ModalTest : public toolkit_test::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        ASSERT_TRUE(owner.Create(HWND(), L"owner", toolkit::WS_OVERLAPPEDWINDOW, 0, 100, 100, 800, 600));
        owner.ShowWindow();
    }

    // A self-deleting dialog over parent that runs step once its modal loop is running.
    TestWindow* Dialog(HWND parent, std::function<void(TestWindow&)> step, const wchar_t* title = L"dialog") {
        // The second argument makes the dialog delete itself when its window is destroyed, so
        // nobody else may delete it.
        auto* dialog = new TestWindow(kDialog, true);
        // The step is copied into the handler because it runs long after this function has
        // returned. What the step itself captures by reference has to live until ShowModal ends.
        dialog->messageHandlers[WM_RUN] = [dialog, step](WPARAM, LPARAM) { step(*dialog); };
        EXPECT_TRUE(
            dialog->Create(parent, title, toolkit::WS_POPUP | toolkit::WS_CLIPCHILDREN, toolkit::WS_EX_TOOLWINDOW));
        dialog->CenterWindow();
        // Posted rather than sent: a sent message would run the step here, before there is a modal
        // loop to end.
        dialog->PostMessage(WM_RUN);
        return dialog;
    }

    TestWindow owner{Layout(L"<Button name=\"go\" height=\"30\"/>")};
};

// The second dialog runs inside the first one's step, so its ShowModal returns 2 before the first
// is closed with 1. Neither code may leak into the other.
TEST_F(ModalTest, NestedDialogsReturnTheirOwnCodes) {
    UINT inner = 0;
    TestWindow* outer = Dialog(owner, [&](TestWindow& first) {
        TestWindow* second = Dialog(first, [](TestWindow& d) { d.Close(2); });
        inner = second->ShowModal();
        first.Close(1);
    });
    EXPECT_EQ(outer->ShowModal(), 1u);
    EXPECT_EQ(inner, 2u);
}

// A code once given stands: Close(1) followed by Close(2) returns 1, and a system close after
// Close(2) still returns 2. Without an earlier code a system close returns 0.
TEST_F(ModalTest, FirstCloseFixesTheCodeAndASystemCloseGivesZero) {
    struct Case {
        const char* name;
        std::function<void(TestWindow&)> close;
        UINT code;
    };
    const Case cases[] = {
        {"close with 3", [](TestWindow& d) { d.Close(3); }, 3},
        {"two closes",
         [](TestWindow& d) {
             d.Close(1);
             d.Close(2);
         },
         1},
        {"system close", [](TestWindow& d) { d.SendMessage(WM_SYSCOMMAND, SC_CLOSE); }, 0},
        {"close, then system close",
         [](TestWindow& d) {
             d.Close(2);
             d.SendMessage(WM_SYSCOMMAND, SC_CLOSE);
         },
         2},
        {"close posted from outside", [](TestWindow& d) { platform::PostMessage(d.GetHWND(), WM_CLOSE); }, 0},
        {"ended as a dialog", [](TestWindow& d) { toolkit::EndDialog(d.GetHWND(), 5); }, 5},
    };
    // Every case needs a new dialog, as the one before has deleted itself by the time its code is
    // compared.
    for (const Case& c : cases) EXPECT_EQ(Dialog(owner, c.close)->ShowModal(), c.code) << c.name;
}

TEST_F(ModalTest, SelfDeletingDialogIsGoneWhenTheRunReturns) {
    bool destroyed = false;
    TestWindow* dialog = Dialog(owner, [](TestWindow& d) { HeadlessBackend::Click(d.GetHWND(), d.CentreOf(L"ok")); });
    // This handler can be added after the step was posted, because nothing is dispatched before
    // ShowModal.
    dialog->On(toolkit::notify::kClick, [dialog](toolkit::TNotifyUI&) { dialog->Close(4); });
    dialog->onDestroyed = [&](HWND) { destroyed = true; };
    // The handle is read before the run; afterwards the object that holds it is gone.
    const HWND hwnd = dialog->GetHWND();
    EXPECT_EQ(dialog->ShowModal(), 4u);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(platform::IsWindow(hwnd));
    EXPECT_EQ(toolkit::CWindowWnd::FromHandle(hwnd), nullptr);
}

TEST_F(ModalTest, OwnerIsDisabledDuringTheRunAndGetsTheFocusBack) {
    bool enabledDuring = true;
    TestWindow* dialog = Dialog(owner, [&](TestWindow& d) {
        enabledDuring = owner.IsWindowEnabled();
        EXPECT_EQ(toolkit::GetActiveWindow(), d.GetHWND());
        // Input for a disabled window is dropped.
        HeadlessBackend::Click(owner, owner.CentreOf(L"go"));
        d.Close(1);
    });
    dialog->ShowModal();
    EXPECT_FALSE(enabledDuring);
    EXPECT_TRUE(owner.IsWindowEnabled());
    // The toolkit's answer and the backend's own flag are checked separately, as both have to be
    // switched back.
    EXPECT_TRUE(backend.Find(owner)->enabled);
    EXPECT_EQ(toolkit::GetActiveWindow(), owner.GetHWND());
    EXPECT_EQ(backend.FocusWindow(), owner.GetHWND());
    // An empty log shows that the click on the owner's button was dropped, not kept until the
    // owner was enabled again.
    EXPECT_TRUE(owner.log.empty());
}

// Both dialogs name the same owner, so the end of the inner run must not enable it while the outer
// one is still going: false after the box, true after the busy window.
TEST_F(ModalTest, OwnerStaysDisabledUntilTheLastRunOnItEnds) {
    // A busy window and then a message box over the same owner; the box ends first.
    std::vector<bool> ownerEnabled;
    TestWindow* busy = Dialog(owner, [&](TestWindow& b) {
        TestWindow* box = Dialog(
            owner, [](TestWindow& m) { m.Close(1); }, L"msgwnd");
        box->ShowModal();
        ownerEnabled.push_back(owner.IsWindowEnabled());
        b.Close(1);
    });
    busy->ShowModal();
    ownerEnabled.push_back(owner.IsWindowEnabled());
    EXPECT_EQ(ownerEnabled, (std::vector<bool>{false, true}));
}

// The quit ends the dialog's run with code 0 and is kept for the next loop, which returns 5 before
// the step that would quit with 9 can decide the result.
TEST_F(ModalTest, QuitInsideARunBeforeAnyLoopEndsTheLoopThatStartsAfterwards) {
    TestWindow* dialog = Dialog(owner, [](TestWindow&) { platform::PostQuitMessage(5); });
    EXPECT_EQ(dialog->ShowModal(), 0u);
    // Were the quit lost, this later one would end the loop instead of leaving it running.
    owner.messageHandlers[WM_RUN] = [](WPARAM, LPARAM) { platform::PostQuitMessage(9); };
    owner.PostMessage(WM_RUN);
    const platform::LoopResult result = platform::RunMessageLoop();
    EXPECT_TRUE(result.quit);
    EXPECT_EQ(result.exitCode, 5);
}

TEST_F(ModalTest, QuitInsideTwoNestedRunsUnwindsBothAndReachesTheOuterLoop) {
    std::vector<UINT> codes;
    // The nested dialogs start from a posted message, so that they run inside the outer
    // RunMessageLoop and the quit has a loop to reach.
    owner.messageHandlers[WM_RUN] = [&](WPARAM, LPARAM) {
        TestWindow* first = Dialog(owner, [&](TestWindow& a) {
            TestWindow* second = Dialog(a, [](TestWindow&) { platform::PostQuitMessage(7); });
            codes.push_back(second->ShowModal());
        });
        codes.push_back(first->ShowModal());
    };
    owner.PostMessage(WM_RUN);
    const platform::LoopResult result = platform::RunMessageLoop();
    EXPECT_TRUE(result.quit);
    EXPECT_EQ(result.exitCode, 7);
    // Both runs were cut short without a code of their own, so each returns 0, the inner one
    // first.
    EXPECT_EQ(codes, (std::vector<UINT>{0, 0}));
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_EQ(toolkit::FindWindowByTitle(L"dialog"), HWND());
}

TEST_F(ModalTest, SynchronousCallFromAWorkerIsServedInsideTheRun) {
    std::atomic<bool> served = false;
    std::thread worker;
    TestWindow* dialog = Dialog(owner, [&](TestWindow& d) {
        const HWND hwnd = d.GetHWND();
        // The owner's handle is read here, on the window's thread, and handed to the worker as a
        // value.
        worker = std::thread([&served, hwnd, ownerHwnd = owner.GetHWND()] {
            // The call waits until the window's thread has run the function, so capturing the
            // worker's locals by reference is sound. That thread is inside ShowModal, so the modal
            // loop has to serve the call.
            const bool ran = platform::InvokeOnWindowThread(ownerHwnd, [&] {
                served = true;
                toolkit::EndDialog(hwnd, 6);
            });
            EXPECT_TRUE(ran);
        });
    });
    EXPECT_EQ(dialog->ShowModal(), 6u);
    // Joining has to wait until the run is over: inside the step it would block the very thread
    // that the worker is waiting for.
    worker.join();
    EXPECT_TRUE(served);
}

TEST_F(ModalTest, TimersOfTheOwnerKeepFiringDuringTheRun) {
    int ticks = 0;
    owner.messageHandlers[WM_TIMER] = [&](WPARAM id, LPARAM) {
        // The id is tested first so that other timers do not count. The third tick is what ends
        // the dialog, whose own step does nothing.
        if (id == 42 && ++ticks == 3) toolkit::EndDialog(toolkit::FindWindowByTitle(L"dialog"), 1);
    };
    owner.SetTimer(42, 1);
    TestWindow* dialog = Dialog(owner, [](TestWindow&) {});
    EXPECT_EQ(dialog->ShowModal(), 1u);
    EXPECT_EQ(ticks, 3);
}

// This dialog is owned but not modal. Destroying the owner destroys it too, and it then deletes
// itself, so the test does not touch the pointer again.
TEST_F(ModalTest, DestroyingTheOwnerTakesItsDialogsWithIt) {
    bool destroyed = false;
    auto* owned = new TestWindow(kDialog, true);
    owned->onDestroyed = [&](HWND) { destroyed = true; };
    ASSERT_TRUE(owned->Create(owner, L"owned", toolkit::WS_POPUP, toolkit::WS_EX_TOOLWINDOW));
    owner.DestroyWindow();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(backend.WindowCount(), 0u);
}

}  // namespace
