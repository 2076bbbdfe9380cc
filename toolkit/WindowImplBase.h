// The base of every skinned window: a native window whose controls come from a layout in the skin
// archive, with notification maps, a key filter and a default click handling.
//
// Bring-up: Create sends WM_CREATE, which builds the layout named by GetLayoutId (asking
// CreateControl for tags the toolkit does not know), takes the layout's size when the window was
// created without one, and runs OnLayoutLoaded once; the caller then centres and shows the window.
//
// Messages, in order: the key filter (Escape is swallowed, Return passed on); the paint manager
// (input the controls take, control timers); the per-message handlers below; HandleOtherMessage; the
// default handling of CWindowWnd. A handler sets handled to stop a message where it is.
//
// Notifications: the paint manager calls Notify, which hands the notification to NotifyPump (the
// maps). The base map is {"click", any control, OnClick}: "closebtn" closes with 1, "minbtn"
// minimises, "maxbtn" maximises, "restorebtn" restores; the names are compared without case.
#pragma once

#include <optional>
#include <string>

#include "toolkit/CNotifyPump.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/CWindowWnd.h"
#include "toolkit/UIDefs.h"

namespace toolkit {

class WindowImplBase : public CWindowWnd,
                       public CNotifyPump,
                       public INotifyUI,
                       public IMessageFilterUI,
                       public IDialogBuilderCallback,
                       public IQueryControlText {
public:
    WindowImplBase();
    ~WindowImplBase() override;

    CPaintManagerUI& GetPaintManager() { return m_pm; }

    void Notify(TNotifyUI& msg) override;
    virtual void OnClick(TNotifyUI& msg);
    const NotifyMap* GetNotifyMap() const override;
    // The base class's map, for a derived map to link to; constant-initialised, so it is there before
    // any window.
    static const NotifyMap kBaseNotifyMap;

    CControlUI* CreateControl(std::wstring_view className) override;
    // A language key the current table lacks, in a text of this window's controls: asked before the
    // process-wide hook (language::SetTextQuery); no value leaves the key to the hook, and without
    // its answer the text shows as written.
    virtual std::optional<std::wstring> LookUpControlText(std::wstring_view key);
    std::optional<std::wstring> QueryControlText(std::wstring_view key) override { return LookUpControlText(key); }

    // The key filter.
    LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled) override;
    // True swallows the key: Escape is swallowed, Return passed on.
    virtual bool ResponseDefaultKeyEvent(WPARAM key);

    bool IsCaptionDragPoint(Point point) const override;
    void PrepareToPaint() override { m_pm.PrepareToPaint(); }
    void Paint(Image& target, std::span<const Rect> dirty) override { m_pm.Paint(target, dirty); }

protected:
    UINT GetNativeClassStyle() const override;
    // The layout's key in "xml\res.xml", an archive path, or a layout written inline ("<Window ...").
    virtual std::wstring GetLayoutId() const = 0;
    virtual void OnLayoutLoaded() {}

    LRESULT HandleWindowMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    virtual LRESULT HandleCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT HandleClose(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT HandleDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT HandleGetMinMaxInfo(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT HandleKillFocus(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT HandleKeyDown(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT HandleLButtonDown(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT HandleSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT HandleOtherMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled);
    // The base's clean-up after the native window is gone; a dialog that deletes itself calls it first.
    void OnWindowDestroyed(HWND hwnd) override;

    bool PreTranslate(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    CPaintManagerUI m_pm;
};

}  // namespace toolkit
