// A check box, or a radio button when it belongs to a group. A user click sends "click" and then
// "selectchanged". Selecting a member of a group deselects the others: each deselected member sends
// its "selectchanged" first, then the newly selected one. Clicking the selected member of a group
// sends nothing.
#pragma once

#include "toolkit/CButtonUI.h"

namespace toolkit {

class COptionUI : public CButtonUI {
public:
    // An option's text follows its box: left aligned unless its layout says otherwise.
    COptionUI();
    ~COptionUI() override;

    std::wstring_view GetClass() const override;
    void* GetInterface(std::wstring_view name) override;

    bool IsSelected() const { return m_bSelected; }
    // With notify false nothing is sent, for this option or for the members it deselects.
    virtual void Selected(bool selected, bool notify = true);
    const std::wstring& GetGroup() const { return m_sGroupName; }
    void SetGroup(std::wstring_view group);

    bool Activate() override;
    void SetManager(CPaintManagerUI* manager, CControlUI* parent) override;
    void SetAttribute(std::wstring_view name, std::wstring_view value) override;

    // Selected: the selected background colour, the selected (hot) image and text colour. An option
    // whose layout gives it no image and no selected colour draws a flat box (a round one in a group)
    // at its left, with the text after it.
    void PaintBkColor(Canvas& canvas) override;
    void PaintStatusImage(Canvas& canvas) override;
    void PaintText(Canvas& canvas) override;

    const std::wstring& GetSelectedImage() const { return m_sSelectedImage; }
    const std::wstring& GetSelectedHotImage() const { return m_sSelectedHotImage; }
    ARGB GetSelectedTextColor() const { return m_dwSelectedTextColor; }
    ARGB GetSelectedBkColor() const { return m_dwSelectedBkColor; }

protected:
    bool HasFlatIndicator() const;
    Rect IndicatorRect() const;
    void PaintIndicator(Canvas& canvas);

    bool m_bSelected = false;
    std::wstring m_sGroupName;
    std::wstring m_sSelectedImage;
    std::wstring m_sSelectedHotImage;
    ARGB m_dwSelectedTextColor = 0;
    ARGB m_dwSelectedBkColor = 0;
};

}  // namespace toolkit
