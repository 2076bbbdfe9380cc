/*
 * Translates each input event into window messages and sends them at once. The only state is
 * held_, the buttons now down, which presses and releases update and mouse messages report
 * together with the modifiers.
 */
#include "toolkit/InputDelivery.h"

#include "platform/MessageQueue.h"
#include "toolkit/WindowConstants.h"

namespace toolkit {
namespace {

// 0 stands for a button without messages here, such as the middle one; Deliver then drops its
// press or release.
WPARAM ButtonBit(MouseButton button) {
    switch (button) {
        case MouseButton::Left:
            return MK_LBUTTON;
        case MouseButton::Right:
            return MK_RBUTTON;
        default:
            return 0;
    }
}

}  // namespace

// Mapped bit by bit: 5, which is kModShift and kModAlt, gives MK_SHIFT | MK_ALT.
WPARAM ModifierBits(std::uint32_t modifiers) {
    return (modifiers & kModShift ? MK_SHIFT : 0) | (modifiers & kModControl ? MK_CONTROL : 0) |
           (modifiers & kModAlt ? MK_ALT : 0);
}

void InputDelivery::Deliver(const Target& target, const InputEvent& in) {
    const HWND hwnd = target.hwnd;
    const LPARAM point = MakePointLParam(in.point.x, in.point.y);
    const WPARAM modifiers = ModifierBits(in.modifiers);
    const WPARAM button = ButtonBit(in.button);
    const bool left = in.button == MouseButton::Left;
    switch (in.kind) {
        case InputKind::MouseMove:
            platform::SendMessage(hwnd, WM_MOUSEMOVE, held_ | modifiers, point);
            return;
        case InputKind::MouseDown:
        case InputKind::DoubleClick: {
            if (!button) return;
            // Updated before sending, so a press reports its own button as down and a release does
            // not. With left held, a right click sends both bits on the press and only MK_LBUTTON
            // on the release.
            held_ |= button;
            // A target that does not want double clicks gets a second plain press, and so does the
            // right button for any target.
            const bool doubled = in.kind == InputKind::DoubleClick && target.doubleClicks;
            const UINT message = !left ? WM_RBUTTONDOWN : doubled ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
            platform::SendMessage(hwnd, message, held_ | modifiers, point);
            return;
        }
        case InputKind::MouseUp:
            if (!button) return;
            held_ &= ~button;
            platform::SendMessage(hwnd, left ? WM_LBUTTONUP : WM_RBUTTONUP, held_ | modifiers, point);
            return;
        case InputKind::MouseWheel:
            platform::SendMessage(hwnd, WM_MOUSEWHEEL, MakeWheelWParam(in.wheelLines * WHEEL_DELTA, held_ | modifiers),
                                  point);
            return;
        case InputKind::MouseLeave:
            if (!target.holdsCapture) platform::SendMessage(hwnd, WM_MOUSELEAVE);
            return;
        case InputKind::KeyDown:
        case InputKind::KeyUp:
            // Keys without a virtual-key code are dropped. A repeat arrives as another WM_KEYDOWN
            // with nothing to mark it.
            if (in.key)
                platform::SendMessage(hwnd, in.kind == InputKind::KeyDown ? WM_KEYDOWN : WM_KEYUP, in.key,
                                      static_cast<LPARAM>(modifiers));
            return;
        case InputKind::Text:
            for (const wchar_t c : in.text) platform::SendMessage(hwnd, WM_CHAR, static_cast<WPARAM>(c));
            return;
        case InputKind::Composition:
            // The pointer is into the event's own text, so it is good only while the event lives.
            // Empty text is sent too, since it tells the window that composition ended.
            platform::SendMessage(hwnd, WM_IME_COMPOSITION, 0, reinterpret_cast<LPARAM>(in.text.c_str()));
            return;
    }
}

}  // namespace toolkit
