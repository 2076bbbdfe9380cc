// A text in a rectangle: font, colours, padding, alignment and the other text flags.
#pragma once

#include "toolkit/CControlUI.h"
#include "toolkit/TextFlags.h"

namespace toolkit {

class CLabelUI : public CControlUI {
public:
    std::wstring_view GetClass() const override;
    void* GetInterface(std::wstring_view name) override;

    void SetText(std::wstring_view text) override;

    int GetFont() const { return m_iFont; }
    void SetFont(int index);
    ARGB GetTextColor() const { return m_dwTextColor; }
    void SetTextColor(ARGB colour);
    ARGB GetDisabledTextColor() const { return m_dwDisabledTextColor; }
    void SetDisabledTextColor(ARGB colour);
    Rect GetTextPadding() const { return ScaleRect(m_rcTextPadding); }
    void SetTextPadding(const Rect& padding);
    // DT_ flags of toolkit/TextFlags.h.
    UINT GetTextStyle() const { return m_uTextStyle; }
    void SetTextStyle(UINT style);
    bool IsShowHtml() const { return m_bShowHtml; }
    void SetShowHtml(bool html) { m_bShowHtml = html; }
    // The width follows the text ("autocalcwidth").
    bool GetAutoCalcWidth() const { return m_bAutoCalcWidth; }
    void SetAutoCalcWidth(bool autoWidth);

    Size EstimateSize(Size available) override;
    void SetAttribute(std::wstring_view name, std::wstring_view value) override;

    // The text, when there is one, in the rectangle less the text padding, in the text colour (the
    // disabled one while disabled).
    void PaintText(Canvas& canvas) override;
    // The text (language keys resolved) in rect with the label's font and text style.
    void DrawLabelText(Canvas& canvas, const Rect& rect, ARGB colour) const;
    // The label's text colour, or its disabled one, falling back to the window's defaults.
    ARGB GetPaintTextColor(bool enabled) const;
    // The rectangle less the text padding.
    Rect GetTextRect() const;

protected:
    int m_iFont = -1;
    ARGB m_dwTextColor = 0;
    ARGB m_dwDisabledTextColor = 0;
    Rect m_rcTextPadding;
    UINT m_uTextStyle = DT_VCENTER | DT_SINGLELINE;
    bool m_bShowHtml = false;
    bool m_bAutoCalcWidth = false;
};

}  // namespace toolkit
