#include "toolkit/CProgressUI.h"

#include <algorithm>

#include "toolkit/AttributeParse.h"

namespace toolkit {

std::wstring_view CProgressUI::GetClass() const { return L"ProgressUI"; }

void* CProgressUI::GetInterface(std::wstring_view name) {
    if (EqualsNoCase(name, L"Progress")) return this;
    return CLabelUI::GetInterface(name);
}

void CProgressUI::SetHorizontal(bool horizontal) {
    m_bHorizontal = horizontal;
    Invalidate();
}

void CProgressUI::SetMinValue(int min) {
    m_nMin = min;
    Invalidate();
}

void CProgressUI::SetMaxValue(int max) {
    m_nMax = max;
    Invalidate();
}

void CProgressUI::SetValue(int value) {
    m_nValue = m_nMin <= m_nMax ? std::clamp(value, m_nMin, m_nMax) : value;
    Invalidate();
}

void CProgressUI::SetForeColor(ARGB colour) {
    m_dwForeColor = colour;
    Invalidate();
}

void CProgressUI::SetForeImage(std::wstring_view image) {
    m_sForeImage = image;
    Invalidate();
}

void CProgressUI::SetAttribute(std::wstring_view name, std::wstring_view value) {
    if (EqualsNoCase(name, L"hor"))
        SetHorizontal(ParseBool(value));
    else if (EqualsNoCase(name, L"min"))
        SetMinValue(ParseInt(value));
    else if (EqualsNoCase(name, L"max"))
        SetMaxValue(ParseInt(value));
    else if (EqualsNoCase(name, L"value"))
        SetValue(ParseInt(value));
    else if (EqualsNoCase(name, L"forecolor"))
        SetForeColor(ParseColor(value));
    else if (EqualsNoCase(name, L"foreimage"))
        SetForeImage(value);
    else
        CLabelUI::SetAttribute(name, value);
}

}  // namespace toolkit
