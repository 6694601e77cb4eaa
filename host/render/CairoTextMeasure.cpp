#include "host/render/CairoTextMeasure.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "host/api/Geometry.h"
#include "host/runtime/text/TextDirection.h"
#include "host/runtime/text/UnicodeText.h"

namespace host::render {

namespace {

constexpr double twipsPerPoint = 20.0;
// Characters of paragraphs kept per font before the store starts anew; a long note is some
// tens of thousands.
constexpr std::size_t charactersKept = 2'000'000;
// A text as wide as its characters (no kerning, no optional ligatures); what a script needs
// to be read is shaped all the same.
constexpr const char* fontFeatures = "kern 0, liga 0, clig 0";

double pixels(int pangoUnits) { return static_cast<double>(pangoUnits) / PANGO_SCALE; }

PangoContext* contextOf(PangoFontMap* fontMap, PangoDirection direction, int scale) {
    PangoContext* context = pango_font_map_create_context(fontMap);
    PangoMatrix matrix = PANGO_MATRIX_INIT;
    pango_matrix_scale(&matrix, scale, scale);
    pango_context_set_matrix(context, &matrix);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    // Advances in proportion to the size: the layout holds at every scale.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
    pango_context_set_base_dir(context, direction);
    return context;
}

// The character of starts that holds byte offset at.
std::size_t characterHolding(std::span<const std::size_t> starts, std::size_t at) {
    auto after = std::upper_bound(starts.begin(), starts.end(), at);
    return after == starts.begin() ? 0 : static_cast<std::size_t>(after - starts.begin()) - 1;
}

// The caret places of a one-line layout from left to right, as the arrow keys walk them
// (strong cursors), as indexes into starts.
std::vector<std::size_t> visualOrderOf(PangoLayout* layout, std::span<const std::size_t> starts) {
    const std::size_t count = starts.size();
    auto indexOf = [&](int index, int trailing) {
        std::size_t at = characterHolding(starts, static_cast<std::size_t>(std::max(0, index)));
        return std::min(at + static_cast<std::size_t>(std::max(0, trailing)), count - 1);
    };
    auto step = [&](std::size_t from, int direction, std::size_t& to) {
        int index = 0;
        int trailing = 0;
        const auto at = static_cast<int>(from == count - 1 ? starts[count - 1] : starts[from]);
        pango_layout_move_cursor_visually(layout, TRUE, at, 0, direction, &index, &trailing);
        if (index < 0 || index == G_MAXINT) return false;
        to = indexOf(index, trailing);
        return true;
    };
    // To the left end, then along to the right end.
    std::size_t leftmost = 0;
    for (std::size_t guard = 0, to = 0; guard <= count && step(leftmost, -1, to) && to != leftmost; ++guard) leftmost = to;
    std::vector<std::size_t> order{leftmost};
    std::vector<bool> seen(count, false);
    seen[leftmost] = true;
    for (std::size_t guard = 0, to = 0; guard <= count && step(order.back(), +1, to) && !seen[to]; ++guard) {
        seen[to] = true;
        order.push_back(to);
    }
    return order;
}

}  // namespace

CairoTextMeasure::CairoTextMeasure() = default;

CairoTextMeasure::~CairoTextMeasure() {
    drawnLines_.clear();
    for (KnownFont& entry : fonts_) pango_font_description_free(entry.description);
    if (fontMap_ == nullptr) return;
    for (auto& byScale : contexts_)
        for (PangoContext* context : byScale) g_object_unref(context);
    g_object_unref(fontMap_);
}

PangoContext* CairoTextMeasure::context(bool rightToLeft, int scale) const {
    if (fontMap_ == nullptr) {
        fontMap_ = pango_cairo_font_map_new();
        for (int each = 1; each <= 2; ++each) {
            contexts_[0][each - 1] = contextOf(fontMap_, PANGO_DIRECTION_LTR, each);
            contexts_[1][each - 1] = contextOf(fontMap_, PANGO_DIRECTION_RTL, each);
        }
    }
    return contexts_[rightToLeft ? 1 : 0][std::clamp(scale, 1, 2) - 1];
}

CairoTextMeasure::KnownFont& CairoTextMeasure::known(const Font& font) const {
    auto same = [&](const KnownFont& entry) {
        return entry.font.size == font.size && entry.font.bold == font.bold && entry.font.family == font.family;
    };
    auto found = std::find_if(fonts_.begin(), fonts_.end(), same);
    if (found != fonts_.end()) return *found;
    KnownFont& entry = fonts_.emplace_back();
    entry.font = font;
    entry.description = pango_font_description_new();
    pango_font_description_set_family(entry.description, font.family.c_str());
    pango_font_description_set_weight(entry.description, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    const double points = font.size > 0 ? font.size : 8;
    pango_font_description_set_absolute_size(entry.description, points * twipsPerPoint / twipsPerPixel * PANGO_SCALE);
    // The line layout of the font the family names, not of a fallback.
    PangoContext* atScaleOne = context(false, 1);
    if (PangoFont* loaded = pango_font_map_load_font(fontMap_, atScaleOne, entry.description)) {
        cairo_font_extents_t extents;
        cairo_scaled_font_extents(pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(loaded)), &extents);
        entry.metrics = {static_cast<int>(std::lround(extents.ascent)), std::max(1, static_cast<int>(std::lround(extents.height)))};
        g_object_unref(loaded);
    }
    return entry;
}

PangoLayout* CairoTextMeasure::lineLayout(const Font& font, int scale, std::string_view line, bool rightToLeft,
                                          PangoAttrList* attributes) const {
    PangoLayout* layout = pango_layout_new(context(rightToLeft, scale));
    pango_layout_set_auto_dir(layout, FALSE);
    pango_layout_set_font_description(layout, known(font).description);
    const std::string valid = isValidUtf8(line) ? std::string(line) : validUtf8(line);
    pango_layout_set_text(layout, valid.data(), static_cast<int>(valid.size()));
    PangoAttrList* list = attributes != nullptr ? pango_attr_list_ref(attributes) : pango_attr_list_new();
    pango_attr_list_insert_before(list, pango_attr_font_features_new(fontFeatures));
    pango_layout_set_attributes(layout, list);
    pango_attr_list_unref(list);
    return layout;
}

// A line as it is drawn: laid out by Pango, or, for a line of plain ASCII characters that the
// form's font draws alone (most of a form's text), its glyphs as shaped, in runs of one colour:
// shaping the text alone costs a good part less than laying a line out (no break analysis, no
// line), and draws the very glyphs at the very places the layout has them.
class CairoTextMeasure::DrawnLine {
public:
    DrawnLine() = default;
    DrawnLine(const DrawnLine&) = delete;
    DrawnLine& operator=(const DrawnLine&) = delete;
    ~DrawnLine() {
        if (layout != nullptr) g_object_unref(layout);
        for (const Run& run : runs) pango_glyph_item_free(run.glyphs);
    }

    struct Run {
        PangoGlyphItem* glyphs = nullptr;
        int x = 0;  // from the line's start, in Pango units
        std::uint32_t colour = 0;
    };
    PangoLayout* layout = nullptr;
    std::vector<Run> runs;
    std::string text;  // the runs' text
};

namespace {

// Printable ASCII only: no tab, no control character, nothing another script's shaping or
// another font takes part in.
bool isPlainAscii(std::string_view line) {
    return std::all_of(line.begin(), line.end(), [](char byte) { return byte >= 0x20 && byte < 0x7F; });
}

PangoAttrList* colourAttributesOf(std::span<const CairoTextMeasure::ColourRun> colours) {
    PangoAttrList* attributes = pango_attr_list_new();
    auto sixteenBits = [](std::uint32_t channel) { return static_cast<guint16>(channel * 0x101); };
    for (const CairoTextMeasure::ColourRun& run : colours) {
        PangoAttribute* attribute = pango_attr_foreground_new(
            sixteenBits((run.colour >> 16) & 0xFF), sixteenBits((run.colour >> 8) & 0xFF), sixteenBits(run.colour & 0xFF));
        attribute->start_index = static_cast<guint>(run.begin);
        attribute->end_index = static_cast<guint>(run.end);
        pango_attr_list_insert(attributes, attribute);
    }
    return attributes;
}

// The colour a run's attributes give it (0xRRGGBB), black without one.
std::uint32_t colourOf(const PangoGlyphItem& run) {
    std::uint32_t colour = 0;
    for (GSList* each = run.item->analysis.extra_attrs; each != nullptr; each = each->next) {
        const auto* attribute = static_cast<const PangoAttribute*>(each->data);
        if (attribute->klass->type != PANGO_ATTR_FOREGROUND) continue;
        const PangoColor& value = reinterpret_cast<const PangoAttrColor*>(attribute)->color;
        colour = static_cast<std::uint32_t>(value.red >> 8) << 16 | static_cast<std::uint32_t>(value.green >> 8) << 8 |
                 static_cast<std::uint32_t>(value.blue >> 8);
    }
    return colour;
}

// A plain line's glyphs as the layout shapes them (one item, left to right, in the form's
// font with its features), split where the colours change; false where another font takes
// part (a character the form's font lacks), for the layout to draw.
bool shapePlainLine(PangoContext* context, const PangoFontDescription* description, std::string_view line,
                    std::span<const CairoTextMeasure::ColourRun> colours, CairoTextMeasure::DrawnLine& drawn) {
    drawn.text.assign(line);
    const char* text = drawn.text.c_str();
    const int length = static_cast<int>(drawn.text.size());
    PangoAttrList* itemAttributes = pango_attr_list_new();
    pango_attr_list_insert(itemAttributes, pango_attr_font_desc_new(description));
    pango_attr_list_insert(itemAttributes, pango_attr_font_features_new(fontFeatures));
    GList* items = pango_itemize_with_base_dir(context, PANGO_DIRECTION_LTR, text, 0, length, itemAttributes, nullptr);
    pango_attr_list_unref(itemAttributes);
    if (items == nullptr || items->next != nullptr) {
        g_list_free_full(items, reinterpret_cast<GDestroyNotify>(pango_item_free));
        return false;
    }
    auto* whole = g_slice_new0(PangoGlyphItem);
    whole->item = static_cast<PangoItem*>(items->data);
    g_list_free(items);
    whole->glyphs = pango_glyph_string_new();
    pango_shape_item(whole->item, text, length, nullptr, whole->glyphs, PANGO_SHAPE_NONE);
    PangoAttrList* colourAttributes = colourAttributesOf(colours);
    GSList* runs = pango_glyph_item_apply_attrs(whole, text, colourAttributes);
    pango_attr_list_unref(colourAttributes);
    int x = 0;
    for (GSList* each = runs; each != nullptr; each = each->next) {
        auto* run = static_cast<PangoGlyphItem*>(each->data);
        drawn.runs.push_back({run, x, colourOf(*run)});
        x += pango_glyph_string_get_width(run->glyphs);
    }
    g_slist_free(runs);
    return true;
}

}  // namespace

const CairoTextMeasure::DrawnLine& CairoTextMeasure::drawnLine(const Font& font, int scale, std::string_view line,
                                                               bool rightToLeft, std::span<const ColourRun> colours) const {
    std::string key = font.family;
    key += '\x1F';
    key += std::to_string(font.size);
    key += font.bold ? 'b' : 'n';
    key += static_cast<char>('0' + std::clamp(scale, 1, 2));
    key += rightToLeft ? 'r' : 'l';
    for (const ColourRun& run : colours) {
        key += std::to_string(run.begin);
        key += ',';
        key += std::to_string(run.end);
        key += ',';
        key += std::to_string(run.colour);
        key += ';';
    }
    key += '\x1F';
    key.append(line);
    if (auto found = drawnLines_.find(key); found != drawnLines_.end()) return *found->second;
    if (drawnLines_.size() >= drawnLinesKept) drawnLines_.clear();
    auto drawn = std::make_unique<DrawnLine>();
    if (rightToLeft || !isPlainAscii(line) ||
        !shapePlainLine(contexts_[0][std::clamp(scale, 1, 2) - 1], known(font).description, line, colours, *drawn)) {
        drawn = std::make_unique<DrawnLine>();
        PangoAttrList* attributes = colourAttributesOf(colours);
        drawn->layout = lineLayout(font, scale, line, rightToLeft, attributes);
        pango_attr_list_unref(attributes);
        // Shaped now, while the text is at hand, so that a frame drawing it again shapes nothing.
        pango_layout_get_line_readonly(drawn->layout, 0);
    }
    return *drawnLines_.emplace(std::move(key), std::move(drawn)).first->second;
}

void CairoTextMeasure::show(cairo_t* cairo, const DrawnLine& line) {
    if (line.layout != nullptr) {
        cairo_move_to(cairo, 0, 0);
        pango_cairo_show_layout_line(cairo, pango_layout_get_line_readonly(line.layout, 0));
        return;
    }
    // Each run at its place, moved to by the matrix (Cairo's current point would round it to
    // a 256th of a pixel), in its colour as Pango's renderer sets it.
    for (const DrawnLine::Run& run : line.runs) {
        cairo_save(cairo);
        cairo_translate(cairo, static_cast<double>(run.x) / PANGO_SCALE, 0);
        cairo_set_source_rgba(cairo, ((run.colour >> 16) & 0xFF) * 0x101 / 65535., ((run.colour >> 8) & 0xFF) * 0x101 / 65535.,
                              (run.colour & 0xFF) * 0x101 / 65535., 1.);
        cairo_move_to(cairo, 0, 0);
        pango_cairo_show_glyph_item(cairo, line.text.c_str(), run.glyphs);
        cairo_restore(cairo);
    }
}

std::vector<double> CairoTextMeasure::characterAdvances(const Font& font, std::string_view paragraph,
                                                        std::span<const std::size_t> starts) const {
    return advancesByPiece(font, paragraph, starts);
}

// A paragraph is shaped word by word, each word with the blank after it and each kept on its
// own, so that a key shapes again only its word: shaping reaches across no blank (no
// kerning, no ligature here, and letters join and clusters form within words). A word's
// advances are the same wherever it stands, so that any run of whole words of a paragraph,
// measured alone, measures as it does in the paragraph (a layout re-broken after an edit
// measures only such a run).
std::vector<double> CairoTextMeasure::advancesByPiece(const Font& font, std::string_view paragraph,
                                                      std::span<const std::size_t> starts) const {
    std::vector<double> advances;
    advances.reserve(starts.size() - 1);
    std::size_t first = 0;  // the piece's first character
    std::vector<std::size_t> pieceStarts;
    while (first + 1 < starts.size()) {
        std::size_t last = first + 1;
        while (last + 1 < starts.size() && (paragraph[starts[last] - 1] != ' ' || starts[last] - starts[last - 1] != 1))
            ++last;
        pieceStarts.clear();
        for (std::size_t index = first; index <= last; ++index) pieceStarts.push_back(starts[index] - starts[first]);
        const std::vector<double>& piece =
            shapedAdvances(font, paragraph.substr(starts[first], starts[last] - starts[first]), pieceStarts);
        advances.insert(advances.end(), piece.begin(), piece.end());
        first = last;
    }
    return advances;
}

const std::vector<double>& CairoTextMeasure::shapedAdvances(const Font& font, std::string_view paragraph,
                                                            std::span<const std::size_t> starts) const {
    static const std::vector<double> none;
    const std::size_t count = starts.empty() ? 0 : starts.size() - 1;
    if (count == 0) return none;
    KnownFont& entry = known(font);
    std::string key(paragraph);
    if (auto measured = entry.advances.find(key); measured != entry.advances.end() && measured->second.size() == count)
        return measured->second;
    std::vector<double> advances(count, 0.0);
    PangoLayout* layout = lineLayout(font, 1, paragraph, isRightToLeftParagraph(paragraph));
    PangoLayoutIter* runs = pango_layout_get_iter(layout);
    do {
        const PangoGlyphItem* run = pango_layout_iter_get_run_readonly(runs);
        if (run == nullptr) continue;
        const PangoGlyphString* glyphs = run->glyphs;
        for (int glyph = 0; glyph < glyphs->num_glyphs; ++glyph) {
            const auto at = static_cast<std::size_t>(run->item->offset + glyphs->log_clusters[glyph]);
            advances[std::min(characterHolding(starts, at), advances.size() - 1)] += pixels(glyphs->glyphs[glyph].geometry.width);
        }
    } while (pango_layout_iter_next_run(runs));
    pango_layout_iter_free(runs);
    g_object_unref(layout);
    if (entry.charactersKept + advances.size() > charactersKept) {
        entry.advances.clear();
        entry.charactersKept = 0;
    }
    entry.charactersKept += advances.size();
    std::vector<double>& kept = entry.advances[std::move(key)];
    kept = std::move(advances);
    return kept;
}

double CairoTextMeasure::advance(const Font& font, std::string_view text) const {
    if (text.empty()) return 0;
    const std::vector<std::size_t> starts = characterStarts(text);
    double width = 0;
    for (double advance : characterAdvances(font, text, starts)) width += advance;
    return width;
}

FontMetrics CairoTextMeasure::metrics(const Font& font) const { return known(font).metrics; }

std::optional<LineShape> CairoTextMeasure::shapeLine(const Font& font, std::string_view line,
                                                     std::span<const std::size_t> starts, bool rightToLeft) const {
    if (starts.empty()) return std::nullopt;
    PangoLayout* layout = lineLayout(font, 1, line, rightToLeft);
    LineShape shape;
    const std::size_t count = starts.size();
    for (std::size_t at = 0; at < count; ++at) {
        PangoRectangle strong;
        pango_layout_get_cursor_pos(layout, static_cast<int>(starts[at]), &strong, nullptr);
        shape.caretX.push_back(pixels(strong.x));
        if (at + 1 == count) {
            shape.extentLeft.push_back(pixels(strong.x));
            shape.extentRight.push_back(pixels(strong.x));
            break;
        }
        PangoRectangle extent;
        pango_layout_index_to_pos(layout, static_cast<int>(starts[at]), &extent);
        shape.extentLeft.push_back(pixels(std::min(extent.x, extent.x + extent.width)));
        shape.extentRight.push_back(pixels(std::max(extent.x, extent.x + extent.width)));
    }
    shape.visualOrder = visualOrderOf(layout, starts);
    // A place the walk did not reach (a cluster Pango takes whole) goes beside the place
    // nearest to it, so that every place stays reachable.
    std::vector<bool> reached(count, false);
    for (std::size_t at : shape.visualOrder) reached[at] = true;
    for (std::size_t at = 0; at < count; ++at) {
        if (reached[at]) continue;
        auto nearer = [&](std::size_t a, std::size_t b) {
            return std::abs(shape.caretX[a] - shape.caretX[at]) < std::abs(shape.caretX[b] - shape.caretX[at]);
        };
        auto nearest = std::min_element(shape.visualOrder.begin(), shape.visualOrder.end(), nearer);
        const bool after = shape.caretX[at] >= shape.caretX[*nearest];
        shape.visualOrder.insert(after ? nearest + 1 : nearest, at);
    }
    g_object_unref(layout);
    return shape;
}

}  // namespace host::render
