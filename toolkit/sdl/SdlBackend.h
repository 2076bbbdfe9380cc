// The window backend on SDL2 (toolkit/WindowBackend.h), which is also the UI thread's event source:
// the platform's message loop waits here on SDL's events and its own queue together, and each time it
// is about to wait the windows paint what was invalidated.
//
// One native window per top-level window, borderless (the layouts draw their captions; a press on the
// caption area drags the window), dialogs and menus as tool windows kept above their owners. SDL's
// input becomes the messages of WindowBackend.h through InputDelivery; pointer events go to the
// window that holds the capture wherever the pointer is.
//
// UI thread only, except Wake. Create it, check ok(), Install it before the first window and
// Uninstall it (or destroy it) after the last one is gone.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "platform/EventSource.h"
#include "toolkit/DirtyRegion.h"
#include "toolkit/Image.h"
#include "toolkit/InputDelivery.h"
#include "toolkit/WindowBackend.h"
#include "toolkit/sdl/SdlCursors.h"
#include "toolkit/sdl/SdlEventSource.h"
#include "toolkit/sdl/SdlWindow.h"

namespace toolkit::sdl {

class SdlBackend final : public WindowBackend, public platform::EventSource {
public:
    SdlBackend();
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // False when SDL has no video (no display and no dummy driver): use the headless backend then.
    bool ok() const { return events_.ok(); }

    // Becomes the toolkit's window backend and the calling thread's event source; Uninstall undoes both.
    void Install();
    void Uninstall();

    // The icon of every window, those open and those to come.
    void SetWindowIcon(Image icon);
    // Paints every shown window's invalidated parts now; the loop does it whenever it goes idle.
    void PaintInvalidated();
    // The native window of a handle, or nullptr.
    SdlWindow* NativeWindow(HWND hwnd) const;

    // WindowBackend.
    bool CreateNativeWindow(HWND hwnd, const NativeWindowSpec& spec) override;
    void DestroyNativeWindow(HWND hwnd) override;
    void SetNativeShowState(HWND hwnd, NativeShowState state) override;
    void SetNativeRect(HWND hwnd, const Rect& rect) override;
    void SetNativeEnabled(HWND hwnd, bool enabled) override;
    void SetNativeTitle(HWND hwnd, const std::wstring& title) override;
    void SetNativeFrame(HWND hwnd, bool resizable, bool maximisable) override;
    void SetNativeFocus(HWND hwnd) override;
    void InvalidateNativeRect(HWND hwnd, const Rect& rect) override;
    void SetMouseCapture(HWND hwnd, bool captured) override;
    void SetCursorKind(HWND hwnd, CursorKind shape) override;
    void SetCaptionArea(HWND hwnd, const Rect& caption) override;
    std::vector<DisplayInfo> GetMonitors() override;
    void SetTextInput(HWND hwnd, bool active, const Rect& caret) override;

    // platform::EventSource.
    void Wait(std::optional<platform::Clock::time_point> deadline) override;
    void Wake() override;
    void DispatchReady() override;

private:
    struct Window {
        std::unique_ptr<SdlWindow> native;
        bool doubleClicks = false;
        NativeShowState state = NativeShowState::Hidden;
        bool enabled = true;
        Rect rect;  // on screen, as last set or reported
        DirtyRegion dirty;
        Size painted;  // the size of the surface last painted: another size repaints everything
    };

    Window* Find(HWND hwnd);
    const Window* Find(HWND hwnd) const;
    HWND FromNativeId(std::uint32_t id) const;
    void PaintOne(HWND hwnd);
    void HandleEvent(const SDL_Event& event);
    void HandleWindowEvent(HWND hwnd, const SDL_WindowEvent& event);
    void HandleFocusGained(HWND hwnd);
    void HandleFocusLost(HWND hwnd);
    void HandleInput(InputEvent in);

    SdlEventSource events_;  // first: it keeps SDL's video up for everything below
    SdlCursors cursors_;
    InputDelivery delivery_;
    std::map<std::uintptr_t, Window> windows_;
    std::map<std::uint32_t, HWND> byNativeId_;
    HWND capture_;
    HWND textInput_;
    Image icon_;
    bool installed_ = false;
};

}  // namespace toolkit::sdl
