/*
 * Turns a text, a font and flags into a pango layout, keeps it in a least-recently-used cache, and
 * uses it for drawing, measuring and caret positions. Draw, Measure and CaretOffset all go through
 * Layout, which normalises the request into a key and shapes the text only on a miss. The list
 * owns the layouts and the hash index holds iterators into it, so both must change together. A
 * reference returned by Layout is good only until that entry is evicted, so use it before laying
 * out many more texts.
 */
#include "toolkit/TextRenderer.h"

#include <pango/pangocairo.h>

#include <cmath>

#include "platform/TextCodec.h"
#include "toolkit/TextFlags.h"

namespace toolkit {
namespace {

// What the layout shows: prefix marks taken out, and where the one to underline went (-1: none).
struct ShownText {
    std::wstring text;
    std::ptrdiff_t accelerator = -1;
};

// "&x" shows x underlined, "&&" shows "&"; a single line shows no line breaks.
ShownText PrepareText(std::wstring_view text, std::uint32_t flags) {
    // "Save &As" gives "Save As" with accelerator 5, and "A&&B" gives "A&B" with none. Only the
    // first mark sets the underline, later ones are just removed, and a lone "&" at the end is
    // dropped.
    ShownText shown;
    shown.text.reserve(text.size());
    const bool prefix = !(flags & DT_NOPREFIX);
    const bool single = flags & DT_SINGLELINE;
    for (std::size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        if (single && (c == L'\r' || c == L'\n')) continue;
        if (prefix && c == L'&') {
            if (++i == text.size()) break;
            c = text[i];
            // The position is taken before the character is appended, so it indexes the shown
            // text, not the source text.
            if (c != L'&' && shown.accelerator < 0) shown.accelerator = static_cast<std::ptrdiff_t>(shown.text.size());
        }
        shown.text.push_back(c);
    }
    return shown;
}

// DT_SINGLELINE overrides DT_WORDBREAK.
bool Breaks(std::uint32_t flags) { return (flags & DT_WORDBREAK) && !(flags & DT_SINGLELINE); }

}  // namespace

void TextRenderer::GObjectUnref::operator()(void* object) const { g_object_unref(object); }

void TextRenderer::FontDescriptionFree::operator()(PangoFontDescription* description) const {
    pango_font_description_free(description);
}

// Covers the same five fields as the key's equality. A field added to the key should be mixed in
// here as well, or keys differing only in it will collide.
std::size_t TextRenderer::LayoutKeyHash::operator()(const LayoutKey& key) const {
    std::size_t h = std::hash<std::wstring>{}(key.text);
    for (const std::size_t v : {static_cast<std::size_t>(key.fontId), static_cast<std::size_t>(key.width),
                                static_cast<std::size_t>(key.height), static_cast<std::size_t>(key.flags)})
        h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

// The capacity is at least 1 because Layout returns the front entry after evicting; with 0 it
// would evict the entry it had just added.
TextRenderer::TextRenderer(std::size_t layoutCacheSize)
    : context_(pango_font_map_create_context(pango_cairo_font_map_get_default())),
      capacity_(std::max<std::size_t>(layoutCacheSize, 1)) {
    // Fixed rendering options, so text looks the same whatever the user's font settings say.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(context_.get(), options);
    cairo_font_options_destroy(options);
}

TextRenderer::~TextRenderer() = default;

// Returns the font's index in fonts_, adding it on first use. Entries are not removed or
// reordered, since cached layout keys hold these indices.
int TextRenderer::FontId(const FontSpec& font) {
    for (std::size_t i = 0; i < fonts_.size(); ++i)
        if (fonts_[i].first == font) return static_cast<int>(i);

    std::string families = platform::WideToUtf8(font.face);
    // The font's own face goes first in the comma-separated list; an empty face leaves just the
    // fallbacks.
    families += families.empty() ? "" : ",";
    families += kFallbackFamilies;
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, families.c_str());
    // An absolute size is in device units rather than points, scaled by PANGO_SCALE: size 12
    // becomes 12 * 1024 = 12288. Sizes below 1 are raised to 1.
    pango_font_description_set_absolute_size(description, std::max(font.size, 1) * double{PANGO_SCALE});
    pango_font_description_set_weight(description, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    fonts_.emplace_back(font, description);
    return static_cast<int>(fonts_.size() - 1);
}

// Width matters only when lines break or an ellipsis may be needed, and height only when both
// apply; otherwise they are -1 in the key. A plain label drawn in rectangles 80 and 200 wide thus
// shares one layout. DT_VCENTER and DT_BOTTOM stay out of the key because Draw applies them.
const TextRenderer::CachedLayout& TextRenderer::Layout(const FontSpec& font, std::wstring_view text, int width,
                                                       int height, std::uint32_t flags) {
    const bool breaks = Breaks(flags);
    const bool ellipsis = flags & DT_END_ELLIPSIS;
    // Only what changes the layout goes into the key, so more draws share one.
    LayoutKey key{
        FontId(font), std::wstring(text), breaks || ellipsis ? std::max(width, 0) : -1,
        breaks && ellipsis ? std::max(height, 0) : -1,
        flags & (DT_CENTER | DT_RIGHT | DT_WORDBREAK | DT_SINGLELINE | DT_NOPREFIX | DT_EDITCONTROL | DT_END_ELLIPSIS)};
    if (const auto found = index_.find(key); found != index_.end()) {
        // Splicing moves the node without invalidating iterators, so the index entry remains
        // correct.
        lru_.splice(lru_.begin(), lru_, found->second);
        return *found->second;
    }

    std::unique_ptr<PangoLayout, GObjectUnref> layout(pango_layout_new(context_.get()));
    PangoLayout* l = layout.get();
    pango_layout_set_font_description(l, fonts_[static_cast<std::size_t>(key.fontId)].second.get());

    const ShownText shown = PrepareText(text, flags);
    const std::string utf8 = platform::WideToUtf8(shown.text);
    pango_layout_set_text(l, utf8.data(), static_cast<int>(utf8.size()));

    PangoAttrList* attributes = pango_attr_list_new();
    if (font.underline) pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (shown.accelerator >= 0) {
        // Pango attributes count UTF-8 bytes, not wide characters, so the text before the mark is
        // converted to find its length. With two three-byte characters and "(" before an
        // underlined F, accelerator 3 becomes the byte range 7 to 8.
        const auto start = platform::WideToUtf8(std::wstring_view(shown.text).substr(0, shown.accelerator)).size();
        const auto length = platform::WideToUtf8(std::wstring_view(shown.text).substr(shown.accelerator, 1)).size();
        PangoAttribute* underline = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
        underline->start_index = static_cast<guint>(start);
        underline->end_index = static_cast<guint>(start + length);
        pango_attr_list_insert(attributes, underline);
    }
    pango_layout_set_attributes(l, attributes);
    // The layout holds its own reference to the list, so this one is released.
    pango_attr_list_unref(attributes);

    if (key.width >= 0) {
        // With a width set, pango aligns the lines itself, and Draw must not shift the text
        // horizontally again.
        pango_layout_set_width(l, key.width * PANGO_SCALE);
        pango_layout_set_alignment(l, flags & DT_CENTER  ? PANGO_ALIGN_CENTER
                                      : flags & DT_RIGHT ? PANGO_ALIGN_RIGHT
                                                         : PANGO_ALIGN_LEFT);
    } else if (flags & DT_CENTER) {
        // Lines aligned within the block; the block is placed in the rectangle when drawn.
        pango_layout_set_alignment(l, PANGO_ALIGN_CENTER);
    } else if (flags & DT_RIGHT) {
        pango_layout_set_alignment(l, PANGO_ALIGN_RIGHT);
    }
    if (breaks) pango_layout_set_wrap(l, flags & DT_EDITCONTROL ? PANGO_WRAP_WORD_CHAR : PANGO_WRAP_WORD);
    if (ellipsis) {
        pango_layout_set_ellipsize(l, PANGO_ELLIPSIZE_END);
        // The height limit lets wrapped text fill the rectangle's lines before the ellipsis cuts
        // the rest.
        if (key.height >= 0) pango_layout_set_height(l, std::max(key.height, 1) * PANGO_SCALE);
    }

    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(l, &ink, &logical);
    // The key is moved here and must not be read afterwards. The raw pointer l still works,
    // because the new entry now owns the layout.
    lru_.push_front(CachedLayout{std::move(key), std::move(layout), logical.x, logical.y, logical.width, logical.height,
                                 Rect{ink.x, ink.y, ink.x + ink.width, ink.y + ink.height},
                                 ellipsis && pango_layout_is_ellipsized(l) != 0});
    index_.emplace(lru_.front().key, lru_.begin());
    // Each miss adds one entry, so removing one is enough. The index entry goes first because its
    // key is read from the list node about to be destroyed.
    if (lru_.size() > capacity_) {
        index_.erase(lru_.back().key);
        lru_.pop_back();
    }
    return lru_.front();
}

void TextRenderer::Draw(cairo_t* cr, const FontSpec& font, std::wstring_view text, const Rect& rect, ARGB colour,
                        std::uint32_t flags) {
    if (text.empty() || rect.IsEmpty()) return;
    const CachedLayout& cached = Layout(font, text, rect.Width(), rect.Height(), flags);

    int x = rect.left;
    // A layout without a width is positioned here: a text 60 wide centred in a rectangle 100 wide
    // starts 20 in. If the text is wider, the free space is negative, so right-aligned text loses
    // its beginning and centred text both ends. Subtracting logicalX puts the logical box, not the
    // layout's origin, at that place.
    if (cached.key.width < 0) {
        const int free = rect.Width() - cached.logicalWidth;
        x += (flags & DT_CENTER ? free / 2 : flags & DT_RIGHT ? free : 0) - cached.logicalX;
    }
    const int freeHeight = rect.Height() - cached.logicalHeight;
    const int y = rect.top - cached.logicalY +
                  (flags & DT_VCENTER  ? freeHeight / 2
                   : flags & DT_BOTTOM ? freeHeight
                                       : 0);

    // A text that lies within its rectangle needs no clip of its own.
    const Rect ink{cached.ink.left + x, cached.ink.top + y, cached.ink.right + x, cached.ink.bottom + y};
    const bool inside = ink.Intersect(rect) == ink;
    if (observer_) {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        // Read before the text's own clip is set, so the observer sees what the caller left
        // drawable. Rounding outwards counts partly covered pixels as drawable.
        cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
        const Rect clip{static_cast<int>(std::floor(x1)), static_cast<int>(std::floor(y1)),
                        static_cast<int>(std::ceil(x2)), static_cast<int>(std::ceil(y2))};
        observer_({std::wstring(text), rect, ink, clip, cached.ellipsized});
    }
    // Save and restore keep the clip and colour set below from leaking into the caller's later
    // drawing.
    cairo_save(cr);
    if (!inside) {
        cairo_rectangle(cr, rect.left, rect.top, rect.Width(), rect.Height());
        cairo_clip(cr);
    }
    // The colour is split from 0xAARRGGBB into fractions, so 0xFF1F2328 gives alpha 1.0 and red 31
    // / 255.
    cairo_set_source_rgba(cr, (colour >> 16 & 0xFF) / 255.0, (colour >> 8 & 0xFF) / 255.0, (colour & 0xFF) / 255.0,
                          (colour >> 24) / 255.0);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, cached.layout.get());
    cairo_restore(cr);
}

// Ellipses are switched off, so the result is the full size the text wants, not a shortened one.
// Prefix marks are removed as in Draw and take no room.
Size TextRenderer::Measure(const FontSpec& font, std::wstring_view text, int width, std::uint32_t flags) {
    if (text.empty()) return {};
    if (width <= 0) flags &= ~DT_WORDBREAK;  // no width: lines break only where the text says
    const CachedLayout& cached = Layout(font, text, width, -1, flags & ~DT_END_ELLIPSIS);
    return {cached.logicalWidth, cached.logicalHeight};
}

// DT_NOPREFIX keeps every "&" in the layout, so the marks do not shift the index.
int TextRenderer::CaretOffset(const FontSpec& font, std::wstring_view text, std::size_t index) {
    if (text.empty() || index == 0) return 0;
    const CachedLayout& cached = Layout(font, text, -1, -1, DT_SINGLELINE | DT_NOPREFIX);
    if (index >= text.size()) return cached.logicalWidth;
    // Pango wants a byte offset into the UTF-8 text: if the first two characters take one and two
    // bytes, index 2 becomes offset 3.
    const auto bytes = platform::WideToUtf8(text.substr(0, index)).size();
    PangoRectangle pos;
    pango_layout_index_to_pos(cached.layout.get(), static_cast<int>(bytes), &pos);
    // Positions come in pango units and are rounded to whole pixels, so 10240 becomes 10.
    // Subtracting logicalX measures from the same left edge that Draw aligns to the rectangle.
    return PANGO_PIXELS(pos.x) - cached.logicalX;
}

}  // namespace toolkit
