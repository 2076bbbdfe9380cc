#include "ui/ModalDialog.h"

int ShowModalDialog(toolkit::WindowImplBase* dialog, HWND parent, std::wstring_view creationTitle,
                    const std::function<void()>& beforeRun) {
    if (!dialog) return 0;
    if (!dialog->Create(parent, creationTitle, toolkit::WS_POPUP | toolkit::WS_CLIPCHILDREN, toolkit::WS_EX_TOOLWINDOW))
        return 0;
    dialog->CenterWindow();
    if (beforeRun) {
        // The preparation may end the dialog; the run then has nothing to show.
        const HWND hwnd = dialog->GetHWND();
        beforeRun();
        if (!platform::IsWindow(hwnd)) return 0;
    }
    return static_cast<int>(dialog->ShowModal());
}
