// The modal busy window shown over its owner while a long operation runs on a worker thread. The
// owner opens it on MSG_SHOW_LOADING and closes it on MSG_HIDE_LOADING (LoadingWndRef below); its
// own "closebtn" and "cancel_btn" close it with 0, "confirm_btn" with 1, so that an operation whose
// end never comes does not leave it up for good.
#pragma once

#include <optional>

#include "toolkit/LifeToken.h"
#include "ui/dialogs/PromptWindow.h"

class CLoadingWnd : public PromptWindow {
public:
    CLoadingWnd() : PromptWindow(WindowKind::Loading) {}

    void OnClick(toolkit::TNotifyUI& msg) override;
    const toolkit::NotifyMap* GetNotifyMap() const override;
};

// Creates the busy window's native window over parent, centres it and runs it; returns when it has
// been closed (1 by its owner or "confirm_btn", 0 by "cancel_btn" or "closebtn").
int ShowLoadingWnd(HWND parent, CLoadingWnd* loading);

// An owner's busy-window reference: empty, or the busy window it opened last while that is open.
// UI thread only.
class LoadingWndRef {
public:
    LoadingWndRef() = default;
    LoadingWndRef(const LoadingWndRef&) = delete;
    LoadingWndRef& operator=(const LoadingWndRef&) = delete;

    // MSG_SHOW_LOADING: closes a busy window that is still open (code 1), opens a new one over owner
    // and returns when that one has been closed, by whatever means; the reference no longer names it
    // then. Messages go on being dispatched meanwhile, this owner's too.
    void Show(HWND owner);
    // MSG_HIDE_LOADING: closes the open busy window (code 1); nothing when there is none.
    void Hide();
    // The open busy window, or nullptr.
    CLoadingWnd* Get() const;

private:
    CLoadingWnd* m_pWnd = nullptr;
    std::optional<toolkit::LifeToken::Watch> m_alive;
    unsigned m_generation = 0;  // which Show the reference belongs to
};
