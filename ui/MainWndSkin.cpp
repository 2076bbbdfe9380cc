/*
 * Gives the layout's root control either a plain colour or a picture, clearing the other.
 */
#include "ui/MainWnd.h"

int CMainWnd::OnSkinChanged(SkinChangedParam param) {
    toolkit::CControlUI* root = m_pm.FindControl(L"root");
    if (!root) return 1;
    if (param.bColor) {
        root->SetBkColor(param.bkcolor);
        root->SetBkImage(L"");
    } else {
        root->SetBkColor(0);
        root->SetBkImage(param.bgimage);
    }
    return 1;
}
