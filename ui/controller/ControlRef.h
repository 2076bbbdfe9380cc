// A reference to one bound control of the main window. A layout that lacks the name, or gives it to a
// control of another kind, leaves the reference empty, and every operation on an empty reference does
// nothing (getters give 0, false or an empty text); so does one whose control has gone. Callers
// therefore never test a reference before they use it.
//
// Controls belong to their window's thread, where the references are bound: in the checked builds
// every operation verifies that it runs on the thread that bound the reference.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/Precondition.h"
#include "toolkit/CComboUI.h"
#include "toolkit/CControlUI.h"
#include "toolkit/CEditUI.h"
#include "toolkit/CLabelUI.h"
#include "toolkit/COptionUI.h"
#include "toolkit/CProgressUI.h"
#include "ui/controls/CSButtonUI.h"

template <class T>
class ControlRef {
public:
    ControlRef() = default;
    explicit ControlRef(T* control) { Reset(control); }

    // Binds on the control's window thread, which every later use must be on.
    void Reset(T* control) {
        m_control = control;
        m_life = control ? std::optional(control->Observe()) : std::nullopt;
        m_thread = std::this_thread::get_id();
    }

    // The control while it is bound and alive, else nullptr.
    T* get() const {
        if (!m_control || !m_life->Alive()) return nullptr;
        KORVANE_PRECONDITION(OnOwnThread(), "a bound control is used off its window's thread");
        return m_control;
    }
    explicit operator bool() const { return get() != nullptr; }

    // Runs fn(control) when the reference holds one: for the few operations of one control kind.
    template <class Fn>
    void Use(Fn&& fn) const {
        if (T* c = get()) fn(*c);
    }

    // Every kind.
    void SetVisible(bool visible) const {
        Use([&](T& c) { c.SetVisible(visible); });
    }
    void SetEnabled(bool enabled) const {
        Use([&](T& c) { c.SetEnabled(enabled); });
    }
    void SetText(std::wstring_view text) const {
        Use([&](T& c) { c.SetText(text); });
    }
    std::wstring GetText() const {
        T* c = get();
        return c ? c->GetText() : std::wstring();
    }
    void SetFocus() const {
        Use([](T& c) { c.SetFocus(); });
    }
    // Sends "click" synchronously, as the toolkit's activation does.
    void Activate() const {
        Use([](T& c) { c.Activate(); });
    }
    bool IsEnabled() const {
        T* c = get();
        return c && c->IsEnabled();
    }

    // Labels, buttons and what derives from them.
    void SetTextColor(toolkit::ARGB colour) const requires std::derived_from<T, toolkit::CLabelUI> {
        Use([&](T& c) { c.SetTextColor(colour); });
    }

    // Edits.
    void SetSelAll() const requires std::derived_from<T, toolkit::CEditUI> {
        Use([](T& c) { c.SetSelAll(); });
    }

    // Sliders and progress bars.
    void SetValue(int value) const requires std::derived_from<T, toolkit::CProgressUI> {
        Use([&](T& c) { c.SetValue(value); });
    }
    int GetValue() const requires std::derived_from<T, toolkit::CProgressUI> {
        T* c = get();
        return c ? c->GetValue() : 0;
    }
    int GetMinValue() const requires std::derived_from<T, toolkit::CProgressUI> {
        T* c = get();
        return c ? c->GetMinValue() : 0;
    }
    int GetMaxValue() const requires std::derived_from<T, toolkit::CProgressUI> {
        T* c = get();
        return c ? c->GetMaxValue() : 0;
    }
    // False for an empty reference: a missing slider stands at no minimum.
    bool IsAtMinimum() const requires std::derived_from<T, toolkit::CProgressUI> {
        T* c = get();
        return c && c->GetValue() == c->GetMinValue();
    }

    // Option buttons: selected with or without the "selectchanged" notifications.
    void Selected(bool selected, bool notify) const requires std::derived_from<T, toolkit::COptionUI> {
        Use([&](T& c) { c.Selected(selected, notify); });
    }
    bool IsSelected() const requires std::derived_from<T, toolkit::COptionUI> {
        T* c = get();
        return c && c->IsSelected();
    }

    // Selectable buttons: the selected state, which sends nothing.
    void SetSelected(bool selected) const requires std::derived_from<T, CSButtonUI> {
        Use([&](T& c) { c.SetSelected(selected); });
    }
    bool GetSelected() const requires std::derived_from<T, CSButtonUI> {
        T* c = get();
        return c && c->GetSelected();
    }

    // Combo boxes: SelectItem sends "itemselect" when the selection changes.
    void SelectItem(int index) const requires std::derived_from<T, toolkit::CComboUI> {
        Use([&](T& c) { c.SelectItem(index); });
    }
    int GetCurSel() const requires std::derived_from<T, toolkit::CComboUI> {
        T* c = get();
        return c ? c->GetCurSel() : -1;
    }

private:
    bool OnOwnThread() const { return std::this_thread::get_id() == m_thread; }

    T* m_control = nullptr;
    std::optional<toolkit::LifeToken::Watch> m_life;
    std::thread::id m_thread;
};

// Element i of a table of references, or an empty reference for an index outside it (channel and band
// numbers come from the model, which files and the device fill).
template <class T, std::size_t N>
const ControlRef<T>& RefAt(const std::array<ControlRef<T>, N>& refs, int i) {
    static const ControlRef<T> none;
    return i >= 0 && static_cast<std::size_t>(i) < N ? refs[static_cast<std::size_t>(i)] : none;
}
