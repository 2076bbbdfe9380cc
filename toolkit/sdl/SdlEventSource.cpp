#include "toolkit/sdl/SdlEventSource.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <climits>

namespace toolkit::sdl {

SdlEventSource::SdlEventSource(Handler handler)
    : wakeEvent_(video_.ok() ? SDL_RegisterEvents(1) : kNoEvent), handler_(std::move(handler)) {}

SdlEventSource::~SdlEventSource() {
    if (wakeEvent_ != kNoEvent) SDL_FlushEvent(wakeEvent_);
}

void SdlEventSource::Wait(std::optional<platform::Clock::time_point> deadline) {
    // No event argument: SDL only waits until one is queued and leaves it for DispatchReady.
    if (!deadline) {
        SDL_WaitEventTimeout(nullptr, -1);
        return;
    }
    // SDL counts whole milliseconds and may end a little early: wait again for what is left.
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - platform::Clock::now()).count();
        if (left <= 0) return;
        if (SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<long long>(left, INT_MAX))) == 1) return;
    }
}

void SdlEventSource::Wake() {
    if (wakeEvent_ == kNoEvent || wakeQueued_.exchange(true)) return;
    SDL_Event event{};
    event.type = wakeEvent_;
    if (SDL_PushEvent(&event) != 1) wakeQueued_.store(false);
}

void SdlEventSource::DispatchReady() {
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        if (event.type == wakeEvent_) {
            // A wake-up that races with this store is not lost: the loop looks at its queue after
            // DispatchReady and before it waits again.
            wakeQueued_.store(false);
            continue;
        }
        if (handler_) handler_(event);
    }
}

}  // namespace toolkit::sdl
