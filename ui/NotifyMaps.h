// The notification maps of the program's window classes. Each is constant data, there before the
// first window exists; a window class returns its map from GetNotifyMap. A map is walked first and
// then its base's (the toolkit's, with the default click handling); the first matching entry runs.
#pragma once

#include "toolkit/CNotifyPump.h"
#include "toolkit/NotifyTypes.h"
#include "toolkit/WindowImplBase.h"

// {"click", any control, Wnd::OnClick}: every dialog, prompt and busy window.
template <class Wnd>
struct ClickNotifyMap {
    static constexpr toolkit::NotifyMapEntry entries[] = {
        {toolkit::notify::kClick, L"", &toolkit::NotifyThunk<Wnd, &Wnd::OnClick>},
    };
    static constexpr toolkit::NotifyMap map{&toolkit::WindowImplBase::kBaseNotifyMap, entries};
};

// The link selection window: clicks, and {"selectchanged", any control, Wnd::OnSelectChanged}.
template <class Wnd>
struct ClickAndSelectNotifyMap {
    static constexpr toolkit::NotifyMapEntry entries[] = {
        {toolkit::notify::kClick, L"", &toolkit::NotifyThunk<Wnd, &Wnd::OnClick>},
        {toolkit::notify::kSelectChanged, L"", &toolkit::NotifyThunk<Wnd, &Wnd::OnSelectChanged>},
    };
    static constexpr toolkit::NotifyMap map{&toolkit::WindowImplBase::kBaseNotifyMap, entries};
};

// The main window's virtual window "mainpage": clicks, selections and item clicks, with no base.
template <class Page>
struct MainPageNotifyMap {
    static constexpr toolkit::NotifyMapEntry entries[] = {
        {toolkit::notify::kClick, L"", &toolkit::NotifyThunk<Page, &Page::OnClick>},
        {toolkit::notify::kSelectChanged, L"", &toolkit::NotifyThunk<Page, &Page::OnSelectChanged>},
        {toolkit::notify::kItemClick, L"", &toolkit::NotifyThunk<Page, &Page::OnItemClick>},
    };
    static constexpr toolkit::NotifyMap map{nullptr, entries};
};

// The main window has no entries of its own: the toolkit's map (default click handling) serves.
