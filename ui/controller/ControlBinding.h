// How the tuning controller binds the main window's controls: each name is looked up once through the
// toolkit's typed lookup, which notes a missing name or a control of another kind (the paint manager's
// BindingProblems); such a reference stays empty (ui/controller/ControlRef.h).
#pragma once

#include <string>
#include <string_view>

#include "toolkit/CPaintManagerUI.h"
#include "ui/controller/ControlRef.h"

class ControlBinder {
public:
    explicit ControlBinder(toolkit::CPaintManagerUI& pm) : m_pm(pm) {}

    template <class T>
    void Bind(ControlRef<T>& ref, std::wstring_view name) {
        ref.Reset(m_pm.FindControlAs<T>(name));
    }

    // The name formed from a pattern with one number ("eq_freq_%d").
    template <class T>
    void Bind(ControlRef<T>& ref, const wchar_t* pattern, int number) {
        Bind(ref, NumberedName(pattern, number));
    }

    static std::wstring NumberedName(const wchar_t* pattern, int number);

private:
    toolkit::CPaintManagerUI& m_pm;
};
