// Input in the toolkit's terms becomes the window messages a backend sends (the SDL backend and the
// headless one share this path).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/CWindowWnd.h"

namespace {

using namespace toolkit;

// The defaulted comparison covers all four fields, so whole vectors of messages can be compared
// with one EXPECT_EQ.
struct Message {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::wstring text;  // WM_IME_COMPOSITION: what lParam pointed to during the call
    friend bool operator==(const Message&, const Message&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Message. The text is not printed: two compositions that differ in nothing else look alike in a
// failure report.
void PrintTo(const Message& m, std::ostream* os) {
    *os << "{0x" << std::hex << m.message << ", 0x" << m.wParam << ", 0x" << m.lParam << std::dec << "}";
}

class RecordingWindow : public CWindowWnd {
public:
    // The flag ends up in the native class style, so it has to be known before Create.
    explicit RecordingWindow(bool doubleClicks) : doubleClicks_(doubleClicks) {}
    std::vector<Message> received;

protected:
    std::wstring GetNativeClassName() const override { return L"Recording"; }
    UINT GetNativeClassStyle() const override { return doubleClicks_ ? CS_DBLCLKS : 0; }
    LRESULT HandleWindowMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override {
        // Messages numbered below WM_KEYDOWN, such as those for creating, sizing and painting, are
        // left out of the record. Timers and system commands have higher numbers than that and so
        // are excluded by name.
        if (uMsg >= WM_KEYDOWN && uMsg != WM_TIMER && uMsg != WM_SYSCOMMAND) {
            Message m{uMsg, wParam, lParam, {}};
            if (uMsg == WM_IME_COMPOSITION) {
                // The pointer is good during the call, so the characters are copied here. The
                // address itself is replaced by 0, since no expected message could name it.
                m.text = reinterpret_cast<const wchar_t*>(lParam);
                m.lParam = 0;
            }
            received.push_back(m);
        }
        // Recording comes first and swallows nothing: the base class still handles each message as
        // it would without the record.
        return CWindowWnd::HandleWindowMessage(uMsg, wParam, lParam);
    }

private:
    bool doubleClicks_;
};

// Each mouse event lies at (12, 34), the point that the expected messages pack into their lParam.
InputEvent Mouse(InputKind kind, MouseButton button = MouseButton::None, std::uint32_t modifiers = 0) {
    InputEvent in;
    in.kind = kind;
    in.point = {12, 34};
    in.button = button;
    in.modifiers = modifiers;
    return in;
}

// Negative lines turn the wheel towards the user: -2 is expected as a delta of -2 * WHEEL_DELTA in
// the message.
InputEvent Wheel(int lines, std::uint32_t modifiers) {
    InputEvent in = Mouse(InputKind::MouseWheel, MouseButton::None, modifiers);
    in.wheelLines = lines;
    return in;
}

InputEvent Key(InputKind kind, std::uint32_t key, std::uint32_t modifiers = 0) {
    InputEvent in;
    in.kind = kind;
    in.key = key;
    in.modifiers = modifiers;
    return in;
}

InputEvent Text(InputKind kind, std::wstring text) {
    InputEvent in;
    in.kind = kind;
    in.text = std::move(text);
    return in;
}

class InputDeliveryTest : public toolkit_test::ToolkitTest {};

// The events of one case go to one window in order, so earlier ones shape later messages. In the
// drag the move names no button, yet MK_LBUTTON is expected because the press before it has not
// been released; the move after the release carries 0.
TEST_F(InputDeliveryTest, EventsBecomeTheWindowMessagesOfTheBackendContract) {
    constexpr LPARAM at = MakePointLParam(12, 34);
    constexpr MouseButton L = MouseButton::Left, R = MouseButton::Right;
    struct Case {
        const char* what;
        bool doubleClicks;
        bool captured;
        std::vector<InputEvent> events;
        std::vector<Message> messages;
    };
    // A release carries 0 because its button no longer counts as held. A doubled right button
    // arrives as a second plain press even when the class has CS_DBLCLKS, unlike the left one. An
    // empty composition is still delivered, and that is how a window learns that composing has
    // ended.
    const Case cases[] = {
        {"a click",
         false,
         false,
         {Mouse(InputKind::MouseDown, L), Mouse(InputKind::MouseUp, L)},
         {{WM_LBUTTONDOWN, MK_LBUTTON, at, {}}, {WM_LBUTTONUP, 0, at, {}}}},
        {"a drag carries the held button",
         false,
         false,
         {Mouse(InputKind::MouseDown, L), Mouse(InputKind::MouseMove, MouseButton::None, kModShift),
          Mouse(InputKind::MouseUp, L), Mouse(InputKind::MouseMove)},
         {{WM_LBUTTONDOWN, MK_LBUTTON, at, {}},
          {WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, at, {}},
          {WM_LBUTTONUP, 0, at, {}},
          {WM_MOUSEMOVE, 0, at, {}}}},
        {"a double click for a class that wants them",
         true,
         false,
         {Mouse(InputKind::DoubleClick, L), Mouse(InputKind::MouseUp, L)},
         {{WM_LBUTTONDBLCLK, MK_LBUTTON, at, {}}, {WM_LBUTTONUP, 0, at, {}}}},
        {"a double click for one that does not",
         false,
         false,
         {Mouse(InputKind::DoubleClick, L), Mouse(InputKind::MouseUp, L)},
         {{WM_LBUTTONDOWN, MK_LBUTTON, at, {}}, {WM_LBUTTONUP, 0, at, {}}}},
        {"the right button, also doubled",
         true,
         false,
         {Mouse(InputKind::MouseDown, R), Mouse(InputKind::MouseUp, R), Mouse(InputKind::DoubleClick, R),
          Mouse(InputKind::MouseUp, R)},
         {{WM_RBUTTONDOWN, MK_RBUTTON, at, {}},
          {WM_RBUTTONUP, 0, at, {}},
          {WM_RBUTTONDOWN, MK_RBUTTON, at, {}},
          {WM_RBUTTONUP, 0, at, {}}}},
        {"the middle button is not used",
         false,
         false,
         {Mouse(InputKind::MouseDown, MouseButton::Middle), Mouse(InputKind::MouseUp, MouseButton::Middle)},
         {}},
        {"the wheel, two lines towards the user with control",
         false,
         false,
         {Wheel(-2, kModControl)},
         {{WM_MOUSEWHEEL, MakeWheelWParam(-2 * WHEEL_DELTA, MK_CONTROL), at, {}}}},
        {"keys with their modifiers; a key without a code is dropped",
         false,
         false,
         {Key(InputKind::KeyDown, 'A', kModControl | kModAlt), Key(InputKind::KeyUp, 'A'), Key(InputKind::KeyDown, 0)},
         {{WM_KEYDOWN, 'A', static_cast<LPARAM>(MK_CONTROL | MK_ALT), {}}, {WM_KEYUP, 'A', 0, {}}}},
        {"committed text, one character per message",
         false,
         false,
         {Text(InputKind::Text, L"汉a")},
         {{WM_CHAR, L'汉', 0, {}}, {WM_CHAR, L'a', 0, {}}}},
        {"composition, and its end",
         false,
         false,
         {Text(InputKind::Composition, L"hanzi"), Text(InputKind::Composition, L"")},
         {{WM_IME_COMPOSITION, 0, 0, L"hanzi"}, {WM_IME_COMPOSITION, 0, 0, L""}}},
        {"leaving", false, false, {Mouse(InputKind::MouseLeave)}, {{WM_MOUSELEAVE, 0, 0, {}}}},
        {"leaving while the window holds the capture is no news", false, true, {Mouse(InputKind::MouseLeave)}, {}},
    };
    for (const Case& c : cases) {
        // A new window for each case starts with an empty record and its own class style.
        RecordingWindow window(c.doubleClicks);
        ASSERT_TRUE(window.Create(HWND(), L"recording", WS_POPUP, 0, 0, 0, 100, 100));
        // The capture has to be in place before the events go in, as it decides whether MouseLeave
        // is reported.
        if (c.captured) backend.SetMouseCapture(window, true);
        for (const InputEvent& in : c.events) backend.Inject(window, in);
        // The full sequence is compared, so an extra message fails a case just as a missing one
        // does, and an empty list demands that nothing was delivered.
        EXPECT_EQ(window.received, c.messages) << c.what;
        // The capture is given up while the window still exists, before the end of the loop body
        // destroys it.
        backend.SetMouseCapture(window, false);
    }
}

}  // namespace
