/*
 * Keeps a process-wide table of the live windows, the handle with the focus and the owners held
 * disabled, and serves calls by handle by finding the window object and forwarding to it. A handle
 * that is not in the table gives false, an empty value or no action. Focus moves by the program go
 * through SetActiveWindow, which updates the table before it tells the backend and the two
 * windows, so their handlers see the new state. HoldOwner and ReleaseOwner must be called in
 * pairs.
 */
#include "toolkit/WindowList.h"

#include <algorithm>
#include <cwctype>
#include <map>

#include "platform/MessageQueue.h"
#include "toolkit/CWindowWnd.h"
#include "toolkit/WindowBackend.h"

namespace toolkit {
namespace {

struct WindowTable {
    // The count of open holds on an owner and its enabled state before the first. It is stored by
    // handle value, so it can outlast the owner's window.
    struct OwnerHold {
        int runs = 0;
        bool wasEnabled = true;
    };
    std::vector<CWindowWnd*> windows;  // in creation order
    HWND active;
    std::map<std::uintptr_t, OwnerHold> holds;
};

WindowTable& Table() {
    static WindowTable table;
    return table;
}

bool TitleEquals(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i]))) return false;
    return true;
}

}  // namespace

namespace window_list {

void Add(CWindowWnd* window) { Table().windows.push_back(window); }

void Remove(CWindowWnd* window) {
    WindowTable& table = Table();
    std::erase(table.windows, window);
    // Compares with the window's own handle, so Remove has to run before that handle is cleared.
    if (table.active == window->GetHWND()) table.active = HWND();
}

CWindowWnd* Find(HWND hwnd) {
    // Without this check an empty handle would match a listed window that has no handle yet.
    if (!hwnd) return nullptr;
    for (CWindowWnd* window : Table().windows)
        if (window->GetHWND() == hwnd) return window;
    return nullptr;
}

// Returns a copy, so the caller can destroy the windows while walking the list. An empty owner
// yields the windows that have none.
std::vector<HWND> OwnedBy(HWND owner) {
    std::vector<HWND> owned;
    for (const CWindowWnd* window : Table().windows)
        if (window->GetOwner() == owner) owned.push_back(window->GetHWND());
    return owned;
}

HWND Active() { return Table().active; }

// A loss counts while that window is still the active one: if B has gained the focus, a late loss
// from A must not clear B.
void NoteFocus(HWND hwnd, bool gained) {
    WindowTable& table = Table();
    if (gained)
        table.active = hwnd;
    else if (table.active == hwnd)
        table.active = HWND();
}

void HoldOwner(HWND owner) {
    CWindowWnd* window = Find(owner);
    if (!window) return;
    WindowTable::OwnerHold& hold = Table().holds[owner.value()];
    // The first hold alone reads the enabled state; a second would read the false set here. With
    // two holds runs goes to 2, the first release leaves 1 and does nothing, and the second
    // enables the owner.
    if (hold.runs++ == 0) {
        hold.wasEnabled = window->IsWindowEnabled();
        window->EnableWindow(false);
    }
}

void ReleaseOwner(HWND owner) {
    auto& holds = Table().holds;
    const auto it = holds.find(owner.value());
    if (it == holds.end() || --it->second.runs > 0) return;
    const bool wasEnabled = it->second.wasEnabled;
    // The entry goes before the window is called, so a new hold begun from its handlers starts a
    // fresh count.
    holds.erase(it);
    CWindowWnd* window = Find(owner);
    if (!window || !wasEnabled) return;
    window->EnableWindow(true);
    // Comes after EnableWindow because SetActiveWindow refuses a disabled window.
    SetActiveWindow(owner);
}

}  // namespace window_list

HWND FindWindowByTitle(std::wstring_view title) {
    for (const CWindowWnd* window : Table().windows)
        if (TitleEquals(window->GetWindowText(), title)) return window->GetHWND();
    return HWND();
}

bool EndDialog(HWND hwnd, int code) {
    CWindowWnd* window = window_list::Find(hwnd);
    if (!window) return false;
    window->Close(static_cast<UINT>(code));
    return true;
}

bool ShowWindow(HWND hwnd, int command) {
    CWindowWnd* window = window_list::Find(hwnd);
    if (!window) return false;
    window->ShowWindow(command);
    return true;
}

bool EnableWindow(HWND hwnd, bool enable) {
    CWindowWnd* window = window_list::Find(hwnd);
    if (!window) return false;
    window->EnableWindow(enable);
    return true;
}

bool IsWindowEnabled(HWND hwnd) {
    const CWindowWnd* window = window_list::Find(hwnd);
    return window && window->IsWindowEnabled();
}

Rect GetWindowRect(HWND hwnd) {
    const CWindowWnd* window = window_list::Find(hwnd);
    return window ? window->GetWindowRect() : Rect{};
}

bool MoveWindow(HWND hwnd, const Rect& rect) {
    CWindowWnd* window = window_list::Find(hwnd);
    if (!window) return false;
    window->SetWindowRect(rect);
    return true;
}

HWND GetActiveWindow() { return window_list::Active(); }

bool SetActiveWindow(HWND hwnd) {
    WindowTable& table = Table();
    const HWND old = table.active;
    if (old == hwnd) return true;
    const CWindowWnd* window = window_list::Find(hwnd);
    // An empty handle is accepted and takes the focus away from all windows here.
    if (hwnd && (!window || !window->IsWindowEnabled())) return false;
    // Set before the backend call, so a native focus event that follows finds the window already
    // active.
    table.active = hwnd;
    if (hwnd) GetWindowBackend().SetNativeFocus(hwnd);
    if (old && platform::IsWindow(old)) platform::SendMessage(old, WM_KILLFOCUS, hwnd.value());
    // The WM_KILLFOCUS handler may have moved the focus again or destroyed the new window, so both
    // are checked before WM_SETFOCUS.
    if (hwnd && table.active == hwnd && platform::IsWindow(hwnd)) platform::SendMessage(hwnd, WM_SETFOCUS, old.value());
    return true;
}

bool IsCaptionDragPoint(HWND hwnd, Point point) {
    const CWindowWnd* window = window_list::Find(hwnd);
    return window && window->IsCaptionDragPoint(point);
}

void PrepareWindowPaint(HWND hwnd) {
    if (CWindowWnd* window = window_list::Find(hwnd)) window->PrepareToPaint();
}

void PaintWindow(HWND hwnd, Image& target, std::span<const Rect> dirty) {
    if (CWindowWnd* window = window_list::Find(hwnd)) window->Paint(target, dirty);
}

}  // namespace toolkit
