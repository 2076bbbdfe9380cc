// The base of every control: name, user data, text, state, position and the event and attribute
// entry points that controls override. A control belongs to the container that holds it and reports
// to the paint manager of its window.
//
// Sizes, paddings and float positions are given in layout units (the layout's pixels at 100 per cent)
// and read back scaled by the window's DPI; positions (GetPos) are device pixels.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "toolkit/Geometry.h"
#include "toolkit/LifeToken.h"
#include "toolkit/UIDefs.h"

namespace toolkit {

class Canvas;
class CPaintManagerUI;

class CControlUI {
public:
    CControlUI();
    virtual ~CControlUI();
    CControlUI(const CControlUI&) = delete;
    CControlUI& operator=(const CControlUI&) = delete;

    virtual std::wstring_view GetClass() const;
    // This control seen as the named interface ("Control", "Label", "Button", ...), or nullptr.
    virtual void* GetInterface(std::wstring_view name);
    virtual UINT GetControlFlags() const;

    const std::wstring& GetName() const { return m_sName; }
    void SetName(std::wstring_view name);

    // "userdata": the layouts keep a decimal index there; GetUserDataIndex reads it (empty gives 0).
    const std::wstring& GetUserData() const { return m_sUserData; }
    void SetUserData(std::wstring_view data) { m_sUserData = data; }
    int GetUserDataIndex() const;

    // The text as set, which may hold "${key}" language keys; GetDisplayText resolves them in the
    // current language, as drawing does.
    virtual std::wstring GetText() const;
    virtual void SetText(std::wstring_view text);
    std::wstring GetDisplayText() const;

    const std::wstring& GetToolTip() const { return m_sToolTip; }
    void SetToolTip(std::wstring_view tip) { m_sToolTip = tip; }

    CPaintManagerUI* GetManager() const { return m_pManager; }
    CControlUI* GetParent() const { return m_pParent; }
    virtual void SetManager(CPaintManagerUI* manager, CControlUI* parent);

    // A virtual-window name ("virtualwnd"); a control without one takes its nearest container's.
    void SetVirtualWnd(std::wstring_view name) { m_sVirtualWnd = name; }
    std::wstring GetVirtualWnd() const;

    // Visible when this control and every container above it are; a hidden control takes no room.
    bool IsVisible() const;
    bool IsOwnVisible() const { return m_bVisible; }
    virtual void SetVisible(bool visible = true);
    bool IsEnabled() const { return m_bEnabled; }
    virtual void SetEnabled(bool enabled = true);
    // A control that does not take the mouse passes it to its container.
    bool IsMouseEnabled() const { return m_bMouseEnabled; }
    void SetMouseEnabled(bool enabled) { m_bMouseEnabled = enabled; }
    // Whether a control that can be a tab stop is one ("keyboard").
    bool IsKeyboardEnabled() const { return m_bKeyboardEnabled; }
    void SetKeyboardEnabled(bool enabled) { m_bKeyboardEnabled = enabled; }
    bool IsFocused() const;
    virtual void SetFocus();
    bool IsFloat() const { return m_bFloat; }
    void SetFloat(bool floating = true);

    const Rect& GetPos() const { return m_rcItem; }
    virtual void SetPos(const Rect& rc, bool needInvalidate = true);
    int GetFixedWidth() const { return Scale(m_cxyFixed.cx); }
    void SetFixedWidth(int cx);
    int GetFixedHeight() const { return Scale(m_cxyFixed.cy); }
    void SetFixedHeight(int cy);
    Rect GetPadding() const;
    void SetPadding(const Rect& padding);
    // The float position's top-left corner relative to the container ("pos"), scaled.
    Point GetFixedXY() const { return {Scale(m_ptFixed.x), Scale(m_ptFixed.y)}; }
    // The size the layout should give this control; 0 in a direction means "share what is left".
    virtual Size EstimateSize(Size available);

    ARGB GetBkColor() const { return m_dwBackColor; }
    void SetBkColor(ARGB colour);
    const std::wstring& GetBkImage() const { return m_sBkImage; }
    void SetBkImage(std::wstring_view image);
    ARGB GetBorderColor() const { return m_dwBorderColor; }
    void SetBorderColor(ARGB colour);
    int GetBorderSize() const { return Scale(m_nBorderSize); }
    void SetBorderSize(int size);
    // The border's colour while the control holds the keyboard focus ("focusbordercolor"; 0: none), at
    // least one pixel wide, so that the focus shows on controls with a look of their own.
    ARGB GetFocusBorderColor() const { return m_dwFocusBorderColor; }
    void SetFocusBorderColor(ARGB colour);

    // Sends "click" when the control is visible and enabled; false when it is not.
    virtual bool Activate();
    void Invalidate();
    // The layout needs doing again (size, visibility or text width changed).
    void NeedUpdate();
    void NeedParentUpdate() { NeedUpdate(); }

    // Events from the paint manager. The base hands what it does not use to the container, and marks
    // the event unhandled when there is none.
    virtual void DoEvent(TEventUI& event);

    virtual void SetAttribute(std::wstring_view name, std::wstring_view value);
    void ApplyAttributeList(std::wstring_view list);

    // Tree order, this control first; hidden controls are searched too.
    using FindPredicate = std::function<bool(CControlUI*)>;
    virtual CControlUI* FindControl(const FindPredicate& match);
    // The control the pointer is over: visible, top-most first, passing through controls that do not
    // take the mouse.
    virtual CControlUI* FindControlAt(Point point);

    // Painting. DoPaint paints the part of the control inside dirty, clipped to its rectangle: the
    // stages from PaintBkColor to PaintText in this order, then PaintBorder (a container paints its
    // children before its border). While the stages run, m_rcPaint is the part being painted. A
    // control that replaces DoPaint sets m_rcPaint and clips itself (Canvas::Clip) the same way.
    virtual void DoPaint(Canvas& canvas, const Rect& dirty);
    virtual void PaintBkColor(Canvas& canvas);
    virtual void PaintBkImage(Canvas& canvas);
    virtual void PaintStatusImage(Canvas& canvas);
    virtual void PaintForeColor(Canvas& canvas);
    virtual void PaintForeImage(Canvas& canvas);
    virtual void PaintText(Canvas& canvas);
    virtual void PaintBorder(Canvas& canvas);

    // Layout units to device pixels at the window's scale.
    int Scale(int value) const;
    Rect ScaleRect(const Rect& rect) const;

    LifeToken::Watch Observe() const { return m_life.Observe(); }

protected:
    // Draws an image description ("file='..' dest='l,t,r,b' source='l,t,r,b'" or a plain file name) over
    // the control, or over area: dest is relative to it in layout units (empty: all of it), source in
    // the pixels of the file drawn (empty: the whole image). At a scale other than 100 the skin's
    // "name@S.ext" is taken when it has one. False when nothing was drawn: an empty description, or
    // an image the skin lacks or cannot decode.
    bool DrawImage(Canvas& canvas, std::wstring_view description, std::uint8_t alpha = 255);
    bool DrawImageIn(Canvas& canvas, std::wstring_view description, const Rect& area, std::uint8_t alpha = 255);
    // The text with its "${key}"s in the current language, as this control's window shows them.
    std::wstring ResolveText(std::wstring_view text) const;
    // A layout colour through the window's colour adjustment.
    ARGB AdjustColor(ARGB colour) const;
    // Whether the layout gives the control a background colour or image or a border: controls that
    // have a flat look of their own draw it only when it does not.
    bool HasOwnFrame() const { return m_dwBackColor != 0 || !m_sBkImage.empty() || m_nBorderSize > 0; }
    // The stages of DoPaint from the background colour to the text, over m_rcPaint.
    void PaintStages(Canvas& canvas);

    CPaintManagerUI* m_pManager = nullptr;
    CControlUI* m_pParent = nullptr;
    std::wstring m_sName;
    std::wstring m_sUserData;
    std::wstring m_sText;
    std::wstring m_sToolTip;
    std::wstring m_sVirtualWnd;
    bool m_bVisible = true;
    bool m_bEnabled = true;
    bool m_bMouseEnabled = true;
    bool m_bKeyboardEnabled = true;
    bool m_bFloat = false;
    Rect m_rcItem;
    Size m_cxyFixed;
    Point m_ptFixed;
    Rect m_rcPadding;
    ARGB m_dwBackColor = 0;
    ARGB m_dwBorderColor = 0;
    ARGB m_dwFocusBorderColor = 0;
    int m_nBorderSize = 0;
    std::wstring m_sBkImage;
    Rect m_rcPaint;

private:
    LifeToken m_life;
};

}  // namespace toolkit
