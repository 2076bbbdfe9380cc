/*
 * Takes a snapshot of the monitor layout at construction and answers queries from it. Enumerate
 * stores the primary screen, the bounds of all monitors and a sorted list of the others. GetScreen
 * joins these into one numbering, 0 for the primary and 1 upwards for the list, on which
 * GetWidestScreen and MoveWindowTo rely.
 */
#include "ui/ScreenInfo.h"

#include <algorithm>
#include <climits>

#include "devicelink/Log.h"
#include "toolkit/CWindowWnd.h"
#include "toolkit/Monitors.h"

CScreenInfo::CScreenInfo() { Enumerate(); }

void CScreenInfo::Enumerate() {
    const std::vector<toolkit::DisplayInfo> displays = toolkit::GetMonitors();
    const toolkit::Rect primary = toolkit::PrimaryMonitor().bounds;
    m_MainScreen = {0, 0, primary.Width(), primary.Height()};
    LogPrintW(L"m_MainScreen (%d,%d,%d,%d)\n", m_MainScreen.left, m_MainScreen.top, m_MainScreen.right,
              m_MainScreen.bottom);

    // Inverted extremes, so the first display replaces all four; with no display they would
    // remain, hence the empty rectangle below.
    toolkit::Rect all{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const toolkit::DisplayInfo& display : displays) {
        all.left = std::min(all.left, display.bounds.left);
        all.top = std::min(all.top, display.bounds.top);
        all.right = std::max(all.right, display.bounds.right);
        all.bottom = std::max(all.bottom, display.bounds.bottom);
    }
    m_VirtualScreen = displays.empty() ? toolkit::Rect{} : all;
    LogPrintW(L"m_VirtualScreen (%d,%d,%d,%d)\n", m_VirtualScreen.left, m_VirtualScreen.top, m_VirtualScreen.right,
              m_VirtualScreen.bottom);

    m_MonitorCount = static_cast<int>(displays.size());
    m_Monitors.clear();
    for (std::size_t i = 0; i < displays.size(); ++i)
        if (!MonitorEnumProc(static_cast<int>(i), nullptr, &displays[i].bounds, this)) break;
    std::sort(m_Monitors.begin(), m_Monitors.end(), CompareMonitorRect);
}

bool MonitorEnumProc(int, void*, const toolkit::Rect* rect, CScreenInfo* info) {
    // The monitor at the origin is left out because index 0 already stands for it through
    // m_MainScreen.
    if (rect && info && !(rect->left == 0 && rect->top == 0)) info->m_Monitors.push_back(*rect);
    return true;
}

bool CompareMonitorRect(const toolkit::Rect& a, const toolkit::Rect& b) {
    // Left to right, then top to bottom; equal rectangles compare false, as std::sort requires.
    return a.left < b.left || (a.left == b.left && a.top < b.top);
}

toolkit::Rect CScreenInfo::GetScreen(int index) const {
    // The cast makes a negative index huge, so it too gets the -1 rectangle.
    if (static_cast<unsigned>(index) > m_Monitors.size()) return {-1, -1, -1, -1};
    if (index >= 1 && index < m_MonitorCount) return m_Monitors[static_cast<std::size_t>(index - 1)];
    return m_MainScreen;
}

toolkit::Rect CScreenInfo::GetWidestScreen() const {
    toolkit::Rect widest = m_MainScreen;
    for (int index = 0; index < m_MonitorCount; ++index) {
        const toolkit::Rect screen = GetScreen(index);
        // Strictly wider, so on a tie the primary wins.
        if (screen.Width() > widest.Width()) widest = screen;
    }
    return widest;
}

void CScreenInfo::MoveWindowTo(HWND window, int index, int x, int y) const {
    const toolkit::Rect screen = GetScreen(index);
    const toolkit::Rect current = toolkit::GetWindowRect(window);
    // x and y count from the screen's corner: 100 on a screen starting at 1920 gives 2020.
    const int left = screen.left + x;
    const int top = screen.top + y;
    toolkit::MoveWindow(window, {left, top, left + current.Width(), top + current.Height()});
    toolkit::ShowWindow(window, toolkit::SW_SHOW);
}
