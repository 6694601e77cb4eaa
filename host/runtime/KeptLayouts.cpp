#include "host/runtime/KeptLayouts.h"

#include <algorithm>
#include <optional>

#include "host/runtime/Object.h"

namespace host {

bool KeptLayouts::isOf(const Entry& entry, const TextMeasure& measure) {
    const std::weak_ptr<const void> identity = measure.identity();
    return !entry.measure.owner_before(identity) && !identity.owner_before(entry.measure);
}

KeptLayouts::Entry& KeptLayouts::place() {
    if (entries_.size() < entriesKept) return entries_.emplace_back();
    return *std::min_element(entries_.begin(), entries_.end(),
                             [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
}

std::shared_ptr<const TextLayout> KeptLayouts::layoutOf(std::string_view text, const Font& font, LayoutOptions options,
                                                        const TextMeasure& measure) {
    const std::string key = layoutKeyOf(font, options);
    Entry* latest = nullptr;  // the layout in this font and options asked for last
    for (Entry& entry : entries_) {
        if (entry.key != key || !isOf(entry, measure)) continue;
        if (entry.text.size() == text.size() && entry.text == text) {
            entry.lastUse = ++uses_;
            return entry.layout;
        }
        if (latest == nullptr || entry.lastUse > latest->lastUse) latest = &entry;
    }
    // From the layout before the edit where there is one: a text given anew may still share
    // paragraphs with it, and the layout made so is the one a fresh layout gives.
    std::optional<TextEdit> edit;
    if (latest != nullptr) edit = editBetween(latest->text, text);
    std::shared_ptr<const TextLayout> layout =
        edit ? std::make_shared<const TextLayout>(text, font, options, measure, *latest->layout, *edit)
             : std::make_shared<const TextLayout>(text, font, options, measure);
    // In the place of the layout asked for least lately: the text before the edit stays, for
    // an undo, a Backspace after a letter, a note switched back to.
    Entry& kept = place();
    kept.text.assign(text);
    kept.measure = measure.identity();
    kept.key = key;
    kept.lastUse = ++uses_;
    kept.layout = std::move(layout);
    return kept.layout;
}

std::shared_ptr<const TextLayout> keptLayoutOf(const Object& object, const Font& font, LayoutOptions options,
                                               const TextMeasure& measure) {
    if (object.keptLayouts == nullptr) object.keptLayouts = std::make_shared<KeptLayouts>();
    return object.keptLayouts->layoutOf(object.text, font, options, measure);
}

}  // namespace host
