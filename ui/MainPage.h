// The main window's virtual window "mainpage": it receives the notifications of controls that carry
// that name in the layout, and only writes the log.
#pragma once

#include "toolkit/CNotifyPump.h"
#include "toolkit/CPaintManagerUI.h"

class CMainPage : public toolkit::CNotifyPump {
public:
    void SetPaintMagager(toolkit::CPaintManagerUI* pm);
    const toolkit::NotifyMap* GetNotifyMap() const override;

    void OnClick(toolkit::TNotifyUI& msg);
    void OnSelectChanged(toolkit::TNotifyUI& msg);
    void OnItemClick(toolkit::TNotifyUI& msg);

private:
    toolkit::CPaintManagerUI* m_pPaintManager = nullptr;
};
