// The monitor list a window builds when its layout loads, to choose its DPI from the widest screen.
#pragma once

#include <vector>

#include "platform/WinTypes.h"
#include "toolkit/Geometry.h"

class CScreenInfo {
public:
    // Starts with an empty list and enumerates the monitors.
    CScreenInfo();

    void Enumerate();

    toolkit::Rect GetMainScreen() const { return m_MainScreen; }
    toolkit::Rect GetVirtualScreen() const { return m_VirtualScreen; }
    // (-1, -1, -1, -1) when index, taken as unsigned, exceeds the monitors besides the primary;
    // that monitor (index - 1) for 1 <= index < the monitor count; else the primary screen.
    toolkit::Rect GetScreen(int index) const;
    // The widest screen; on equal widths the primary, then the monitor more to the left.
    toolkit::Rect GetWidestScreen() const;
    // Moves the window to the screen's top-left corner plus x, y, keeping its size, and shows it.
    void MoveWindowTo(HWND window, int index, int x, int y) const;

    int GetMonitorCount() const { return m_MonitorCount; }
    const std::vector<toolkit::Rect>& GetMonitors() const { return m_Monitors; }

private:
    friend bool MonitorEnumProc(int monitor, void* dc, const toolkit::Rect* rect, CScreenInfo* info);

    int m_MonitorCount = 0;
    toolkit::Rect m_MainScreen;
    toolkit::Rect m_VirtualScreen;
    std::vector<toolkit::Rect> m_Monitors;  // every monitor but the primary, by left edge, then top edge
};

// Called for each monitor: keeps its rectangle unless it is the primary's (top-left corner at 0,0).
// Returns true so that the enumeration goes on.
bool MonitorEnumProc(int monitor, void* dc, const toolkit::Rect* rect, CScreenInfo* info);

// a before b: a more to the left, or as far left and higher up.
bool CompareMonitorRect(const toolkit::Rect& a, const toolkit::Rect& b);
