// Input from a native window, in the toolkit's own terms: what a window backend hands to the window
// model. Points are window pixels.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/Geometry.h"

namespace toolkit {

enum class InputKind {
    MouseDown,
    MouseUp,
    DoubleClick,  // the second press of a double click, in place of its MouseDown
    MouseMove,
    MouseWheel,
    MouseLeave,
    KeyDown,
    KeyUp,
    Text,         // committed text, e.g. a typed character or an input method's result
    Composition,  // the input method's text being composed (empty when composition ends)
};

enum class MouseButton { None, Left, Right, Middle };

inline constexpr std::uint32_t kModShift = 1;
inline constexpr std::uint32_t kModControl = 2;
inline constexpr std::uint32_t kModAlt = 4;

struct InputEvent {
    InputKind kind = InputKind::MouseMove;
    std::uint32_t windowId = 0;  // the backend's id of the native window
    Point point;                 // mouse events
    MouseButton button = MouseButton::None;
    int wheelLines = 0;     // positive: away from the user
    std::uint32_t key = 0;  // key events: a virtual-key code (VK_*), 0 for keys without one
    std::uint32_t modifiers = 0;
    bool repeat = false;        // a key held down
    std::wstring text;          // Text and Composition
    int compositionCursor = 0;  // Composition: caret position in text, in characters
};

// Virtual-key codes, with the window system's values.
inline constexpr std::uint32_t VK_BACK = 0x08;
inline constexpr std::uint32_t VK_TAB = 0x09;
inline constexpr std::uint32_t VK_RETURN = 0x0D;
inline constexpr std::uint32_t VK_SHIFT = 0x10;
inline constexpr std::uint32_t VK_CONTROL = 0x11;
inline constexpr std::uint32_t VK_MENU = 0x12;
inline constexpr std::uint32_t VK_ESCAPE = 0x1B;
inline constexpr std::uint32_t VK_SPACE = 0x20;
inline constexpr std::uint32_t VK_PRIOR = 0x21;
inline constexpr std::uint32_t VK_NEXT = 0x22;
inline constexpr std::uint32_t VK_END = 0x23;
inline constexpr std::uint32_t VK_HOME = 0x24;
inline constexpr std::uint32_t VK_LEFT = 0x25;
inline constexpr std::uint32_t VK_UP = 0x26;
inline constexpr std::uint32_t VK_RIGHT = 0x27;
inline constexpr std::uint32_t VK_DOWN = 0x28;
inline constexpr std::uint32_t VK_INSERT = 0x2D;
inline constexpr std::uint32_t VK_DELETE = 0x2E;
// '0' to '9' and 'A' to 'Z' are their own codes.
inline constexpr std::uint32_t VK_NUMPAD0 = 0x60;  // to VK_NUMPAD0 + 9
inline constexpr std::uint32_t VK_MULTIPLY = 0x6A;
inline constexpr std::uint32_t VK_ADD = 0x6B;
inline constexpr std::uint32_t VK_SUBTRACT = 0x6D;
inline constexpr std::uint32_t VK_DECIMAL = 0x6E;
inline constexpr std::uint32_t VK_DIVIDE = 0x6F;
inline constexpr std::uint32_t VK_F1 = 0x70;  // to VK_F1 + 11
inline constexpr std::uint32_t VK_OEM_MINUS = 0xBD;
inline constexpr std::uint32_t VK_OEM_PERIOD = 0xBE;

}  // namespace toolkit
