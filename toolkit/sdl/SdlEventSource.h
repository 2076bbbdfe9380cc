// The UI thread's loop waits here on SDL's events and the message queue together: posting a message
// wakes the wait with one registered SDL user event, so the loop blocks instead of polling.
//
// Create, Wait and DispatchReady on the UI thread; Wake from any thread. Plug it in with
// platform::SetEventSource and take it out again (SetEventSource(nullptr)) before destroying it.
#pragma once

#include <SDL_events.h>

#include <atomic>
#include <cstdint>
#include <functional>

#include "platform/EventSource.h"
#include "toolkit/sdl/SdlVideo.h"

namespace toolkit::sdl {

class SdlEventSource final : public platform::EventSource {
public:
    using Handler = std::function<void(const SDL_Event&)>;

    // Every SDL event but the wake-ups goes to handler, on the UI thread, from DispatchReady.
    explicit SdlEventSource(Handler handler = {});
    ~SdlEventSource() override;
    SdlEventSource(const SdlEventSource&) = delete;
    SdlEventSource& operator=(const SdlEventSource&) = delete;

    void SetHandler(Handler handler) { handler_ = std::move(handler); }

    // False when SDL could not start or had no user event left to register.
    bool ok() const { return video_.ok() && wakeEvent_ != kNoEvent; }

    void Wait(std::optional<platform::Clock::time_point> deadline) override;
    void Wake() override;
    void DispatchReady() override;

private:
    static constexpr std::uint32_t kNoEvent = static_cast<std::uint32_t>(-1);

    SdlVideo video_;
    std::uint32_t wakeEvent_;
    // Set while a wake-up event is queued, so that many posts queue one.
    std::atomic<bool> wakeQueued_{false};
    Handler handler_;
};

}  // namespace toolkit::sdl
