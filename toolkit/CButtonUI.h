// A push button: "click" when the button is released over itself after a press, and on Activate.
// Its state bits (UISTATE_*) say how it is drawn: hot, pushed, focused, disabled, selected, captured.
#pragma once

#include "toolkit/CLabelUI.h"

namespace toolkit {

class CButtonUI : public CLabelUI {
public:
    // A button's text is centred unless its layout aligns it otherwise.
    CButtonUI();

    std::wstring_view GetClass() const override;
    void* GetInterface(std::wstring_view name) override;
    UINT GetControlFlags() const override;

    UINT GetButtonState() const { return m_uButtonState; }
    void SetButtonState(UINT state);

    void SetEnabled(bool enabled = true) override;
    void DoEvent(TEventUI& event) override;
    void SetAttribute(std::wstring_view name, std::wstring_view value) override;

    const std::wstring& GetNormalImage() const { return m_sNormalImage; }
    void SetNormalImage(std::wstring_view image);
    const std::wstring& GetHotImage() const { return m_sHotImage; }
    void SetHotImage(std::wstring_view image);
    const std::wstring& GetPushedImage() const { return m_sPushedImage; }
    void SetPushedImage(std::wstring_view image);
    const std::wstring& GetDisabledImage() const { return m_sDisabledImage; }
    void SetDisabledImage(std::wstring_view image);
    const std::wstring& GetFocusedImage() const { return m_sFocusedImage; }
    void SetFocusedImage(std::wstring_view image);
    const std::wstring& GetForeImage() const { return m_sForeImage; }
    void SetForeImage(std::wstring_view image);
    const std::wstring& GetHotForeImage() const { return m_sHotForeImage; }
    void SetHotForeImage(std::wstring_view image);

    ARGB GetHotBkColor() const { return m_dwHotBkColor; }
    void SetHotBkColor(ARGB colour);
    ARGB GetPushedBkColor() const { return m_dwPushedBkColor; }
    void SetPushedBkColor(ARGB colour);
    ARGB GetDisabledBkColor() const { return m_dwDisabledBkColor; }
    void SetDisabledBkColor(ARGB colour);
    ARGB GetHotTextColor() const { return m_dwHotTextColor; }
    void SetHotTextColor(ARGB colour);
    ARGB GetPushedTextColor() const { return m_dwPushedTextColor; }
    void SetPushedTextColor(ARGB colour);
    ARGB GetFocusedTextColor() const { return m_dwFocusedTextColor; }
    void SetFocusedTextColor(ARGB colour);

    // The face by state: the disabled, pushed, hot, focused or normal image, each falling back to the
    // next (a disabled button without a disabled image shows its normal one faded); the state's colour
    // over the background colour; a button with neither darkens a little while hot or pushed.
    void PaintBkColor(Canvas& canvas) override;
    void PaintStatusImage(Canvas& canvas) override;
    void PaintForeImage(Canvas& canvas) override;
    void PaintText(Canvas& canvas) override;

protected:
    // The text colour of the current state, falling back to the label's.
    ARGB GetStateTextColor() const;
    bool IsHotState() const { return (m_uButtonState & UISTATE_HOT) != 0; }
    bool IsPushedState() const { return (m_uButtonState & UISTATE_PUSHED) != 0; }

    UINT m_uButtonState = 0;
    std::wstring m_sNormalImage;
    std::wstring m_sHotImage;
    std::wstring m_sPushedImage;
    std::wstring m_sDisabledImage;
    std::wstring m_sFocusedImage;
    std::wstring m_sForeImage;
    std::wstring m_sHotForeImage;
    ARGB m_dwHotBkColor = 0;
    ARGB m_dwPushedBkColor = 0;
    ARGB m_dwDisabledBkColor = 0;
    ARGB m_dwHotTextColor = 0;
    ARGB m_dwPushedTextColor = 0;
    ARGB m_dwFocusedTextColor = 0;
};

}  // namespace toolkit
