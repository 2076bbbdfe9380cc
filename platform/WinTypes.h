// The Win32-shaped types and message constants the application's code is written against.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

using UINT = std::uint32_t;
using DWORD = std::uint32_t;
using BYTE = std::uint8_t;
using WPARAM = std::uintptr_t;  // pointer-sized; (int)wParam gives back a signed 32-bit value
using LPARAM = std::intptr_t;   // pointer-sized and signed
using LRESULT = std::intptr_t;
using UINT_PTR = std::uintptr_t;

// A window handle: a value from the handle registry, never reused; the empty handle is 0.
class HWND {
public:
    constexpr HWND() = default;
    constexpr HWND(std::nullptr_t) {}
    constexpr explicit HWND(std::uintptr_t value) : value_(value) {}

    constexpr std::uintptr_t value() const { return value_; }
    constexpr explicit operator bool() const { return value_ != 0; }
    friend constexpr bool operator==(HWND, HWND) = default;

private:
    std::uintptr_t value_ = 0;
};

template <>
struct std::hash<HWND> {
    std::size_t operator()(HWND h) const noexcept { return std::hash<std::uintptr_t>{}(h.value()); }
};

// Message ids of the window system.
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_GETMINMAXINFO = 0x0024;
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
inline constexpr UINT WM_DEVICECHANGE = 0x0219;
inline constexpr UINT WM_DISPLAYCHANGE = 0x007E;
inline constexpr UINT WM_USER = 0x0400;

// WM_SYSCOMMAND codes.
inline constexpr WPARAM SC_MINIMIZE = 0xF020;
inline constexpr WPARAM SC_MAXIMIZE = 0xF030;
inline constexpr WPARAM SC_CLOSE = 0xF060;
inline constexpr WPARAM SC_RESTORE = 0xF120;

// WM_DEVICECHANGE events, and the device type of a device-interface notification.
inline constexpr WPARAM DBT_DEVNODES_CHANGED = 0x0007;
inline constexpr WPARAM DBT_DEVICEARRIVAL = 0x8000;
inline constexpr WPARAM DBT_DEVICEREMOVECOMPLETE = 0x8004;
inline constexpr DWORD DBT_DEVTYP_DEVICEINTERFACE = 0x00000005;

// A class of device interfaces.
struct GUID {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
    friend constexpr bool operator==(const GUID&, const GUID&) = default;
};

// {4D1E55B2-F16F-11CF-88CB-001111000030}: HID device interfaces.
inline constexpr GUID GUID_DEVINTERFACE_HID = {
    0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};

// Recipient kind of a device-notification registration: a window, which gets WM_DEVICECHANGE.
inline constexpr DWORD DEVICE_NOTIFY_WINDOW_HANDLE = 0x00000000;

// The head every device-change broadcast record starts with.
struct DEV_BROADCAST_HDR {
    DWORD dbch_size;
    DWORD dbch_devicetype;  // DBT_DEVTYP_DEVICEINTERFACE for the records below
    DWORD dbch_reserved;
};

// A device interface's arrival or removal (lParam of WM_DEVICECHANGE), and the filter of a registration
// (with an empty name). The record begins with its head, so a DEV_BROADCAST_HDR* read from lParam is
// converted to this type with static_cast once dbch_devicetype says so.
inline constexpr std::size_t DEVICE_INTERFACE_NAME_CAPACITY = 128;
struct DEV_BROADCAST_DEVICEINTERFACE : DEV_BROADCAST_HDR {
    GUID dbcc_classguid;
    wchar_t dbcc_name[DEVICE_INTERFACE_NAME_CAPACITY];  // the interface's path, zero-terminated
};
