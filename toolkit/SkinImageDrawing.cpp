/*
 * Parses the description, reads the named file, decodes it and draws it in one pass. A step that
 * fails returns false before the canvas is touched. The decoded image is dropped on return, so
 * each call decodes again.
 */
#include "toolkit/SkinImageDrawing.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "toolkit/CPaintManagerUI.h"
#include "toolkit/Canvas.h"
#include "toolkit/ImageDescription.h"
#include "toolkit/SkinResources.h"

namespace toolkit {

bool DrawSkinImage(Canvas& canvas, const CPaintManagerUI* manager, const Rect& item, std::wstring_view description) {
    const ImageDescription image = ParseImageDescription(description);
    if (image.file.empty()) return false;
    const std::wstring file = manager ? manager->FindImageFile(image.file) : image.file;
    const std::optional<std::string> bytes = skin::ReadFile(file);
    if (!bytes) return false;
    const std::optional<Image> decoded =
        Image::Decode({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()});
    if (!decoded) return false;
    const auto scale = [manager](int v) { return manager ? manager->GetDPIObj()->Scale(v) : v; };
    // Both corners are offsets from the item's top left. At a scale of 150, an item at left 100
    // with dest from 10 to 30 is drawn from 115 to 145.
    const Rect dest = image.dest.IsEmpty()
                          ? item
                          : Rect{item.left + scale(image.dest.left), item.top + scale(image.dest.top),
                                 item.left + scale(image.dest.right), item.top + scale(image.dest.bottom)};
    canvas.DrawImage(*decoded, dest, image.source);
    return true;
}

}  // namespace toolkit
