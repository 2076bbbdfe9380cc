// A push button that also has a selected state with its own images, colours and font (layout tag
// "SButton"). A click sends "click" and never changes the selected state: only SetSelected and the
// "selected" attribute do. Not selected, it paints as a button.
#pragma once

#include <string>

#include "toolkit/CButtonUI.h"

class CSButtonUI : public toolkit::CButtonUI {
public:
    std::wstring_view GetClass() const override;
    // "SButton", else the button's answer.
    void* GetInterface(std::wstring_view name) override;
    // A disabled button keeps only its selected state (and the disabled bit).
    void SetEnabled(bool enabled = true) override;
    void SetAttribute(std::wstring_view name, std::wstring_view value) override;

    void PaintBkColor(toolkit::Canvas& canvas) override;
    void PaintStatusImage(toolkit::Canvas& canvas) override;
    void PaintForeImage(toolkit::Canvas& canvas) override;
    void PaintText(toolkit::Canvas& canvas) override;

    // One image holding the selected state's slices side by side ("selectedstateimage").
    virtual const std::wstring& GetSelectedStateImage() const { return m_sSelectedStateImage; }
    virtual void SetSelectedStateImage(std::wstring_view image);
    // Stores the state and repaints; sends nothing.
    virtual void SetSelected(bool selected);
    bool GetSelected() const { return m_bSelected; }

    int GetSelectedFont() const { return m_iSelectedFont; }
    toolkit::ARGB GetSelectedBkColor() const { return m_dwSelectedBkColor; }
    toolkit::ARGB GetSelectedTextColor() const { return m_dwSelectedTextColor; }
    toolkit::ARGB GetSelectedHotTextColor() const { return m_dwSelectedHotTextColor; }
    const std::wstring& GetSelectedImage() const { return m_sSelectedImage; }
    const std::wstring& GetSelectedHotImage() const { return m_sSelectedHotImage; }
    const std::wstring& GetSelectedPushedImage() const { return m_sSelectedPushedImage; }
    const std::wstring& GetSelectedForeImage() const { return m_sSelectedForeImage; }
    int GetSelectedStateCount() const { return m_iSelectedStateCount; }

private:
    // Cuts the selected state image into the selected, hot and pushed images, once.
    void SliceSelectedStateImage();

    bool m_bSelected = false;
    int m_iSelectedFont = -1;
    toolkit::ARGB m_dwSelectedBkColor = 0;
    toolkit::ARGB m_dwSelectedTextColor = 0;
    toolkit::ARGB m_dwSelectedHotTextColor = 0;
    std::wstring m_sSelectedImage;
    std::wstring m_sSelectedHotImage;
    std::wstring m_sSelectedPushedImage;
    std::wstring m_sSelectedForeImage;
    int m_iSelectedStateCount = 0;
    std::wstring m_sSelectedStateImage;
};
