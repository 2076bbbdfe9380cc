// The name prompt: what it opens with, how it is accepted or left, and how a name is cut.
#include <gtest/gtest.h>

#include <array>

#include "tests/ui/UiTestSupport.h"
#include "toolkit/CEditUI.h"
#include "ui/dialogs/CNameMsgWnd.h"
#include "ui/dialogs/PromptScript.h"

namespace {

using ui_test::ControlOf;
using ui_test::WindowTitled;

using Name = std::array<wchar_t, kNameBufferSize>;

// Checks how a name is cut to its slot and how the name prompt fills and returns that slot's
// buffer. NameOf makes a zero-filled buffer, so the copied text is terminated as long as it is
// shorter than the array; the prompt opens with this name and writes to the buffer only when it is
// accepted. As the prompt is modal, typing and the closing action are queued before the call that
// opens it. The cutting rule is tested on its own first, and then through the window and through a
// script.
Name NameOf(std::wstring_view text) {
    Name name{};
    std::copy(text.begin(), text.end(), name.begin());
    return name;
}

TEST(NameCut, KeepsSevenCharactersAndNeverHalfOfOne) {
    struct Case {
        const char* what;
        std::wstring typed;
        std::wstring stored;
    };
    // The limit is seven units, and a character that does not fit whole is dropped. "Abcdefe"
    // fills all seven, but its last letter carries a mark in the eighth, so both go and six
    // remain. Six letters and a pair of two units make eight, so the pair goes as a whole.
    const Case cases[] = {
        {"empty", L"", L""},
        {"ten", L"Jazz Club1", L"Jazz Cl"},
        {"wide characters", L"我的第一个场景名称", L"我的第一个场景"},
        // A letter whose accent would be cut off goes with it.
        {"combining mark at the cut", L"Cafe\u0301 Bar\u0301", L"Cafe\u0301 B"},
        {"mark right after the seventh", L"Abcdefe\u0301x", L"Abcdef"},
        // A character beyond the basic plane takes two of the slot's seven units.
        {"wide pair that would be split", L"abcdef\U0001F3B5", L"abcdef"},
    };
    for (const Case& c : cases) {
        Name buffer;
        // Filled with a visible character, so a terminator that was not written shows up in the
        // checks below.
        buffer.fill(L'#');
        CopyNameToBuffer(c.typed, buffer);
        EXPECT_EQ(NameInBuffer(buffer), c.stored) << c.what;
        EXPECT_EQ(buffer[c.stored.size()], L'\0') << c.what;
    }
}

class NamePromptTest : public ui_test::UiTest {
protected:
    void TearDown() override {
        SetPromptScript({});
        UiTest::TearDown();
    }

    // Types text into the open prompt's name field, replacing what it holds.
    void PostTyping(std::wstring text) {
        // The text is captured by value, because the step runs after this function has returned.
        PostStep([text] {
            toolkit::WindowImplBase* prompt = WindowTitled(L"namemsgwnd");
            ASSERT_TRUE(prompt);
            auto* edit = dynamic_cast<toolkit::CEditUI*>(ControlOf(*prompt, L"name_edt"));
            ASSERT_TRUE(edit);
            edit->SetText(text);
        });
    }
};

TEST_F(NamePromptTest, OpensWithTheSlotsNameAndTheFocusInTheField) {
    Name name = NameOf(L"Live");
    std::wstring shown;
    bool focused = false;
    PostStep([&] {
        toolkit::WindowImplBase* prompt = WindowTitled(L"namemsgwnd");
        ASSERT_TRUE(prompt);
        toolkit::CControlUI* edit = ControlOf(*prompt, L"name_edt");
        shown = edit->GetText();
        focused = edit->IsFocused();
    });
    // Posted after the look, so the field is read while the prompt is still open.
    PostClick(L"namemsgwnd", L"cancel_btn");
    EXPECT_EQ(ShowNameMsgWnd(owner, name), 0);
    EXPECT_EQ(shown, L"Live");
    EXPECT_TRUE(focused);
}

// Confirm and return both store "Jazz Club1" cut to "Jazz Cl". The other ways out leave "Old" in
// the buffer, even the third button with its non-zero code of 2.
TEST_F(NamePromptTest, AcceptingStoresTheCutNameAndLeavingKeepsTheBuffer) {
    struct Case {
        const char* how;
        std::function<void(NamePromptTest&)> finish;
        int code;
        std::wstring stored;
    };
    const Case cases[] = {
        {"confirm", [](NamePromptTest& t) { t.PostClick(L"namemsgwnd", L"confirm_btn"); }, 1, L"Jazz Cl"},
        {"return in the field",
         [](NamePromptTest& t) {
             t.PostStep(
                 [] { toolkit::HeadlessBackend::KeyDown(WindowTitled(L"namemsgwnd")->GetHWND(), toolkit::VK_RETURN); });
         },
         1, L"Jazz Cl"},
        {"cancel", [](NamePromptTest& t) { t.PostClick(L"namemsgwnd", L"cancel_btn"); }, 0, L"Old"},
        {"close button", [](NamePromptTest& t) { t.PostClick(L"namemsgwnd", L"closebtn"); }, 0, L"Old"},
        {"third button",
         [](NamePromptTest& t) {
             // The button is made visible in a step of its own, so that the click that follows can
             // reach it.
             t.PostStep([] { ControlOf(*WindowTitled(L"namemsgwnd"), L"third_btn")->SetVisible(true); });
             t.PostClick(L"namemsgwnd", L"third_btn");
         },
         2, L"Old"},
    };
    for (const Case& c : cases) {
        Name name = NameOf(L"Old");
        // The typing is queued ahead of the closing action; the other way round, the prompt would
        // be gone before the text arrived.
        PostTyping(L"Jazz Club1");
        c.finish(*this);
        EXPECT_EQ(ShowNameMsgWnd(owner, name), c.code) << c.how;
        EXPECT_EQ(NameInBuffer(name), c.stored) << c.how;
    }
}

TEST_F(NamePromptTest, AKeyThatReachesTheWindowGivesTheFocusBackToTheField) {
    bool refocused = false;
    PostStep([] {
        toolkit::WindowImplBase* prompt = WindowTitled(L"namemsgwnd");
        // The focus is taken away first, as otherwise the key would go to the field and not to the
        // window.
        prompt->GetPaintManager().SetFocus(nullptr);
        toolkit::HeadlessBackend::KeyDown(prompt->GetHWND(), 'A');
    });
    // Looks in a later step, once the key has been handled.
    PostStep([&] { refocused = ControlOf(*WindowTitled(L"namemsgwnd"), L"name_edt")->IsFocused(); });
    PostClick(L"namemsgwnd", L"closebtn");
    Name name{};
    EXPECT_EQ(ShowNameMsgWnd(owner, name), 0);
    EXPECT_TRUE(refocused);
}

// A scripted name goes through the same cut: "Very long name" becomes "Very lo", seven characters
// with the space.
TEST_F(NamePromptTest, ScriptedNameIsStoredAsTheWindowStoresIt) {
    std::wstring opened;
    SetPromptScript([&](const PromptCall& call) {
        opened = call.name;
        return PromptAnswer{1, L"Very long name"};
    });
    Name name = NameOf(L"POS3");
    EXPECT_EQ(ShowNameMsgWnd(owner, name), 1);
    EXPECT_EQ(opened, L"POS3");
    EXPECT_EQ(NameInBuffer(name), L"Very lo");

    // A code of 0 makes the supplied name irrelevant, and the buffer keeps what the first answer
    // stored.
    SetPromptScript([](const PromptCall&) { return PromptAnswer{0, L"ignored"}; });
    EXPECT_EQ(ShowNameMsgWnd(owner, name), 0);
    EXPECT_EQ(NameInBuffer(name), L"Very lo");
}

}  // namespace
