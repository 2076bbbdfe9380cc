// The header row of a list; it takes its fixed height at the top.
#pragma once

#include "toolkit/CHorizontalLayoutUI.h"

namespace toolkit {

class CListHeaderUI : public CHorizontalLayoutUI {
public:
    std::wstring_view GetClass() const override;
    void* GetInterface(std::wstring_view name) override;
};

}  // namespace toolkit
