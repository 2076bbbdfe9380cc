// Children stacked left to right; those without a fixed width share the space left.
#pragma once

#include "toolkit/CContainerUI.h"

namespace toolkit {

class CHorizontalLayoutUI : public CContainerUI {
public:
    std::wstring_view GetClass() const override;
    void* GetInterface(std::wstring_view name) override;
    void SetPos(const Rect& rc, bool needInvalidate = true) override;
};

}  // namespace toolkit
