// A value in a range (negative ranges too), drawn horizontally or vertically.
#pragma once

#include "toolkit/CLabelUI.h"

namespace toolkit {

class CProgressUI : public CLabelUI {
public:
    std::wstring_view GetClass() const override;
    void* GetInterface(std::wstring_view name) override;

    bool IsHorizontal() const { return m_bHorizontal; }
    void SetHorizontal(bool horizontal);
    int GetMinValue() const { return m_nMin; }
    void SetMinValue(int min);
    int GetMaxValue() const { return m_nMax; }
    void SetMaxValue(int max);
    int GetValue() const { return m_nValue; }
    // Kept inside min ... max.
    virtual void SetValue(int value);

    ARGB GetForeColor() const { return m_dwForeColor; }
    void SetForeColor(ARGB colour);
    const std::wstring& GetForeImage() const { return m_sForeImage; }
    void SetForeImage(std::wstring_view image);

    void SetAttribute(std::wstring_view name, std::wstring_view value) override;

    // The background, then the part the value fills in the fore colour and with the fore image
    // (horizontal from the left, vertical from the bottom). A progress whose layout gives it no
    // colours and no images draws a flat track and an accent bar.
    void PaintBkColor(Canvas& canvas) override;
    void PaintForeColor(Canvas& canvas) override;
    void PaintForeImage(Canvas& canvas) override;
    // The part of the control the value fills.
    virtual Rect GetFilledRect() const;

protected:
    bool HasFlatLook() const { return !HasOwnFrame() && m_dwForeColor == 0 && m_sForeImage.empty(); }

    bool m_bHorizontal = true;
    int m_nMin = 0;
    int m_nMax = 100;
    int m_nValue = 0;
    ARGB m_dwForeColor = 0;
    std::wstring m_sForeImage;
};

}  // namespace toolkit
