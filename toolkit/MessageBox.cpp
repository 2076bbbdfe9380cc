/*
 * Builds a small window from a layout string held in the code, runs it modally and returns the
 * code it ended with. A call from outside the owner's thread first moves itself to that thread.
 * The window object lives on the heap and deletes itself once its window is destroyed.
 */
#include "toolkit/MessageBox.h"

#include <string>

#include "toolkit/CLabelUI.h"
#include "toolkit/WindowImplBase.h"

namespace toolkit {
namespace {

// OnLayoutLoaded and OnClick look up "text" and "ok" by these names, so a rename has to be made in
// both places.
constexpr std::wstring_view kLayout =
    L"<Window size=\"360,150\" caption=\"0,0,0,150\">"
    L"<VerticalLayout bkcolor=\"#FFF4F4F4\" inset=\"16,16,16,12\" childpadding=\"8\">"
    L"<Label name=\"text\" wordbreak=\"true\" align=\"center\" textcolor=\"#FF202020\"/>"
    L"<HorizontalLayout height=\"30\"><Control/>"
    L"<Button name=\"ok\" text=\"OK\" width=\"90\" bkcolor=\"#FFE0E0E0\" hotbkcolor=\"#FFD0D0D0\"/>"
    L"<Control/></HorizontalLayout>"
    L"</VerticalLayout></Window>";

class CMessageBoxWnd final : public WindowImplBase {
public:
    explicit CMessageBoxWnd(std::wstring_view text) : m_sText(text) {}

    void OnClick(TNotifyUI& msg) override {
        if (msg.pSender && msg.pSender->GetName() == L"ok") Close(IDOK);
    }

protected:
    std::wstring GetNativeClassName() const override { return L"MessageBox"; }
    std::wstring GetLayoutId() const override { return std::wstring(kLayout); }
    void OnLayoutLoaded() override {
        // The caller's text; as in every label, a "${key}" in it is resolved when drawn.
        if (CControlUI* label = m_pm.FindControl(L"text")) label->SetText(m_sText);
    }
    bool ResponseDefaultKeyEvent(WPARAM key) override {
        if (key == VK_RETURN || key == VK_ESCAPE) Close(IDOK);
        return true;
    }
    // The base class has to run first: after the delete no member may be touched.
    void OnWindowDestroyed(HWND hwnd) override {
        WindowImplBase::OnWindowDestroyed(hwnd);
        delete this;
    }

private:
    std::wstring m_sText;
};

}  // namespace

int MessageBox(HWND owner, std::wstring_view text, std::wstring_view caption, UINT) {
    // Inside the lambda the thread test no longer holds, so the nested call goes on to create the
    // box. Capturing by reference works because this frame waits for the result.
    if (owner && platform::IsWindow(owner) && !platform::IsWindowThread(owner)) {
        int result = 0;
        const std::wstring textCopy(text);
        const std::wstring captionCopy(caption);
        platform::InvokeOnWindowThread(owner, [&] { result = MessageBox(owner, textCopy, captionCopy); });
        return result;
    }
    auto* box = new CMessageBoxWnd(text);
    if (!box->Create(owner, caption, WS_POPUP | WS_CLIPCHILDREN, WS_EX_TOOLWINDOW)) return 0;
    box->CenterWindow();
    // The box may have deleted itself by the time ShowModal returns, so nothing but the returned
    // value is used.
    return static_cast<int>(box->ShowModal());
}

}  // namespace toolkit
