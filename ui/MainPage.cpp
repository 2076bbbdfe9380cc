/*
 * Log-only handlers, which the map from GetNotifyMap ties to click, selection and item click
 * notifications.
 */
#include "ui/MainPage.h"

#include "devicelink/Log.h"
#include "ui/NotifyMaps.h"

void CMainPage::SetPaintMagager(toolkit::CPaintManagerUI* pm) {
    // Borrowed: CMainWnd passes the address of its own m_pm.
    m_pPaintManager = pm;
    LogPrintW(L"SetPaintMagager\n");
}

const toolkit::NotifyMap* CMainPage::GetNotifyMap() const { return &MainPageNotifyMap<CMainPage>::map; }

void CMainPage::OnClick(toolkit::TNotifyUI&) { LogPrintW(L"OnClick\n"); }

void CMainPage::OnSelectChanged(toolkit::TNotifyUI&) { LogPrintW(L"OnSelectChanged\n"); }

void CMainPage::OnItemClick(toolkit::TNotifyUI&) { LogPrintW(L"OnItemClick\n"); }
