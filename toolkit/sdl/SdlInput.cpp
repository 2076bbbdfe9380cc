/*
 * Turns one SDL event at a time into an InputEvent, or into nothing when it carries no input.
 * TranslateInput chooses by event type, fills the common fields through Make and then adds the
 * button, key, text or wheel data. Nothing is remembered between calls: double clicks come from
 * SDL's own click count, and modifiers from the key event itself or, for the mouse, from SDL's
 * current keyboard state.
 */
#include "toolkit/sdl/SdlInput.h"

#include <utility>

#include "platform/TextCodec.h"

namespace toolkit::sdl {
namespace {

// The keys outside the runs that VirtualKey computes. Left and right modifiers share a code, as do
// both Enter keys, so the side is lost here. Keypad 0 needs an entry because SDL numbers it after
// keypad 9, not before keypad 1.
constexpr std::pair<SDL_Keycode, std::uint32_t> kKeys[] = {
    {SDLK_BACKSPACE, VK_BACK},   {SDLK_TAB, VK_TAB},           {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},  {SDLK_ESCAPE, VK_ESCAPE},     {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, VK_PRIOR},     {SDLK_PAGEDOWN, VK_NEXT},     {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},        {SDLK_LEFT, VK_LEFT},         {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},      {SDLK_DOWN, VK_DOWN},         {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},    {SDLK_LSHIFT, VK_SHIFT},      {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},    {SDLK_RCTRL, VK_CONTROL},     {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},        {SDLK_KP_0, VK_NUMPAD0},      {SDLK_KP_MULTIPLY, VK_MULTIPLY},
    {SDLK_KP_PLUS, VK_ADD},      {SDLK_KP_MINUS, VK_SUBTRACT}, {SDLK_KP_PERIOD, VK_DECIMAL},
    {SDLK_KP_DIVIDE, VK_DIVIDE}, {SDLK_MINUS, VK_OEM_MINUS},   {SDLK_PERIOD, VK_OEM_PERIOD},
};

// Each KMOD mask covers the left and the right key, so either one sets the flag.
std::uint32_t Modifiers(std::uint16_t mod) {
    return (mod & KMOD_SHIFT ? kModShift : 0) | (mod & KMOD_CTRL ? kModControl : 0) | (mod & KMOD_ALT ? kModAlt : 0);
}

std::uint32_t ModifiersNow() { return Modifiers(static_cast<std::uint16_t>(SDL_GetModState())); }

InputEvent Make(InputKind kind, std::uint32_t windowId, Point point = {}) {
    InputEvent in;
    in.kind = kind;
    in.windowId = windowId;
    in.point = point;
    return in;
}

MouseButton Button(std::uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return MouseButton::Left;
        case SDL_BUTTON_RIGHT:
            return MouseButton::Right;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::Middle;
        // Further buttons still produce an event, with None as the button, instead of being
        // dropped.
        default:
            return MouseButton::None;
    }
}

// Both kinds of editing event end here. A null text becomes an empty composition.
InputEvent Composition(std::uint32_t windowId, const char* text, int start) {
    InputEvent in = Make(InputKind::Composition, windowId);
    in.text = platform::Utf8ToWide(text ? text : "");
    in.compositionCursor = start;
    return in;
}

}  // namespace

std::uint32_t VirtualKey(SDL_Keycode key) {
    // SDL names letter keys by the lower-case character, virtual keys use the upper-case one:
    // SDLK_c gives 'A' + 2, which is 'C'.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<std::uint32_t>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<std::uint32_t>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + static_cast<std::uint32_t>(key - SDLK_F1);
    // The run starts at 1, hence the extra step: SDLK_KP_3 gives VK_NUMPAD0 + 1 + 2, the code of
    // keypad 3.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return VK_NUMPAD0 + 1 + static_cast<std::uint32_t>(key - SDLK_KP_1);
    for (const auto& [sdl, vk] : kKeys)
        if (sdl == key) return vk;
    return 0;
}

std::optional<InputEvent> TranslateInput(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& b = event.button;
            // Starts out as a release; a press replaces the kind below.
            InputEvent in = Make(InputKind::MouseUp, b.windowID, {b.x, b.y});
            in.button = Button(b.button);
            // The second press of a double click comes as one, the third as a plain press again.
            if (event.type == SDL_MOUSEBUTTONDOWN)
                in.kind = b.clicks % 2 == 0 ? InputKind::DoubleClick : InputKind::MouseDown;
            in.modifiers = ModifiersNow();
            return in;
        }
        case SDL_MOUSEMOTION: {
            InputEvent in = Make(InputKind::MouseMove, event.motion.windowID, {event.motion.x, event.motion.y});
            in.modifiers = ModifiersNow();
            return in;
        }
        case SDL_MOUSEWHEEL: {
            const SDL_MouseWheelEvent& w = event.wheel;
            InputEvent in = Make(InputKind::MouseWheel, w.windowID, {w.mouseX, w.mouseY});
            // A flipped device reports the opposite sign, so y of -2 with the flipped direction
            // becomes 2 lines.
            in.wheelLines = w.direction == SDL_MOUSEWHEEL_FLIPPED ? -w.y : w.y;
            if (in.wheelLines == 0) return std::nullopt;  // a sideways scroll
            in.modifiers = ModifiersNow();
            return in;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_KeyboardEvent& k = event.key;
            InputEvent in = Make(event.type == SDL_KEYDOWN ? InputKind::KeyDown : InputKind::KeyUp, k.windowID);
            in.key = VirtualKey(k.keysym.sym);
            // Taken from the event, so it holds the modifiers as they were at this key, even if
            // later events are already queued.
            in.modifiers = Modifiers(k.keysym.mod);
            in.repeat = k.repeat != 0;
            return in;
        }
        case SDL_TEXTINPUT: {
            InputEvent in = Make(InputKind::Text, event.text.windowID);
            in.text = platform::Utf8ToWide(event.text.text);
            return in;
        }
        case SDL_TEXTEDITING:
            return Composition(event.edit.windowID, event.edit.text, event.edit.start);
        case SDL_TEXTEDITING_EXT:
            return Composition(event.editExt.windowID, event.editExt.text, event.editExt.start);
        case SDL_WINDOWEVENT:
            // Leaving is the one window event that counts as pointer input; the others yield
            // nothing here.
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) return Make(InputKind::MouseLeave, event.window.windowID);
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

}  // namespace toolkit::sdl
