// One text item of a combo's list.
#pragma once

#include "toolkit/CLabelUI.h"

namespace toolkit {

class CListLabelElementUI : public CLabelUI {
public:
    std::wstring_view GetClass() const override;
    void* GetInterface(std::wstring_view name) override;

    bool IsSelected() const { return m_bSelected; }
    void SetSelectedState(bool selected);
    bool IsHot() const { return m_bHot; }
    void SetHotState(bool hot);

private:
    bool m_bSelected = false;
    bool m_bHot = false;
};

}  // namespace toolkit
