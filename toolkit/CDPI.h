// A window's DPI and the layout scale that follows from it.
#pragma once

namespace toolkit {

class CDPI {
public:
    int GetDPI() const { return m_nDPI; }
    // Per cent: dpi x 100 / 96 rounded to the nearest whole number (96 -> 100, 144 -> 150, 77 -> 80).
    int GetScale() const { return m_nScale; }
    // Ignores values that are not positive.
    void SetDPI(int dpi) {
        if (dpi <= 0) return;
        m_nDPI = dpi;
        m_nScale = (dpi * 100 + 48) / 96;
    }
    // Layout units to device pixels: value x scale / 100, cut towards zero.
    int Scale(int value) const { return value * m_nScale / 100; }

private:
    int m_nDPI = 96;
    int m_nScale = 100;
};

}  // namespace toolkit
