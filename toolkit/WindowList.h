// The windows of this program, by handle: the title search and what the program does to a window it
// knows only by its handle, and the registry behind them. UI thread only.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/WinTypes.h"
#include "toolkit/Geometry.h"
#include "toolkit/Image.h"

namespace toolkit {

class CWindowWnd;

// The first window (in creation order) whose title equals title, ignoring case; empty when none.
HWND FindWindowByTitle(std::wstring_view title);
// Ends a window as a dialog: closes it with the code.
bool EndDialog(HWND hwnd, int code);
bool ShowWindow(HWND hwnd, int command);
bool EnableWindow(HWND hwnd, bool enable);
bool IsWindowEnabled(HWND hwnd);
Rect GetWindowRect(HWND hwnd);
bool MoveWindow(HWND hwnd, const Rect& rect);
// The window that has the keyboard focus among ours, or empty.
HWND GetActiveWindow();
// Gives a window of ours the keyboard focus: WM_KILLFOCUS to the one that had it, then WM_SETFOCUS.
bool SetActiveWindow(HWND hwnd);
// For the backend's hit test: whether a press at point (window pixels) drags the window by its caption.
bool IsCaptionDragPoint(HWND hwnd, Point point);
// For the backend's painting (see CWindowWnd::PrepareToPaint and Paint); unknown handles are ignored.
void PrepareWindowPaint(HWND hwnd);
void PaintWindow(HWND hwnd, Image& target, std::span<const Rect> dirty);

// The registry, kept by CWindowWnd: live windows in creation order, the window with the focus, and
// the owners that modal runs hold disabled. An owner is enabled again only when the last run that
// holds it ends, and only if it was enabled when the first began.
namespace window_list {

void Add(CWindowWnd* window);
// Forgets the window, also as the one with the focus.
void Remove(CWindowWnd* window);
CWindowWnd* Find(HWND hwnd);
std::vector<HWND> OwnedBy(HWND owner);
HWND Active();
// A window was told it gained or lost the focus.
void NoteFocus(HWND hwnd, bool gained);
void HoldOwner(HWND owner);
void ReleaseOwner(HWND owner);

}  // namespace window_list
}  // namespace toolkit
