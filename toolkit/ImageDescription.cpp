/*
 * Turns an image description into its fields, treating text without an equals sign as a bare file
 * name.
 */
#include "toolkit/ImageDescription.h"

#include "toolkit/AttributeParse.h"

namespace toolkit {

ImageDescription ParseImageDescription(std::wstring_view description) {
    ImageDescription image;
    if (description.find(L'=') == std::wstring_view::npos) {
        image.file = description;
        return image;
    }
    // Names match in any case and unknown ones are skipped. file and res fill the same field, so
    // the later one wins.
    for (const auto& [name, value] : ParseAttributeList(description)) {
        if (EqualsNoCase(name, L"file") || EqualsNoCase(name, L"res"))
            image.file = value;
        else if (EqualsNoCase(name, L"restype"))
            image.resType = value;
        else if (EqualsNoCase(name, L"dest"))
            image.dest = ParseRect(value);
        else if (EqualsNoCase(name, L"source"))
            image.source = ParseRect(value);
    }
    return image;
}

}  // namespace toolkit
