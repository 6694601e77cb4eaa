#include "host/runtime/KeptLayouts.h"

#include <algorithm>
#include <optional>

#include "host/runtime/Object.h"

namespace host {

bool KeptLayouts::isOf(const Entry& entry, const TextMeasure& measure) {
    const std::weak_ptr<const void> identity = measure.identity();
    return !entry.measure.owner_before(identity) && !identity.owner_before(entry.measure);
}

KeptLayouts::Entry& KeptLayouts::placeFor(const Entry* edited) {
    // An edited text takes the place of the text it was made from, which shows no more.
    if (edited != nullptr) return entries_[static_cast<std::size_t>(edited - entries_.data())];
    if (entries_.size() < entriesKept) return entries_.emplace_back();
    return *std::min_element(entries_.begin(), entries_.end(),
                             [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
}

std::shared_ptr<const TextLayout> KeptLayouts::layoutOf(std::string_view text, const Font& font, LayoutOptions options,
                                                        const TextMeasure& measure, std::uint64_t assignment) {
    const std::string key = layoutKeyOf(font, options);
    Entry* latest = nullptr;  // the layout in this font and options asked for last
    for (Entry& entry : entries_) {
        if (entry.key != key || !isOf(entry, measure)) continue;
        if (entry.text.size() == text.size() && entry.text == text) {
            entry.lastUse = ++uses_;
            entry.assignment = assignment;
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
    Entry* edited = latest != nullptr && latest->assignment == assignment ? latest : nullptr;
    Entry& place = placeFor(edited);
    if (edited != nullptr) {
        // The kept text takes the edit, not a copy of the whole text.
        place.text.replace(edit->begin, edit->oldEnd - edit->begin, text.substr(edit->begin, edit->newEnd - edit->begin));
    } else {
        place.text.assign(text);
    }
    place.measure = measure.identity();
    place.key = key;
    place.assignment = assignment;
    place.lastUse = ++uses_;
    place.layout = std::move(layout);
    return place.layout;
}

std::shared_ptr<const TextLayout> keptLayoutOf(const Object& object, const Font& font, LayoutOptions options,
                                               const TextMeasure& measure) {
    if (object.keptLayouts == nullptr) object.keptLayouts = std::make_shared<KeptLayouts>();
    return object.keptLayouts->layoutOf(object.text, font, options, measure, object.textAssignments);
}

}  // namespace host
