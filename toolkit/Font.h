// The fonts a window's controls refer to by index.
#pragma once

#include <string>
#include <vector>

namespace toolkit {

struct FontSpec {
    std::wstring face;  // a family name; families the machine lacks fall back through fontconfig
    int size = 12;      // em height in device pixels (already scaled by the caller)
    bool bold = false;
    bool italic = false;
    bool underline = false;
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// Fonts by index, and the one used for an index that names none (-1 in a layout).
struct FontList {
    std::vector<FontSpec> fonts;
    FontSpec defaultFont;

    const FontSpec& At(int index) const {
        return index >= 0 && static_cast<std::size_t>(index) < fonts.size() ? fonts[static_cast<std::size_t>(index)]
                                                                            : defaultFont;
    }
};

}  // namespace toolkit
