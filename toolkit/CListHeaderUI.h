// The header row of a list; it takes its fixed height at the top.
#pragma once

#include "toolkit/CHorizontalLayoutUI.h"

namespace toolkit {

class CListHeaderUI : public CHorizontalLayoutUI {
public:
    std::wstring_view GetClass() const override;
    void* GetInterface(std::wstring_view name) override;
    // Without a background or border of its own, a flat grey band with a line under it.
    void PaintBkColor(Canvas& canvas) override;
    void PaintBorder(Canvas& canvas) override;
};

}  // namespace toolkit
