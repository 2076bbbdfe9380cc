// Lays out and draws text with pango. It keeps its pango context, one font description per distinct
// font and the most recently used layouts, so repainting unchanged texts costs no shaping. One per UI
// thread (pango's default font map is per thread); not thread-safe.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "toolkit/Font.h"
#include "toolkit/Geometry.h"

typedef struct _cairo cairo_t;
typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;
typedef struct _PangoFontDescription PangoFontDescription;

namespace toolkit {

class TextRenderer {
public:
    // One drawn text, for checks that no text of a window is cut.
    struct DrawnText {
        std::wstring text;
        Rect rect;        // the rectangle it was drawn in
        Rect ink;         // the pixels its glyphs touch
        Rect clip;        // what the canvas left drawable
        bool ellipsized;  // an end ellipsis took the place of its end
        // Part of it is not shown: shortened, or ink outside its rectangle or the drawable part.
        bool IsCut() const { return ellipsized || (!ink.IsEmpty() && ink.Intersect(rect.Intersect(clip)) != ink); }
    };
    using DrawObserver = std::function<void(const DrawnText&)>;

    // Families tried after a font's own face, so that Chinese text always finds its glyphs.
    static constexpr const char* kFallbackFamilies = "WenQuanYi Micro Hei,DejaVu Sans,sans-serif";

    explicit TextRenderer(std::size_t layoutCacheSize = 1024);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Draws text inside rect (and clipped to it) with the DT_ flags of toolkit/TextFlags.h.
    void Draw(cairo_t* cr, const FontSpec& font, std::wstring_view text, const Rect& rect, ARGB colour,
              std::uint32_t flags);

    // The size the text takes when drawn with these flags in a rectangle `width` pixels wide (the width
    // matters only for word breaks and ellipses).
    Size Measure(const FontSpec& font, std::wstring_view text, int width, std::uint32_t flags);

    // Where the caret before character `index` (clamped to the text) lies in the text drawn on one line
    // without prefix marks (DT_SINGLELINE | DT_NOPREFIX, left aligned): pixels from the text's start.
    int CaretOffset(const FontSpec& font, std::wstring_view text, std::size_t index);

    std::size_t CachedLayouts() const { return lru_.size(); }

    // Told of every text drawn from now on (none: nothing is told).
    void SetDrawObserver(DrawObserver observer) { observer_ = std::move(observer); }

private:
    struct LayoutKey {
        int fontId;
        std::wstring text;
        int width;   // -1 when the layout does not depend on it
        int height;  // -1 likewise
        std::uint32_t flags;
        friend bool operator==(const LayoutKey&, const LayoutKey&) = default;
    };
    struct LayoutKeyHash {
        std::size_t operator()(const LayoutKey& key) const;
    };
    struct GObjectUnref {
        void operator()(void* object) const;
    };
    struct FontDescriptionFree {
        void operator()(PangoFontDescription* description) const;
    };
    struct CachedLayout {
        LayoutKey key;
        std::unique_ptr<PangoLayout, GObjectUnref> layout;
        int logicalX, logicalY, logicalWidth, logicalHeight;
        Rect ink;  // the pixels the glyphs touch, drawn at the layout's origin
        bool ellipsized;
    };

    int FontId(const FontSpec& font);
    const CachedLayout& Layout(const FontSpec& font, std::wstring_view text, int width, int height,
                               std::uint32_t flags);

    std::unique_ptr<PangoContext, GObjectUnref> context_;
    std::vector<std::pair<FontSpec, std::unique_ptr<PangoFontDescription, FontDescriptionFree>>> fonts_;
    std::size_t capacity_;
    std::list<CachedLayout> lru_;  // most recently used first
    std::unordered_map<LayoutKey, std::list<CachedLayout>::iterator, LayoutKeyHash> index_;
    DrawObserver observer_;
};

}  // namespace toolkit
