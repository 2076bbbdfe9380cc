// A top-level window of this program: its handle in the platform registry, its native window through
// the window backend, its state (position, visibility, enabled, title, style), its messages, and the
// modal run. UI thread only.
//
// Life: Create registers the handle, makes the native window and sends WM_CREATE; DestroyWindow sends
// WM_DESTROY, removes the native window and the handle, and then calls OnWindowDestroyed, where a
// window may delete its own object. Nothing touches the object after that call. Deleting the object
// while its window lives destroys the window without calling back.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "platform/MessageQueue.h"
#include "platform/WinTypes.h"
#include "toolkit/Geometry.h"
#include "toolkit/Image.h"
#include "toolkit/LifeToken.h"
#include "toolkit/WindowBackend.h"
#include "toolkit/WindowConstants.h"
#include "toolkit/WindowList.h"

namespace toolkit {

class CWindowWnd : public platform::MessageHandler {
public:
    CWindowWnd();
    virtual ~CWindowWnd();
    CWindowWnd(const CWindowWnd&) = delete;
    CWindowWnd& operator=(const CWindowWnd&) = delete;

    // The window object behind a handle of this program, or nullptr.
    static CWindowWnd* FromHandle(HWND hwnd);

    HWND GetHWND() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }
    HWND GetOwner() const { return m_hOwner; }

    // WS_POPUP makes a popup tool window owned by parent, anything else an overlapped window.
    // CW_USEDEFAULT for x places the window in the work area of its owner's monitor (or the primary);
    // for cx it leaves the size to the window (a layout window takes its layout's size). Returns the
    // empty handle when the window could not be made; its final message has run by then.
    HWND Create(HWND parent, std::wstring_view title, DWORD style, DWORD exStyle, int x = CW_USEDEFAULT,
                int y = CW_USEDEFAULT, int cx = CW_USEDEFAULT, int cy = CW_USEDEFAULT);

    void DestroyWindow();

    // Shows (and with takeFocus activates) or hides the window.
    void ShowWindow(bool show = true, bool takeFocus = true);
    // SW_HIDE, SW_SHOW, SW_SHOWNORMAL, SW_RESTORE, SW_SHOWMINIMIZED, SW_MINIMIZE, SW_SHOWMAXIMIZED.
    void ShowWindow(int command);
    bool IsWindowVisible() const { return m_state != NativeShowState::Hidden; }
    bool IsIconic() const { return m_state == NativeShowState::Minimised; }
    bool IsZoomed() const { return m_state == NativeShowState::Maximised; }

    // Shows the window, disables its owner and dispatches everything until this window is gone;
    // then enables the owner again (when no other modal run still holds it) and gives it the focus.
    // Returns the close code; 0 when a quit request ended the run (the window is closed then, and the
    // quit goes on to the enclosing loop, or to the next loop to start when there is none).
    UINT ShowModal();
    // The first close fixes the code; the window closes when the posted WM_CLOSE arrives.
    void Close(UINT code = 1);

    // Over the owner, or in the work area of the window's monitor without an owner; kept inside the
    // work area either way.
    void CenterWindow();
    Rect GetWindowRect() const { return m_rcWindow; }
    void SetWindowRect(const Rect& rect);
    void ResizeClient(int cx, int cy);

    void EnableWindow(bool enable = true);
    bool IsWindowEnabled() const { return m_bEnabled; }

    const std::wstring& GetWindowText() const { return m_sTitle; }
    void SetWindowText(std::wstring_view title);

    DWORD GetStyle() const { return m_dwStyle; }
    void SetStyle(DWORD style);
    DWORD GetExStyle() const { return m_dwExStyle; }

    bool SetTimer(UINT_PTR id, UINT elapseMs);
    bool KillTimer(UINT_PTR id);

    LRESULT SendMessage(UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0);
    bool PostMessage(UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0);

    // Whether a press at point (window pixels) drags the window by its caption.
    virtual bool IsCaptionDragPoint(Point point) const;

    // Painting, asked for by the window backend: first PrepareToPaint (a window lays out what
    // changed, which may invalidate more), then Paint with the parts of target, the window's pixels,
    // that need painting again. The base paints nothing.
    virtual void PrepareToPaint() {}
    virtual void Paint(Image& target, std::span<const Rect> dirty);

    LifeToken::Watch ObserveWindow() const { return m_life.Observe(); }

protected:
    virtual std::wstring GetNativeClassName() const = 0;
    virtual UINT GetNativeClassStyle() const { return 0; }

    // Runs before the message entry; true (with result) stops the message.
    virtual bool PreTranslate(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The message entry. The base gives the default handling: WM_CLOSE destroys the window,
    // WM_SYSCOMMAND closes (SC_CLOSE, with code 0), minimises, maximises or restores, WM_GETMINMAXINFO
    // offers the work area of the window's monitor.
    virtual LRESULT HandleWindowMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);
    // After the native window is gone; the object may delete itself here.
    virtual void OnWindowDestroyed(HWND hwnd);

    // For destructors: removes the window without messages or callbacks.
    void DetachNativeWindow();
    // Created without a size: the window takes one itself (a layout window, its layout's).
    bool HasDefaultSize() const { return m_bDefaultSize; }

private:
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) final;
    void ApplyRect(const Rect& rect);
    void Maximise();

    struct ModalRun {
        UINT code = 0;
    };

    HWND m_hWnd;
    HWND m_hOwner;
    std::wstring m_sTitle;
    DWORD m_dwStyle = 0;
    DWORD m_dwExStyle = 0;
    Rect m_rcWindow;
    Rect m_rcRestore;
    NativeShowState m_state = NativeShowState::Hidden;
    bool m_bEnabled = true;
    bool m_bDefaultSize = false;
    bool m_bDestroying = false;
    std::optional<UINT> m_closeCode;
    ModalRun* m_pModal = nullptr;
    LifeToken m_life;
};

}  // namespace toolkit
