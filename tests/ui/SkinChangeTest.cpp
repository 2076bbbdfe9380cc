/*
 * Checks the two-way link between a skin observer and its receivers, then the main window as a
 * real receiver. Registering enters each side in the other's numbered map, and a change sent by
 * the observer reaches the receivers through those entries. The window tests send through the one
 * observer the program shares, or call the window's handler directly, and look at the colour and
 * image of the root control.
 */
#include <gtest/gtest.h>

#include "tests/ui/MainWndFixture.h"
#include "ui/SkinChange.h"

namespace {

using main_wnd_test::MainWndTest;

// A receiver that notes what it was handed.
struct NotingReceiver : SkinChangeReceiver {
    int Receive(SkinChangedParam param) override {
        received.push_back(param.bgimage);
        // Differs from the 0 that the tests expect of SendToReceivers and QueryReceivers, which
        // shows that a receiver's answer is not passed back.
        return 7;
    }
    int AnswerObserver(SkinChangedParam, ObserverImplBase<int, SkinChangedParam>*) override {
        ++answers;
        return 7;
    }
    std::vector<std::wstring> received;
    int answers = 0;
};

TEST(SkinChangeObserver, NumbersEachSideFromZeroAndSendsInNumberOrder) {
    SkinChangeObserver observer;
    NotingReceiver a;
    NotingReceiver b;
    observer.RegisterReceiver(&a);
    // A null receiver is ignored and uses up no number, so b still gets 1.
    observer.RegisterReceiver(nullptr);
    observer.RegisterReceiver(&b);
    ASSERT_EQ(observer.Receivers().size(), 2u);
    EXPECT_EQ(observer.Receivers().at(0), &a);
    EXPECT_EQ(observer.Receivers().at(1), &b);
    EXPECT_EQ(a.Observers().at(0), &observer);
    EXPECT_EQ(b.Observers().at(0), &observer);

    EXPECT_EQ(observer.SendToReceivers({false, 0, L"sky.png"}), 0);
    EXPECT_EQ(observer.QueryReceivers({}), 0);
    EXPECT_EQ(a.received, std::vector<std::wstring>{L"sky.png"});
    EXPECT_EQ(b.received, std::vector<std::wstring>{L"sky.png"});
    // A query arrives through AnswerObserver and not Receive, which is why the received lists
    // above hold just the one image.
    EXPECT_EQ(a.answers, 1);

    // Unregistering removes the first entry holding the receiver; the numbers go on.
    observer.UnregisterReceiver(&a);
    observer.UnregisterReceiver(nullptr);
    observer.RegisterReceiver(&a);
    EXPECT_EQ(observer.Receivers().count(0), 0u);
    // Numbers 0 and 1 were given out before, so a comes back as 2 and the freed 0 stays empty. On
    // a's own side the observer moves from 0 to 1 in the same way.
    EXPECT_EQ(observer.Receivers().at(2), &a);
    EXPECT_EQ(a.Observers().at(1), &observer);
}

TEST(SkinChangeObserver, AReceiverThatGoesLeavesItsObservers) {
    SkinChangeObserver observer;
    {
        NotingReceiver gone;
        observer.RegisterReceiver(&gone);
    }
    EXPECT_TRUE(observer.Receivers().empty());
    EXPECT_EQ(observer.SendToReceivers({true, 0xFF112233, L""}), 0);
}

TEST_F(MainWndTest, RegistersWithTheProgramsObserverAndRecoloursItsRoot) {
    CMainWnd& wnd = OpenMainWindow();
    int registrations = 0;
    for (const auto& entry : ProgramSkinObserver().Receivers()) registrations += entry.second == &wnd;
    EXPECT_EQ(registrations, 1);
    EXPECT_EQ(wnd.Observers().at(0), &ProgramSkinObserver());

    toolkit::CControlUI* root = Control(L"root");
    ASSERT_TRUE(root);
    root->SetBkImage(L"old.png");
    // With the flag true the colour is applied and the image cleared, even though a name is sent
    // along; with false the image is applied and the colour goes back to 0.
    ProgramSkinObserver().SendToReceivers({true, 0xFF123456, L"ignored.png"});
    EXPECT_EQ(root->GetBkColor(), 0xFF123456u);
    EXPECT_EQ(root->GetBkImage(), L"");
    ProgramSkinObserver().SendToReceivers({false, 0xFF654321, L"car.png"});
    EXPECT_EQ(root->GetBkColor(), 0u);
    EXPECT_EQ(root->GetBkImage(), L"car.png");
    EXPECT_EQ(wnd.OnSkinChanged({}), 1);

    CloseMainWindow();
    for (const auto& entry : ProgramSkinObserver().Receivers()) EXPECT_NE(entry.second, window.get());
}

TEST_F(MainWndTest, ASkinChangeWithoutARootDoesNothing) {
    std::wstring layout = main_wnd_test::BindingTestLayout();
    // The 11 characters are the whole of name="root", quotes included. If the layout lacked it,
    // find would return npos and replace would throw.
    layout.replace(layout.find(L"name=\"root\""), 11, L"name=\"base\"");
    CMainWnd& wnd = OpenMainWindow(layout);
    toolkit::CControlUI* base = Control(L"base");
    const toolkit::ARGB before = base->GetBkColor();
    EXPECT_EQ(wnd.OnSkinChanged({true, 0xFF00FF00, L""}), 1);
    EXPECT_EQ(base->GetBkColor(), before);
}

}  // namespace
