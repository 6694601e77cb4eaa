// The paint batch and its painting: every item's new image state is collected first and all
// of them are drawn in one pass with screen updates held, so no intermediate look is seen.

#include "library/items/Painting.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "host/api/Text.h"
#include "library/items/ItemNames.h"

namespace olva {

namespace {

constexpr std::int32_t notFoundPauseMilliseconds = 500;

// The image state's offset; a state outside 2 to 6 has none (no step writes one).
std::optional<std::int16_t> offsetOfState(const Instance& lib, std::int16_t imageState) {
    if (imageState < ovxNoFocus || imageState > ovxDown) return std::nullopt;
    return lib.settings.statusTranslate[imageState];
}

// The code characters after the first prefix, as getBmp reads them: three at most, fewer
// where the name ends.
std::optional<std::int16_t> codeAfterPrefix(const Instance& lib, std::string_view name) {
    const std::size_t position = prefixPosition(lib, name);
    if (position == 0) return std::nullopt;
    return readCodeCharacters(host::subStr(name, position + lib.settings.ovxId.size(), 3));
}

// A picture of the image table under code, cached from now on; nothing when the table has none.
const host::Picture* findInImageTable(Instance& lib, std::int32_t imageCode) {
    if (!lib.tcImages || !lib.tcImages->isOpen()) return nullptr;
    if (!lib.tcImages->qLocate(host::Value(static_cast<std::int64_t>(imageCode)))) return nullptr;
    const host::Value field = (*lib.tcImages)(2);
    const host::Picture* picture = field.asPicture();
    if (!picture) return nullptr;
    auto [entry, added] = lib.ovxImageArray.insert_or_assign(imageCode, picture->tagged(std::to_string(imageCode)));
    return &entry->second;
}

host::Picture reportNotFound(Instance& lib, std::string_view name, const std::string& imageCodeText) {
    lib.host.beep();
    lib.host.message("ovxLib; getBmp(..), " + std::string(name) + " code: " + imageCodeText + " not found");
    lib.host.sleep(notFoundPauseMilliseconds);
    return host::Picture();
}

char foldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool lessNoCase(const std::string& left, const std::string& right) {
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(),
                                        [](char a, char b) {
                                            return static_cast<unsigned char>(foldCase(a)) <
                                                   static_cast<unsigned char>(foldCase(b));
                                        });
}

struct BatchEntry {
    std::string name;
    std::int16_t state;
    host::UIObject item;
};
using BatchEntries = std::vector<BatchEntry>;

// The entries whose item is on the calling form, each with its item; the others (an item of
// a form that has closed meanwhile, a name that is on no form) are neither painted nor
// journalled.
BatchEntries entriesOnCallingForm(Instance& lib) {
    BatchEntries entries;
    entries.reserve(lib.bmpArray.size());
    lib.bmpArray.forEach([&](const std::string& name, std::int16_t state) {
        host::UIObject item(lib.host);
        if (item.attach(name)) entries.push_back({name, state, std::move(item)});
    });
    return entries;
}

// Sorted by name without regard to case: the order of the journal line, and then of painting,
// so that a journal shows the notes of missing pictures in the order of its line.
void sortByName(BatchEntries& entries) {
    std::sort(entries.begin(), entries.end(),
              [](const auto& left, const auto& right) { return lessNoCase(left.name, right.name); });
}

std::string journalLine(const BatchEntries& entries) {
    std::string line = "paint";
    for (const auto& entry : entries) {
        line += ' ';
        line += entry.name;
        line += '=';
        line += std::to_string(entry.state);
    }
    return line;
}

}  // namespace

void batch(Instance& lib, std::string_view itemName, std::int16_t imageState) {
    // Items are batched by name, which tells them apart on one form only: what a step on
    // another form left in the batch goes before this form's items join it, or it would be
    // painted on this form's items of the same names.
    const std::int16_t formKey = callingFormKey(lib);
    if (formKey != lib.bmpArrayForm) {
        lib.bmpArray.empty();
        lib.bmpArrayForm = formKey;
    }
    lib.bmpArray.set(itemName, imageState);
}

void emptyBatch(Instance& lib) { lib.bmpArray.empty(); }

host::Picture getBmp(Instance& lib, std::string_view name, std::int16_t offset) {
    const auto code = codeAfterPrefix(lib, name);
    if (!code) return reportNotFound(lib, name, "");
    const std::int32_t imageCode = std::int32_t{*code} + offset;

    auto cached = lib.ovxImageArray.find(imageCode);
    if (cached != lib.ovxImageArray.end()) return cached->second;
    if (const host::Picture* found = findInImageTable(lib, imageCode)) return *found;
    return reportNotFound(lib, name, std::to_string(imageCode));
}

void setAllBmps(Instance& lib) {
    if (lib.bmpArray.isEmpty()) return;
    // Painting can report a missing picture (a message, a pause); the batch is read once
    // before that, so nothing seen during the pass can change what is painted.
    BatchEntries entries = entriesOnCallingForm(lib);
    if (entries.empty()) return;
    if (lib.host.journalWanted()) {
        sortByName(entries);
        lib.host.journal(journalLine(entries));
    }

    lib.host.delayScreenUpdates(true);
    for (auto& entry : entries) {
        const auto offset = offsetOfState(lib, entry.state);
        if (!offset) continue;
        entry.item.setPicture(getBmp(lib, entry.name, *offset));
    }
    lib.host.delayScreenUpdates(false);
}

}  // namespace olva
