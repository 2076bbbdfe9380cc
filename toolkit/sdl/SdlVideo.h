// Keeps SDL's video subsystem initialised while it lives (SDL counts the holders). UI thread.
#pragma once

namespace toolkit::sdl {

class SdlVideo {
public:
    SdlVideo();
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    // False when no video driver could start (no display and no dummy driver): nothing else will work.
    bool ok() const { return ok_; }

private:
    bool ok_;
};

}  // namespace toolkit::sdl
