#include "host/runtime/objects/KeptLayouts.h"

#include <algorithm>
#include <optional>

#include "host/runtime/objects/Object.h"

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

KeptLayouts::Base KeptLayouts::baseFor(std::string_view text, const Font& font, const LayoutOptions& options,
                                       const TextMeasure& measure) {
    Base base;
    // The text as it stands is asked for most: found by its length first, without an edit.
    for (Entry& entry : entries_)
        if (entry.text.size() == text.size() && entry.key.matches(font, options) && isOf(entry, measure) &&
            entry.text == text)
            return {&entry, TextEdit{text.size(), text.size(), text.size()}};
    // The others from the one asked for last: a text typed into is found at once, and only a
    // text that shares less than it changes with the one asked for last (a note switched back
    // to) is compared with the older ones.
    std::vector<Entry*> byUse;
    byUse.reserve(entries_.size());
    for (Entry& entry : entries_)
        if (entry.key.matches(font, options) && isOf(entry, measure)) byUse.push_back(&entry);
    std::sort(byUse.begin(), byUse.end(), [](const Entry* a, const Entry* b) { return a->lastUse > b->lastUse; });
    std::size_t nearest = 0;
    for (Entry* entry : byUse) {
        const TextEdit edit = editBetween(entry->text, text);
        const std::size_t changed = (edit.oldEnd - edit.begin) + (edit.newEnd - edit.begin);
        if (base.entry == nullptr || changed < nearest) {
            base = {entry, edit};
            nearest = changed;
        }
        if (nearest < text.size()) break;
    }
    return base;
}

std::shared_ptr<const TextLayout> KeptLayouts::layoutOf(std::string_view text, const Font& font, LayoutOptions options,
                                                        const TextMeasure& measure) {
    const Base base = baseFor(text, font, options, measure);
    if (base.exact()) {
        base.entry->lastUse = ++uses_;
        return base.entry->layout;
    }
    // From the nearest layout where there is one: a text given anew may still share
    // paragraphs with it, and the layout made so is the one a fresh layout gives.
    return keepNew(text, font, options, measure, base);
}

std::shared_ptr<const TextLayout> KeptLayouts::layoutWithin(std::string_view text, const Font& font, LayoutOptions options,
                                                            const TextMeasure& measure, std::size_t lines) {
    const Base base = baseFor(text, font, options, measure);
    if (base.exact()) {
        base.entry->lastUse = ++uses_;
        return base.entry->layout->lineCount() > lines ? nullptr : base.entry->layout;
    }
    if (base.entry != nullptr && base.entry->layout->linesUntouchedBy(base.edit) + 1 > lines) {
        // Asked for, it stays: the next key is answered from it again.
        base.entry->lastUse = ++uses_;
        return nullptr;
    }
    return keepNew(text, font, options, measure, base);
}

std::shared_ptr<const TextLayout> KeptLayouts::keepNew(std::string_view text, const Font& font, LayoutOptions options,
                                                       const TextMeasure& measure, const Base& base) {
    std::shared_ptr<const TextLayout> layout =
        base.entry != nullptr
            ? std::make_shared<const TextLayout>(text, font, options, measure, *base.entry->layout, base.edit)
            : std::make_shared<const TextLayout>(text, font, options, measure);
    // In the place of the layout asked for least lately: the text before the edit stays, for
    // an undo, a Backspace after a letter, a note switched back to.
    Entry& kept = place();
    kept.text.assign(text);
    kept.measure = measure.identity();
    if (!kept.key.matches(font, options)) kept.key = LayoutKey::of(font, options);
    kept.lastUse = ++uses_;
    kept.layout = std::move(layout);
    return kept.layout;
}

std::shared_ptr<const TextLayout> keptLayoutOf(const Object& object, std::string_view text, const Font& font,
                                               LayoutOptions options, const TextMeasure& measure) {
    if (object.keptLayouts() == nullptr) object.keptLayouts() = std::make_shared<KeptLayouts>();
    return object.keptLayouts()->layoutOf(text, font, options, measure);
}

std::shared_ptr<const TextLayout> keptLayoutWithin(const Object& object, std::string_view text, const Font& font,
                                                   LayoutOptions options, const TextMeasure& measure, std::size_t lines) {
    if (object.keptLayouts() == nullptr) object.keptLayouts() = std::make_shared<KeptLayouts>();
    return object.keptLayouts()->layoutWithin(text, font, options, measure, lines);
}

std::shared_ptr<const TextLayout> keptLayoutOf(const Object& object, const Font& font, LayoutOptions options,
                                               const TextMeasure& measure) {
    return keptLayoutOf(object, object.text(), font, options, measure);
}

std::shared_ptr<const TextLayout> keptLayoutWithin(const Object& object, const Font& font, LayoutOptions options,
                                                   const TextMeasure& measure, std::size_t lines) {
    return keptLayoutWithin(object, object.text(), font, options, measure, lines);
}

}  // namespace host
