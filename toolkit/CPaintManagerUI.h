// One per window: the window's controls, how input reaches them, the keyboard focus, the mouse
// capture, control timers, notifications, fonts, default colours, option groups and the DPI scale.
// UI thread only.
//
// Notifications are synchronous: SendNotify returns after every notifier has handled the message,
// and a handler may call back into the control, move the focus, open a modal box or destroy
// controls. The manager keeps no control pointer across a notification without checking that the
// control is still alive.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/WinTypes.h"
#include "toolkit/CControlUI.h"
#include "toolkit/CDPI.h"
#include "toolkit/Font.h"
#include "toolkit/Image.h"
#include "toolkit/LifeToken.h"
#include "toolkit/TextRenderer.h"
#include "toolkit/ToolTip.h"
#include "toolkit/UIDefs.h"
#include "toolkit/WindowBackend.h"

namespace toolkit {

class CPaintManagerUI {
public:
    CPaintManagerUI();
    ~CPaintManagerUI();
    CPaintManagerUI(const CPaintManagerUI&) = delete;
    CPaintManagerUI& operator=(const CPaintManagerUI&) = delete;

    void Init(HWND hwnd);
    HWND GetPaintWindow() const { return m_hWndPaint; }

    // Takes ownership of the root (an earlier root is deleted) and lays it out on the next update.
    bool AttachDialog(CControlUI* root);
    CControlUI* GetRoot() const { return m_pRoot.get(); }
    // The first control of the tree with the name (tree order, hidden ones too), or nullptr. Names
    // are looked up in an index made on first use and remade after the tree or a name changed.
    CControlUI* FindControl(std::wstring_view name) const;

    // How windows bind their controls: the control named name when it is a T (or derives from
    // one), else nullptr. A missing name or a control of another kind is traced once and kept in
    // BindingProblems, so that a test can check that a layout binds cleanly.
    template <class T>
    T* FindControlAs(std::wstring_view name) {
        static_assert(std::is_base_of_v<CControlUI, T>, "FindControlAs binds controls");
        CControlUI* control = FindControl(name);
        if (T* typed = dynamic_cast<T*>(control)) return typed;
        NoteBindingProblem(name, control, typeid(T));
        return nullptr;
    }
    struct BindingProblem {
        std::wstring name;
        std::wstring wanted;  // the class asked for, as C++ spells it ("toolkit::CSliderUI")
        std::wstring found;   // the class of the control of that name ("ButtonUI"); empty: none has it
        bool operator==(const BindingProblem&) const = default;
    };
    // Every lookup through FindControlAs that bound nothing, once each, in the order they came.
    const std::vector<BindingProblem>& BindingProblems() const { return m_bindingProblems; }
    // A control joined or left the tree, or was renamed: the name index is made again on next use.
    void ControlNamesChanged() { m_nameIndexStale = true; }
    CControlUI* FindControl(Point point) const;
    CControlUI* FindSubControlByName(CControlUI* parent, std::wstring_view name) const;
    // A control is going away: forget it as focus, capture, hover, timer owner and group member.
    void ReapObjects(CControlUI* control);
    // A control was hidden (and with it what it holds) or disabled: it loses focus, capture (with
    // UIEVENT_CAPTURELOST) and hover.
    void ReleaseInputFrom(CControlUI* control, bool withChildren);

    bool AddNotifier(INotifyUI* notifier);
    bool RemoveNotifier(INotifyUI* notifier);
    void SendNotify(CControlUI* control, std::wstring_view type, WPARAM wParam = 0, LPARAM lParam = 0);
    void SendNotify(TNotifyUI& msg);

    bool AddPreMessageFilter(IMessageFilterUI* filter);
    bool RemovePreMessageFilter(IMessageFilterUI* filter);
    // Runs the filters; true when one of them handled the message.
    bool PreMessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // Input for the controls, control timers and size changes; true when the message was used up.
    bool MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& result);

    // The keyboard focus. Moving it sends "killfocus" to the old holder while it still holds the
    // focus, then "setfocus" to the new one; setting the holder again sends nothing; hidden, disabled
    // and foreign controls take no focus. When the "killfocus" handler moves the focus itself, its
    // choice stands.
    CControlUI* GetFocus() const { return m_pFocus; }
    void SetFocus(CControlUI* control);
    // Moves the focus to the next (or previous) visible, enabled tab stop in tree order.
    bool SetNextTabControl(bool forward = true);

    // The control that the pressed mouse button belongs to, until the button is released. When the
    // window loses the focus or is disabled, the control is hidden or disabled, or a press comes while
    // the capture is still held, the capture ends early and the control gets UIEVENT_CAPTURELOST
    // instead of the release.
    CControlUI* GetCaptured() const { return m_pCaptured; }
    bool IsCaptured() const { return m_pCaptured != nullptr; }
    CControlUI* GetHot() const { return m_pHot; }
    // The tip of the control the pointer rests on ("tooltip"), drawn over the controls.
    const ToolTip& GetToolTip() const { return m_toolTip; }
    void SetCursor(CursorKind shape);

    // Control timers arrive as UIEVENT_TIMER with the control's id; they die with the control.
    bool SetTimer(CControlUI* control, UINT id, UINT elapseMs);
    bool KillTimer(CControlUI* control, UINT id);
    void KillTimers(CControlUI* control);

    void Invalidate();
    void Invalidate(const Rect& rect);
    // The layout is redone before the next input, paint or UpdateLayout.
    void NeedUpdate() { m_bUpdateNeeded = true; }
    bool IsUpdateNeeded() const { return m_bUpdateNeeded; }
    void UpdateLayout();
    Size GetClientSize() const;

    // The layout's window size in layout units ("size" of the Window element).
    Size GetInitSize() const { return m_szInitWindowSize; }
    void SetInitSize(int cx, int cy) { m_szInitWindowSize = {cx, cy}; }
    // The caption: left, top and bottom from the window's edges, right as the distance from the
    // right edge (layout units); GetCaptionRect gives it in window pixels.
    void SetCaptionArea(const Rect& caption);
    Rect GetCaptionRect() const;
    bool IsCaptionDragPoint(Point point) const;

    // DPI. Setting it scales layout metrics, fonts and paddings and resizes the window to its
    // layout's initial size at the new scale (keeping the top-left corner).
    void SetDPI(int dpi);
    int GetDPI() const { return m_dpi.GetDPI(); }
    int GetScale() const { return m_dpi.GetScale(); }
    const CDPI* GetDPIObj() const { return &m_dpi; }

    // Fonts by index ("font" attributes), scaled to the window's DPI.
    void AddFont(int index, const FontSpec& font, bool isDefault);
    FontSpec GetFont(int index) const;
    FontList GetFontList() const;
    ARGB GetDefaultFontColor() const { return m_dwDefaultFontColor; }
    void SetDefaultFontColor(ARGB colour) { m_dwDefaultFontColor = colour; }
    ARGB GetDefaultDisabledColor() const { return m_dwDefaultDisabledColor; }
    void SetDefaultDisabledColor(ARGB colour) { m_dwDefaultDisabledColor = colour; }
    // The window's colour transform; none: colours are drawn as given.
    ARGB AdjustColor(ARGB colour) const { return colour; }

    // Takes another window's DPI, fonts, default colours and default attributes (a popup menu looks
    // like the window that opens it).
    void TakeLookFrom(const CPaintManagerUI& other);

    // Attributes applied to every control of a layout tag before its own ("Default" elements).
    void AddDefaultAttributeList(std::wstring_view tag, std::wstring_view list);
    std::wstring GetDefaultAttributeList(std::wstring_view tag) const;

    bool AddOptionGroup(std::wstring_view group, CControlUI* control);
    std::vector<CControlUI*> GetOptionGroup(std::wstring_view group) const;
    void RemoveOptionGroup(std::wstring_view group, CControlUI* control);

    // The archive entry an image file resolves to at this window's scale, and the image's size in
    // pixels (empty when the archive has no such image).
    std::wstring FindImageFile(std::wstring_view file) const;
    Size GetImageSize(std::wstring_view file) const;

    // The window's own answer for language keys the current table lacks (its LookUpControlText),
    // asked before the process-wide hook; nullptr for none. ResolveText resolves a text's "${key}"s
    // as this window shows them.
    void SetTextQuery(IQueryControlText* query) { m_pTextQuery = query; }
    std::wstring ResolveText(std::wstring_view text) const;

    // How wide and high a text is in a font (one line, no prefix marks), measured as it is drawn.
    Size MeasureText(std::wstring_view text, int font) const;

    // Painting: lays out what changed (which may invalidate more of the window).
    void PrepareToPaint() { UpdateLayout(); }
    // Paints the parts of the window that dirty names into target (the window's pixels, 0,0 at its
    // top-left corner): the window's background, then the controls, each clipped to its rectangle.
    void Paint(Image& target, std::span<const Rect> dirty);
    // The window's text layouts, made on first use: fonts are looked up only once something is drawn
    // or measured.
    TextRenderer& GetTextRenderer() const;

    LifeToken::Watch Observe() const { return m_life.Observe(); }

private:
    struct ControlTimer {
        CControlUI* control;
        UINT id;
        UINT_PTR windowTimer;
    };

    void NoteBindingProblem(std::wstring_view name, const CControlUI* found, const std::type_info& wanted);

    // Sends an event to a control; false when the control or this manager did not survive it.
    bool SendEvent(CControlUI* control, TEventUI& event);
    TEventUI MakeEvent(int type, CControlUI* sender, Point point) const;
    void SetHot(CControlUI* control, Point point);
    void ReleaseCapture();
    // Ends the capture without a release and tells the control so.
    void CancelCapture();
    bool HandleMouse(UINT uMsg, WPARAM wParam, LPARAM lParam);
    bool HandleKey(UINT uMsg, WPARAM wParam, LPARAM lParam);

    HWND m_hWndPaint;
    std::unique_ptr<CControlUI> m_pRoot;
    std::vector<INotifyUI*> m_notifiers;
    std::vector<IMessageFilterUI*> m_preFilters;
    CControlUI* m_pFocus = nullptr;
    CControlUI* m_pKillingFocus = nullptr;  // the holder while its "killfocus" runs
    CControlUI* m_pCaptured = nullptr;
    CControlUI* m_pHot = nullptr;
    Point m_ptLastMousePos;  // where the pointer was last seen; notifications carry it
    std::vector<ControlTimer> m_timers;
    UINT_PTR m_nextTimerId;
    bool m_bUpdateNeeded = true;
    Size m_szInitWindowSize;
    Rect m_rcCaption;
    CDPI m_dpi;
    std::map<int, FontSpec> m_fonts;
    FontSpec m_defaultFont;
    ARGB m_dwDefaultFontColor = 0xFF000000;
    ARGB m_dwDefaultDisabledColor = 0xFFA7A6AA;
    // Under the controls, where the window's layout paints nothing.
    static constexpr ARGB kWindowBackground = 0xFFFFFFFF;
    std::map<std::wstring, std::wstring, std::less<>> m_defaultAttributes;  // by lower-case tag
    std::map<std::wstring, std::vector<CControlUI*>, std::less<>> m_optionGroups;
    // Named controls, the first in tree order for each name.
    mutable std::map<std::wstring, CControlUI*, std::less<>> m_nameIndex;
    mutable bool m_nameIndexStale = true;
    std::vector<BindingProblem> m_bindingProblems;
    mutable std::unique_ptr<TextRenderer> m_textRenderer;
    IQueryControlText* m_pTextQuery = nullptr;
    ToolTip m_toolTip{*this};
    LifeToken m_life;
};

}  // namespace toolkit
