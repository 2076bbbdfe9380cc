/*
 * Reads the skin's logo into memory and decodes it there; a missing file and a failed decode both
 * yield an empty image.
 */
#include "ui/AppIcon.h"

#include "toolkit/SkinResources.h"

toolkit::Image LoadAppIcon() {
    const std::optional<std::string> png = toolkit::skin::ReadFile(toolkit::skin::ChooseImageFile(L"logo.png", 300));
    if (!png) return {};
    std::optional<toolkit::Image> icon =
        toolkit::Image::Decode({reinterpret_cast<const std::uint8_t*>(png->data()), png->size()});
    return icon ? std::move(*icon) : toolkit::Image();
}
