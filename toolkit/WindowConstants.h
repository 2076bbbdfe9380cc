// Window styles, show commands, mouse and modifier bits and the toolkit's own message ids, with the window
// system's values, and the packing of points into message parameters.
#pragma once

#include <cstdint>

#include "platform/WinTypes.h"
#include "toolkit/Geometry.h"
#include "toolkit/InputEvent.h"

namespace toolkit {

// Window styles.
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
inline constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;

// Class style: double clicks are delivered as WM_LBUTTONDBLCLK.
inline constexpr UINT CS_DBLCLKS = 0x0008;

// Default position or size at creation.
inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// Show commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_RESTORE = 9;

// Dialog results.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// Message box types: one OK button is the only one.
inline constexpr UINT MB_OK = 0x0000;

// Messages the toolkit adds to the platform's.
inline constexpr UINT WM_CONTEXTMENU = 0x007B;
inline constexpr UINT WM_IME_COMPOSITION = 0x010F;
inline constexpr UINT WM_MOUSELEAVE = 0x02A3;
// A popup menu item was clicked: wParam points to a MenuCmd record owned by the message.
inline constexpr UINT WM_MENUCLICK = WM_USER + 3;

// Scroll codes of the wheel event: line up is the wheel turned away from the user.
inline constexpr WPARAM SB_LINEUP = 0;
inline constexpr WPARAM SB_LINEDOWN = 1;
inline constexpr int WHEEL_DELTA = 120;

// Button and modifier bits of mouse and key messages.
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_ALT = 0x0020;

// The limits a window may be given when it is maximised or sized (WM_GETMINMAXINFO, lParam points to it).
struct MINMAXINFO {
    Point ptReserved;
    Point ptMaxSize;
    Point ptMaxPosition;
    Point ptMinTrackSize;
    Point ptMaxTrackSize;
};

// Points travel as two signed 16-bit halves, x low, y high.
constexpr LPARAM MakePointLParam(int x, int y) {
    return static_cast<LPARAM>((static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16) |
                               static_cast<std::uint16_t>(x));
}
constexpr Point PointFromLParam(LPARAM lParam) {
    return {static_cast<std::int16_t>(lParam & 0xFFFF), static_cast<std::int16_t>((lParam >> 16) & 0xFFFF)};
}
constexpr WPARAM MakeWheelWParam(int delta, WPARAM keys) {
    return (static_cast<WPARAM>(static_cast<std::uint16_t>(delta)) << 16) | (keys & 0xFFFF);
}
constexpr int WheelDeltaFromWParam(WPARAM wParam) { return static_cast<std::int16_t>((wParam >> 16) & 0xFFFF); }

}  // namespace toolkit
