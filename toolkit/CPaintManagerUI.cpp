/*
 * Holds the shared state of one window's control tree: focus, hover and capture, timers, option
 * groups, fonts, default attributes and the name index. It owns the root; the other tables keep
 * plain pointers to controls, so a dying control has to pass through ReapObjects. Notifications
 * and focus events can run code that deletes controls or the window itself, hence the life checks
 * after such calls. Changes mark the layout or an area as stale; UpdateLayout then places the
 * tree, and Paint draws the stale areas through a clipped canvas.
 */
#include "toolkit/CPaintManagerUI.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/DebugTrace.h"
#include "platform/MessageQueue.h"
#include "platform/TextCodec.h"
#include "platform/Time.h"
#include "toolkit/AttributeParse.h"
#include "toolkit/CWindowWnd.h"
#include "toolkit/Canvas.h"
#include "toolkit/LanguageTables.h"
#include "toolkit/NotifyTypes.h"
#include "toolkit/SkinResources.h"
#include "toolkit/TextFlags.h"
#include "toolkit/WindowConstants.h"

namespace toolkit {
namespace {

// Control timers use window timer ids from here up, far from the ids windows pick for themselves.
constexpr UINT_PTR kFirstControlTimer = 0x7F000000;

// A control counts as inside itself, and a null control is inside nothing.
bool IsInside(const CControlUI* ancestor, const CControlUI* control) {
    for (const CControlUI* c = control; c; c = c->GetParent())
        if (c == ancestor) return true;
    return false;
}

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates with malloc, so the result is released with free. If it fails, the
    // raw type name is used.
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                           &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// Only A to Z are changed, so the result doesn't depend on the locale.
std::wstring LowerTag(std::wstring_view tag) {
    std::wstring lower(tag);
    for (wchar_t& c : lower)
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    return lower;
}

}  // namespace

CPaintManagerUI::CPaintManagerUI() : m_nextTimerId(kFirstControlTimer) {}

CPaintManagerUI::~CPaintManagerUI() {
    // The controls reap themselves from the tables below while they are still alive.
    m_pRoot.reset();
    // Timers still listed after the tree is gone are stopped here.
    for (const ControlTimer& timer : m_timers) platform::KillTimer(m_hWndPaint, timer.windowTimer);
}

void CPaintManagerUI::Init(HWND hwnd) { m_hWndPaint = hwnd; }

// Takes ownership of root.
bool CPaintManagerUI::AttachDialog(CControlUI* root) {
    if (!root) return false;
    // Focus and capture are given up while the old tree still exists, so that the old focus holder
    // can get its kill-focus event.
    SetFocus(nullptr);
    ReleaseCapture();
    m_pHot = nullptr;
    m_pRoot.reset(root);
    root->SetManager(this, nullptr);
    NeedUpdate();
    Invalidate();
    return true;
}

CControlUI* CPaintManagerUI::FindControl(std::wstring_view name) const {
    if (!m_pRoot || name.empty()) return nullptr;
    // The index is rebuilt on the first search after it went stale, so a run of removals costs one
    // walk.
    if (m_nameIndexStale) {
        m_nameIndex.clear();
        m_pRoot->FindControl([this](CControlUI* c) {
            // The first control found with a name keeps it; later ones with the same name are not
            // indexed.
            if (!c->GetName().empty()) m_nameIndex.emplace(c->GetName(), c);
            // Returning false keeps the walk going through the whole tree.
            return false;
        });
        m_nameIndexStale = false;
    }
    const auto it = m_nameIndex.find(name);
    return it == m_nameIndex.end() ? nullptr : it->second;
}

void CPaintManagerUI::NoteBindingProblem(std::wstring_view name, const CControlUI* found,
                                         const std::type_info& wanted) {
    BindingProblem problem{std::wstring(name), platform::Utf8ToWide(DemangledName(wanted)),
                           found ? std::wstring(found->GetClass()) : std::wstring()};
    // The same problem is traced and stored once, however often the lookup is repeated. An empty
    // found class means that no control had the name.
    if (std::find(m_bindingProblems.begin(), m_bindingProblems.end(), problem) != m_bindingProblems.end()) return;
    if (found)
        platform::DebugTraceW(L"binding: \"%ls\" is a %ls, not a %ls\n", problem.name.c_str(), problem.found.c_str(),
                              problem.wanted.c_str());
    else
        platform::DebugTraceW(L"binding: no control \"%ls\" (a %ls)\n", problem.name.c_str(), problem.wanted.c_str());
    m_bindingProblems.push_back(std::move(problem));
}

CControlUI* CPaintManagerUI::FindControl(Point point) const {
    return m_pRoot ? m_pRoot->FindControlAt(point) : nullptr;
}

CControlUI* CPaintManagerUI::FindSubControlByName(CControlUI* parent, std::wstring_view name) const {
    if (!parent || name.empty()) return nullptr;
    // The parent is excluded, even when it bears the name itself.
    return parent->FindControl([parent, name](CControlUI* c) { return c != parent && c->GetName() == name; });
}

// Clears what this manager remembers about a control that is going away. A pointer left in one of
// these places would be used by the next input event, timer or group change.
void CPaintManagerUI::ReapObjects(CControlUI* control) {
    m_nameIndexStale = true;
    if (m_pFocus == control) m_pFocus = nullptr;
    // SetFocus compares this pointer to recognise a nested call; left behind, it could match a new
    // control at the same address.
    if (m_pKillingFocus == control) m_pKillingFocus = nullptr;
    if (m_pCaptured == control) ReleaseCapture();
    if (m_pHot == control) m_pHot = nullptr;
    m_toolTip.Forget(control);
    KillTimers(control);
    for (auto& [group, members] : m_optionGroups) std::erase(members, control);
}

void CPaintManagerUI::ReleaseInputFrom(CControlUI* control, bool withChildren) {
    // With children, a holder anywhere below control is affected too; without them, just control
    // itself.
    const auto affected = [&](CControlUI* c) { return c && (withChildren ? IsInside(control, c) : c == control); };
    const auto self = Observe();
    if (affected(m_pCaptured)) CancelCapture();
    // Cancelling the capture can run handlers that end the window.
    if (!self.Alive()) return;
    if (affected(m_pHot)) {
        m_toolTip.Forget(m_pHot);
        m_pHot = nullptr;
    }
    // Focus comes last because it runs handlers too, and nothing here is touched after it.
    if (affected(m_pFocus)) SetFocus(nullptr);
}

bool CPaintManagerUI::AddNotifier(INotifyUI* notifier) {
    // Null and repeated notifiers are refused, so one notifier is not told twice.
    if (!notifier || std::find(m_notifiers.begin(), m_notifiers.end(), notifier) != m_notifiers.end()) return false;
    m_notifiers.push_back(notifier);
    return true;
}

bool CPaintManagerUI::RemoveNotifier(INotifyUI* notifier) { return std::erase(m_notifiers, notifier) > 0; }

void CPaintManagerUI::SendNotify(CControlUI* control, std::wstring_view type, WPARAM wParam, LPARAM lParam) {
    TNotifyUI msg;
    msg.sType = type;
    msg.pSender = control;
    msg.wParam = wParam;
    msg.lParam = lParam;
    SendNotify(msg);
}

void CPaintManagerUI::SendNotify(TNotifyUI& msg) {
    msg.dwTimestamp = static_cast<DWORD>(platform::TickCountMs());
    msg.ptMouse = m_ptLastMousePos;
    if (msg.pSender) {
        msg.sVirtualWnd = msg.pSender->GetVirtualWnd();
        // The sender's life is watched from before the first notifier, so each later step can tell
        // whether it still exists.
        msg.senderLife = msg.pSender->Observe();
    }
    const auto self = Observe();
    // A notifier may remove notifiers, delete the sender or end the window; walk a copy and stop when
    // the sender or the window is gone.
    const std::vector<INotifyUI*> notifiers = m_notifiers;
    for (INotifyUI* notifier : notifiers) {
        // A notifier removed by an earlier one is skipped; one added meanwhile waits for the next
        // notification.
        if (std::find(m_notifiers.begin(), m_notifiers.end(), notifier) == m_notifiers.end()) continue;
        notifier->Notify(msg);
        if (!self.Alive() || (msg.pSender && !msg.IsSenderAlive())) return;
    }
}

bool CPaintManagerUI::AddPreMessageFilter(IMessageFilterUI* filter) {
    if (!filter || std::find(m_preFilters.begin(), m_preFilters.end(), filter) != m_preFilters.end()) return false;
    m_preFilters.push_back(filter);
    return true;
}

bool CPaintManagerUI::RemovePreMessageFilter(IMessageFilterUI* filter) { return std::erase(m_preFilters, filter) > 0; }

// The first filter that handles the message ends the walk and supplies the result.
bool CPaintManagerUI::PreMessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    const auto self = Observe();
    const std::vector<IMessageFilterUI*> filters = m_preFilters;
    for (IMessageFilterUI* filter : filters) {
        bool handled = false;
        const LRESULT r = filter->MessageHandler(uMsg, wParam, lParam, handled);
        // The window is gone: true stops the caller from processing the message further, and
        // result stays as it was.
        if (!self.Alive()) return true;
        if (handled) {
            result = r;
            return true;
        }
    }
    return false;
}

// Tells the old holder first, then the new one. Both steps run handlers, so the manager, the
// target and the focus itself are checked again after them.
void CPaintManagerUI::SetFocus(CControlUI* control) {
    if (control == m_pFocus) return;
    // A control of another window, or one that is hidden or disabled, is refused and the old
    // holder keeps the focus. Null passes and clears it.
    if (control && (control->GetManager() != this || !control->IsVisible() || !control->IsEnabled())) return;
    const auto self = Observe();
    std::optional<LifeToken::Watch> target;
    if (control) target = control->Observe();
    CControlUI* old = m_pFocus;
    // Guards against a nested call. If A loses the focus to B and A's handler calls SetFocus(C),
    // the inner call skips A's kill-focus and gives C the focus; the outer call then finds that A
    // no longer holds it and returns, so C stays.
    if (old && m_pKillingFocus != old) {
        m_pKillingFocus = old;
        const auto oldAlive = old->Observe();
        TEventUI event = MakeEvent(UIEVENT_KILLFOCUS, old, {});
        old->DoEvent(event);
        if (!self.Alive()) return;
        // The old holder may have been deleted by its own event.
        if (oldAlive.Alive()) SendNotify(old, notify::kKillFocus);
        if (!self.Alive()) return;
        m_pKillingFocus = nullptr;
        // The handler moved the focus itself, or the old holder went away: that stands.
        if (m_pFocus != old) return;
        // The handler may have deleted the control that was to get the focus.
        if (target && !target->Alive()) return;
    }
    // Controls may look different while they hold the focus.
    if (old && m_pFocus == old) old->Invalidate();
    m_pFocus = control;
    if (!control) return;
    control->Invalidate();
    TEventUI event = MakeEvent(UIEVENT_SETFOCUS, control, {});
    if (!SendEvent(control, event)) return;
    // If the event handler moved the focus on, this control is not announced as the holder.
    if (m_pFocus == control) SendNotify(control, notify::kSetFocus);
}

bool CPaintManagerUI::SetNextTabControl(bool forward) {
    if (!m_pRoot) return false;
    std::vector<CControlUI*> stops;
    // Stops are collected in the order of the tree walk, which is therefore the tab order.
    m_pRoot->FindControl([&stops](CControlUI* c) {
        if ((c->GetControlFlags() & UIFLAG_TABSTOP) && c->IsVisible() && c->IsEnabled()) stops.push_back(c);
        return false;
    });
    if (stops.empty()) return false;
    const auto current = std::find(stops.begin(), stops.end(), m_pFocus);
    std::size_t next;
    // Without a current stop, forward starts at the first and backward at the last. Otherwise the
    // index wraps: with three stops, forward from 2 gives (2 + 1) % 3 = 0 and backward from 0
    // gives (0 + 3 - 1) % 3 = 2. Adding the size first keeps the unsigned value from going below
    // zero.
    if (current == stops.end())
        next = forward ? 0 : stops.size() - 1;
    else if (forward)
        next = (static_cast<std::size_t>(current - stops.begin()) + 1) % stops.size();
    else
        next = (static_cast<std::size_t>(current - stops.begin()) + stops.size() - 1) % stops.size();
    SetFocus(stops[next]);
    return true;
}

void CPaintManagerUI::SetCursor(CursorKind shape) { GetWindowBackend().SetCursorKind(m_hWndPaint, shape); }

bool CPaintManagerUI::SetTimer(CControlUI* control, UINT id, UINT elapseMs) {
    if (!control || !m_hWndPaint) return false;
    auto it = std::find_if(m_timers.begin(), m_timers.end(),
                           [&](const ControlTimer& t) { return t.control == control && t.id == id; });
    // Ids are chosen per control, so two controls may use the same one; the window timer id tells
    // them apart. Setting a known pair again reuses its window timer.
    const UINT_PTR windowTimer = it != m_timers.end() ? it->windowTimer : m_nextTimerId++;
    if (!platform::SetTimer(m_hWndPaint, windowTimer, elapseMs)) return false;
    // The entry is added after the platform timer has started, so a failed start leaves no trace.
    if (it == m_timers.end()) m_timers.push_back({control, id, windowTimer});
    return true;
}

bool CPaintManagerUI::KillTimer(CControlUI* control, UINT id) {
    const auto it = std::find_if(m_timers.begin(), m_timers.end(),
                                 [&](const ControlTimer& t) { return t.control == control && t.id == id; });
    if (it == m_timers.end()) return false;
    // The window timer id is read from the entry, so the entry is erased afterwards.
    platform::KillTimer(m_hWndPaint, it->windowTimer);
    m_timers.erase(it);
    return true;
}

void CPaintManagerUI::KillTimers(CControlUI* control) {
    // The test also stops the platform timer of each entry it removes.
    std::erase_if(m_timers, [&](const ControlTimer& t) {
        if (t.control != control) return false;
        platform::KillTimer(m_hWndPaint, t.windowTimer);
        return true;
    });
}

void CPaintManagerUI::Invalidate() {
    const Size client = GetClientSize();
    Invalidate({0, 0, client.cx, client.cy});
}

void CPaintManagerUI::Invalidate(const Rect& rect) {
    if (m_hWndPaint && !rect.IsEmpty()) GetWindowBackend().InvalidateNativeRect(m_hWndPaint, rect);
}

void CPaintManagerUI::UpdateLayout() {
    if (!m_bUpdateNeeded || !m_pRoot) return;
    // Cleared before the layout runs, so a request raised during it is kept for the next pass.
    m_bUpdateNeeded = false;
    const Size client = GetClientSize();
    // The controls are placed without invalidating themselves, because the whole window is
    // invalidated at the end.
    m_pRoot->SetPos({0, 0, client.cx, client.cy}, false);
    // The caption depends on the window's width, so it is passed on again after each layout.
    GetWindowBackend().SetCaptionArea(m_hWndPaint, GetCaptionRect());
    Invalidate();
}

// The whole window counts as client area, with no frame taken off. Without a window the size is
// zero.
Size CPaintManagerUI::GetClientSize() const {
    const CWindowWnd* window = CWindowWnd::FromHandle(m_hWndPaint);
    if (!window) return {};
    const Rect rc = window->GetWindowRect();
    return {rc.Width(), rc.Height()};
}

void CPaintManagerUI::SetCaptionArea(const Rect& caption) {
    // Kept unscaled; the window backend gets the scaled area at the next layout.
    m_rcCaption = caption;
    NeedUpdate();
}

Rect CPaintManagerUI::GetCaptionRect() const {
    if (m_rcCaption.bottom <= 0) return {};
    const Size client = GetClientSize();
    // The right value is a margin from the window's right edge and the bottom value is measured
    // from the top. At scale 1, {0, 0, 100, 32} in a window 800 wide gives {0, 0, 700, 32}.
    const Rect caption{m_dpi.Scale(m_rcCaption.left), m_dpi.Scale(m_rcCaption.top),
                       client.cx - m_dpi.Scale(m_rcCaption.right), m_dpi.Scale(m_rcCaption.bottom)};
    // A window narrower than its margins has no caption.
    return caption.IsEmpty() ? Rect{} : caption;
}

bool CPaintManagerUI::IsCaptionDragPoint(Point point) const {
    if (!GetCaptionRect().Contains(point)) return false;
    const CControlUI* control = FindControl(point);
    if (!control) return true;
    // Only the parts of the caption that take no clicks of their own drag the window.
    static constexpr std::wstring_view passive[] = {L"ControlUI",          L"ContainerUI", L"VerticalLayoutUI",
                                                    L"HorizontalLayoutUI", L"LabelUI",     L"ProgressUI"};
    // The class name must match exactly, so a derived control with a name of its own, such as
    // OptionUI, keeps its clicks.
    return std::find(std::begin(passive), std::end(passive), control->GetClass()) != std::end(passive);
}

void CPaintManagerUI::SetDPI(int dpi) {
    if (dpi <= 0 || dpi == m_dpi.GetDPI()) return;
    // The new DPI is stored before the resize below, which scales the initial size with it. That
    // resize needs both a width and a height, so a menu with an initial height of 0 is left for
    // Show to size.
    m_dpi.SetDPI(dpi);
    NeedUpdate();
    Invalidate();
    if (CWindowWnd* window = CWindowWnd::FromHandle(m_hWndPaint);
        window && m_szInitWindowSize.cx > 0 && m_szInitWindowSize.cy > 0)
        window->ResizeClient(m_dpi.Scale(m_szInitWindowSize.cx), m_dpi.Scale(m_szInitWindowSize.cy));
}

void CPaintManagerUI::AddFont(int index, const FontSpec& font, bool isDefault) {
    m_fonts[index] = font;
    // The first font serves as the default until one is marked as such.
    if (isDefault || m_fonts.size() == 1) m_defaultFont = font;
}

FontSpec CPaintManagerUI::GetFont(int index) const {
    const auto it = m_fonts.find(index);
    FontSpec font = it != m_fonts.end() ? it->second : m_defaultFont;
    // The stored font stays unscaled and the copy is scaled on each request, so DPI changes don't
    // add up.
    font.size = m_dpi.Scale(font.size);
    return font;
}

FontList CPaintManagerUI::GetFontList() const {
    FontList list;
    // An index without a font gives the default one, which is what -1 is used for here.
    list.defaultFont = GetFont(-1);
    if (!m_fonts.empty()) {
        const int last = m_fonts.rbegin()->first;
        // Gaps are filled with the default so that position equals index: fonts 0 and 3 give a
        // list of four, with the default at 1 and 2.
        for (int i = 0; i <= last; ++i) list.fonts.push_back(GetFont(i));
    }
    return list;
}

std::wstring CPaintManagerUI::ResolveText(std::wstring_view text) const {
    return language::Resolve(text, m_pTextQuery);
}

void CPaintManagerUI::TakeLookFrom(const CPaintManagerUI& other) {
    // Fonts are taken as a set, or not at all if this window has its own.
    if (m_fonts.empty()) {
        m_fonts = other.m_fonts;
        m_defaultFont = other.m_defaultFont;
    }
    m_dwDefaultFontColor = other.m_dwDefaultFontColor;
    m_dwDefaultDisabledColor = other.m_dwDefaultDisabledColor;
    // Tags that already have a list here keep it; the colours above are replaced in any case.
    for (const auto& [tag, list] : other.m_defaultAttributes) m_defaultAttributes.try_emplace(tag, list);
    SetDPI(other.GetDPI());
}

void CPaintManagerUI::AddDefaultAttributeList(std::wstring_view tag, std::wstring_view list) {
    // Stored under the lower-case tag, as the lookup expects; a second list for the same tag
    // replaces the first.
    m_defaultAttributes[LowerTag(tag)] = list;
}

std::wstring CPaintManagerUI::GetDefaultAttributeList(std::wstring_view tag) const {
    const auto it = m_defaultAttributes.find(LowerTag(tag));
    return it != m_defaultAttributes.end() ? it->second : std::wstring();
}

bool CPaintManagerUI::AddOptionGroup(std::wstring_view group, CControlUI* control) {
    if (group.empty() || !control) return false;
    auto it = m_optionGroups.find(group);
    if (it == m_optionGroups.end()) it = m_optionGroups.emplace(std::wstring(group), std::vector<CControlUI*>{}).first;
    // A control joins a group once, so it is not visited twice when the group's selection changes.
    if (std::find(it->second.begin(), it->second.end(), control) != it->second.end()) return false;
    it->second.push_back(control);
    return true;
}

std::vector<CControlUI*> CPaintManagerUI::GetOptionGroup(std::wstring_view group) const {
    const auto it = m_optionGroups.find(group);
    // Returned as a copy, so COptionUI can walk it while handlers change the group.
    return it != m_optionGroups.end() ? it->second : std::vector<CControlUI*>{};
}

void CPaintManagerUI::RemoveOptionGroup(std::wstring_view group, CControlUI* control) {
    const auto it = m_optionGroups.find(group);
    if (it != m_optionGroups.end()) std::erase(it->second, control);
}

std::wstring CPaintManagerUI::FindImageFile(std::wstring_view file) const {
    return skin::ChooseImageFile(file, m_dpi.GetScale());
}

Size CPaintManagerUI::GetImageSize(std::wstring_view file) const {
    // The size is that of the file chosen for the current scale, or zero if none can be read.
    return skin::ImageSize(FindImageFile(file)).value_or(Size{});
}

Size CPaintManagerUI::MeasureText(std::wstring_view text, int font) const {
    // Measured as one line, with an ampersand counted as an ordinary character.
    return GetTextRenderer().Measure(GetFont(font), text, 0, DT_SINGLELINE | DT_NOPREFIX);
}

TextRenderer& CPaintManagerUI::GetTextRenderer() const {
    // Created on first use, then shared by measuring and painting.
    if (!m_textRenderer) m_textRenderer = std::make_unique<TextRenderer>();
    return *m_textRenderer;
}

void CPaintManagerUI::Paint(Image& target, std::span<const Rect> dirty) {
    if (target.IsEmpty()) return;
    // The scaled fonts are built once per paint, not per area.
    const FontList fonts = GetFontList();
    Canvas canvas(target, GetTextRenderer(), fonts);
    for (const Rect& rect : dirty) {
        const Rect area = rect.Intersect(target.Bounds());
        if (area.IsEmpty()) continue;
        // The clip lasts for one pass of the loop, so drawing for one area can't spill into
        // another.
        const Canvas::Clip clip(canvas, area);
        // The order is the stacking: background, control tree, then the tooltip on top.
        canvas.FillBackdrop(area, kWindowBackground);
        if (m_pRoot && m_pRoot->IsOwnVisible()) m_pRoot->DoPaint(canvas, area);
        m_toolTip.Paint(canvas, area);
    }
}

}  // namespace toolkit
