// Children stacked top to bottom; those without a fixed height share the space left.
#pragma once

#include "toolkit/CContainerUI.h"

namespace toolkit {

class CVerticalLayoutUI : public CContainerUI {
public:
    std::wstring_view GetClass() const override;
    void* GetInterface(std::wstring_view name) override;
    void SetPos(const Rect& rc, bool needInvalidate = true) override;
};

}  // namespace toolkit
