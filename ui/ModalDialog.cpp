#include "ui/ModalDialog.h"

int ShowModalDialog(toolkit::WindowImplBase* dialog, HWND parent, std::wstring_view creationTitle) {
    if (!dialog) return 0;
    if (!dialog->Create(parent, creationTitle, toolkit::WS_POPUP | toolkit::WS_CLIPCHILDREN, toolkit::WS_EX_TOOLWINDOW))
        return 0;
    dialog->CenterWindow();
    return static_cast<int>(dialog->ShowModal());
}
