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

KeptLayouts::Entry* KeptLayouts::entryFor(std::string_view text, const std::string& key, const TextMeasure& measure,
                                          bool& exact) {
    Entry* latest = nullptr;
    for (Entry& entry : entries_) {
        if (entry.key != key || !isOf(entry, measure)) continue;
        if (entry.text.size() == text.size() && entry.text == text) {
            exact = true;
            return &entry;
        }
        if (latest == nullptr || entry.lastUse > latest->lastUse) latest = &entry;
    }
    exact = false;
    return latest;
}

std::shared_ptr<const TextLayout> KeptLayouts::layoutOf(std::string_view text, const Font& font, LayoutOptions options,
                                                        const TextMeasure& measure) {
    std::string key = layoutKeyOf(font, options);
    bool exact = false;
    Entry* latest = entryFor(text, key, measure, exact);  // else the layout in this font and options asked for last
    if (exact) {
        latest->lastUse = ++uses_;
        return latest->layout;
    }
    // From the layout before the edit where there is one: a text given anew may still share
    // paragraphs with it, and the layout made so is the one a fresh layout gives.
    std::optional<TextEdit> edit;
    if (latest != nullptr) edit = editBetween(latest->text, text);
    return keepNew(text, font, options, measure, std::move(key), latest, edit);
}

std::shared_ptr<const TextLayout> KeptLayouts::layoutWithin(std::string_view text, const Font& font, LayoutOptions options,
                                                            const TextMeasure& measure, std::size_t lines) {
    std::string key = layoutKeyOf(font, options);
    bool exact = false;
    Entry* latest = entryFor(text, key, measure, exact);
    if (exact) {
        latest->lastUse = ++uses_;
        return latest->layout->lineCount() > lines ? nullptr : latest->layout;
    }
    std::optional<TextEdit> edit;
    if (latest != nullptr) {
        edit = editBetween(latest->text, text);
        if (latest->layout->linesUntouchedBy(*edit) + 1 > lines) {
            // Asked for, it stays: the next key is answered from it again.
            latest->lastUse = ++uses_;
            return nullptr;
        }
    }
    return keepNew(text, font, options, measure, std::move(key), latest, edit);
}

std::shared_ptr<const TextLayout> KeptLayouts::keepNew(std::string_view text, const Font& font, LayoutOptions options,
                                                       const TextMeasure& measure, std::string key, const Entry* latest,
                                                       const std::optional<TextEdit>& edit) {
    std::shared_ptr<const TextLayout> layout =
        latest != nullptr && edit ? std::make_shared<const TextLayout>(text, font, options, measure, *latest->layout, *edit)
                                  : std::make_shared<const TextLayout>(text, font, options, measure);
    // In the place of the layout asked for least lately: the text before the edit stays, for
    // an undo, a Backspace after a letter, a note switched back to.
    Entry& kept = place();
    kept.text.assign(text);
    kept.measure = measure.identity();
    kept.key = std::move(key);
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
