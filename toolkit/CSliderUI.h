// A slider: a progress with a thumb the user drags.
//
// Value from a point (integer arithmetic, half thumb sizes cut towards zero): horizontal,
// x >= right - w/2 gives max, x <= left + w/2 gives min, else
// min + (max - min)(x - left - w/2) / (right - left - w); vertical the same with the top as max.
// A track no longer than the thumb gives min.
//
// A press (or double click) inside the thumb captures it and takes the value from the point;
// a release ends the capture and takes the value from the point when it is inside the thumb, else
// goes one step towards the point; "valuechanged" follows when the value changed and lies in range.
// A drag whose release never arrives (the window lost the focus or was disabled, the slider was hidden
// or disabled) ends where the thumb is, without a step or a notification.
// A move while captured stores a changed value and, with "sendmove", sends "movevaluechanged". The
// wheel steps the value through SetValue and sends "valuechanged" when it changed. SetValue sends
// nothing and ignores a value while the thumb is captured, an equal value or one out of range.
#pragma once

#include "toolkit/CProgressUI.h"

namespace toolkit {

class CSliderUI : public CProgressUI {
public:
    std::wstring_view GetClass() const override;
    void* GetInterface(std::wstring_view name) override;
    UINT GetControlFlags() const override;

    void SetValue(int value) override;
    int GetChangeStep() const { return m_nStep; }
    void SetChangeStep(int step) { m_nStep = step; }
    bool IsSendMove() const { return m_bSendMove; }
    void SetSendMove(bool sendMove) { m_bSendMove = sendMove; }
    // In layout units; the thumb is drawn at the window's scale.
    void SetThumbSize(Size size);
    Size GetThumbSize() const { return {Scale(m_szThumb.cx), Scale(m_szThumb.cy)}; }
    Rect GetThumbRect() const;
    int ValueFromPoint(Point point) const;
    // The value as text, refreshed when the value changes through the slider.
    const std::wstring& GetValueText() const { return m_sValueText; }

    bool IsCaptured() const { return (m_uButtonState & UISTATE_CAPTURED) != 0; }
    bool IsHot() const { return (m_uButtonState & UISTATE_HOT) != 0; }
    UINT GetButtonState() const { return m_uButtonState; }

    const std::wstring& GetThumbImage() const { return m_sThumbImage; }
    const std::wstring& GetThumbHotImage() const { return m_sThumbHotImage; }
    const std::wstring& GetThumbPushedImage() const { return m_sThumbPushedImage; }

    void DoEvent(TEventUI& event) override;
    void SetAttribute(std::wstring_view name, std::wstring_view value) override;

    // The track: the background image when there is one, else a groove across the middle in the
    // background colour (flat grey without one); the part up to the thumb's centre in the fore
    // colour or image (the flat accent when the layout gives neither); then the thumb by its state
    // (pushed while captured, hot, normal), a flat round or square knob without thumb images.
    void PaintBkColor(Canvas& canvas) override;
    void PaintForeColor(Canvas& canvas) override;
    void PaintForeImage(Canvas& canvas) override;
    Rect GetFilledRect() const override;
    // The groove of a slider drawn without a background image.
    Rect GetGrooveRect() const;

private:
    void PaintThumb(Canvas& canvas);

    bool InRange(int value) const { return value >= m_nMin && value <= m_nMax; }
    // Stores a changed value and sends "valuechanged"; false when the slider did not survive it.
    bool StoreAndNotify(int value);
    void RefreshValueText();

    int m_nStep = 1;
    bool m_bSendMove = false;
    Size m_szThumb{10, 10};
    UINT m_uButtonState = 0;
    std::wstring m_sValueText = L"0";
    std::wstring m_sThumbImage;
    std::wstring m_sThumbHotImage;
    std::wstring m_sThumbPushedImage;
};

}  // namespace toolkit
