// The paint batch and its painting: every item's new image state is collected first and all
// of them are drawn in one pass with screen updates held, so no intermediate look is seen.
// Each item keeps the pictures of its looks once found, so that painting it again costs no
// search of the image cache.

#include "library/items/Painting.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <vector>

#include "host/api/Text.h"
#include "library/items/ItemNames.h"

namespace olva {

namespace {

constexpr std::int32_t notFoundPauseMilliseconds = 500;
// A batch holds the items of one step: a few. More are painted from a list on the heap.
constexpr std::size_t entriesOnTheStack = 32;

// The image state's offset; a state outside 2 to 6 has none (no step writes one).
std::optional<std::int16_t> offsetOfState(const Instance& lib, std::int16_t imageState) {
    if (imageState < ovxNoFocus || imageState > ovxDown) return std::nullopt;
    return lib.settings.statusTranslate[imageState];
}

// A picture of the image table under code, cached from now on; nothing when the table has none.
const host::Picture* findInImageTable(Instance& lib, std::int32_t imageCode) {
    if (!lib.tcImages || !lib.tcImages->isOpen()) return nullptr;
    if (!lib.tcImages->qLocate(host::Value(static_cast<std::int64_t>(imageCode)))) return nullptr;
    const host::Value field = (*lib.tcImages)(2);
    const host::Picture* picture = field.asPicture();
    if (!picture) return nullptr;
    return &lib.ovxImageArray.insert_or_assign(imageCode, picture->tagged(std::to_string(imageCode)));
}

void reportNotFound(Instance& lib, std::string_view name, const std::string& imageCodeText) {
    lib.host.beep();
    lib.host.message("ovxLib; getBmp(..), " + std::string(name) + " code: " + imageCodeText + " not found");
    lib.host.sleep(notFoundPauseMilliseconds);
}

// The picture of an image code of a name, or nothing (reported) when there is none.
const host::Picture* pictureOf(Instance& lib, std::string_view name, std::optional<std::int16_t> code,
                               std::int16_t offset) {
    if (!code) {
        reportNotFound(lib, name, "");
        return nullptr;
    }
    const std::int32_t imageCode = std::int32_t{*code} + offset;
    if (const host::Picture* cached = lib.ovxImageArray.find(imageCode)) return cached;
    if (const host::Picture* found = findInImageTable(lib, imageCode)) return found;
    reportNotFound(lib, name, std::to_string(imageCode));
    return nullptr;
}

// The item's look in an image state, kept with the item while the image cache stands.
const host::Picture* lookOfItem(Instance& lib, ObjectRecord& item, std::string_view spelled, std::int16_t state,
                                std::int16_t offset) {
    if (item.looksVersion != lib.ovxImageArray.version()) {
        item.looks.fill(nullptr);
        item.looksVersion = lib.ovxImageArray.version();
    }
    if (const host::Picture* known = item.looks[state]) return known;
    const host::Picture* picture = pictureOf(lib, spelled, item.reading.paintCode, offset);
    // Finding a code in the table adds it to the cache, whose version then moves on.
    if (picture != nullptr && item.looksVersion == lib.ovxImageArray.version()) item.looks[state] = picture;
    return picture;
}

}  // namespace

const host::Picture* quietLookOfItem(Instance& lib, ObjectRecord& item, std::int16_t imageState) {
    const std::optional<std::int16_t> offset = offsetOfState(lib, imageState);
    if (!offset || !item.reading.paintCode) return nullptr;
    if (item.looksVersion == lib.ovxImageArray.version() && item.looks[imageState] != nullptr)
        return item.looks[imageState];
    const std::int32_t imageCode = std::int32_t{*item.reading.paintCode} + *offset;
    if (const host::Picture* cached = lib.ovxImageArray.find(imageCode)) return cached;
    return findInImageTable(lib, imageCode);
}

namespace {

// An entry of the batch to paint, with its item on the calling form.
struct ToPaint {
    const PaintBatch::Entry* entry;
    ObjectRecord* item;
};

// "paint NAME=STATE NAME=STATE ...", made in the text kept for it, which is sized once and
// then filled in.
void writePaintLine(Instance& lib, const ToPaint* painted, std::size_t count) {
    constexpr std::string_view head = "paint";
    std::size_t length = head.size();
    for (std::size_t index = 0; index < count; ++index) length += 1 + painted[index].entry->name().size() + 2;  // " NAME=S"
    std::string& line = lib.paintLine;
    line.resize(length);
    char* place = line.data();
    place = std::copy(head.begin(), head.end(), place);
    for (std::size_t index = 0; index < count; ++index) {
        const std::string& name = painted[index].entry->name();
        *place++ = ' ';
        place = std::copy(name.begin(), name.end(), place);
        *place++ = '=';
        // Image states are 2 to 6; any other number is written whole.
        const std::int16_t state = painted[index].entry->state;
        if (state >= 0 && state <= 9) {
            *place++ = static_cast<char>('0' + state);
        } else {
            char digits[8];
            const auto written = std::to_chars(digits, digits + sizeof digits, state);
            const std::size_t offset = static_cast<std::size_t>(place - line.data());
            line.resize(line.size() - 1 + static_cast<std::size_t>(written.ptr - digits));
            place = std::copy(digits, written.ptr, line.data() + offset);
        }
    }
    lib.host.journal(line);
}

// The item an entry names on the calling form: its own record, or, for an entry made on
// another form, the record of that name here; nullptr when the form has no such item.
ObjectRecord* itemOnCallingForm(Instance& lib, FormRecord& callingForm, const PaintBatch::Entry& entry) {
    ObjectRecord* item = &entry.item->form == &callingForm ? entry.item : findRecordNamed(callingForm, entry.name());
    if (item == nullptr) {
        host::UIObject object(lib.host);
        if (!object.attach(entry.name())) return nullptr;
        item = recordOf(lib, callingForm, object);
    }
    return item != nullptr && attachRecord(lib, *item) ? item : nullptr;
}

// Sorted by name without regard to case: the order of the journal line, and then of painting,
// so that a journal shows the notes of missing pictures in the order of its line. The entries
// for items of the calling form are ordered by their records' places in that order.
void sortByName(FormRecord& form, ToPaint* painted, std::size_t count) {
    if (count < 2) return;
    rankNames(form);
    const auto ranked = [](const ToPaint& painting) { return painting.entry->item == painting.item; };
    std::sort(painted, painted + count, [&](const ToPaint& left, const ToPaint& right) {
        if (ranked(left) && ranked(right)) return left.item->nameRank < right.item->nameRank;
        return left.entry->item->foldedName < right.entry->item->foldedName;
    });
}

void paintEntries(Instance& lib, FormRecord& form, ToPaint* painted, std::size_t count) {
    if (lib.host.journalWanted()) {
        sortByName(form, painted, count);
        writePaintLine(lib, painted, count);
    }
    lib.host.delayScreenUpdates(true);
    for (std::size_t index = 0; index < count; ++index) {
        const PaintBatch::Entry& entry = *painted[index].entry;
        ObjectRecord& item = *painted[index].item;
        const auto offset = offsetOfState(lib, entry.state);
        if (!offset) continue;
        const host::Picture* picture = lookOfItem(lib, item, entry.name(), entry.state, *offset);
        // The picture is handed over as it is cached, not copied.
        if (picture != nullptr)
            item.handle.setPicture(*picture);
        else
            item.handle.setPicture(host::Picture());
    }
    lib.host.delayScreenUpdates(false);
}

}  // namespace


void emptyBatch(Instance& lib) { lib.bmpArray.clear(); }

host::Picture getBmp(Instance& lib, std::string_view name, std::int16_t offset) {
    const host::Picture* picture = pictureOf(lib, name, readName(lib, name).paintCode, offset);
    return picture != nullptr ? *picture : host::Picture();
}

void setAllBmps(Instance& lib) {
    const std::vector<PaintBatch::Entry>& batched = lib.bmpArray.entries();
    if (batched.empty()) return;
    // Nothing that painting does (a picture assigned, a missing one reported) reaches the
    // library again, so the entries stay as they are while the pass reads them.
    std::array<ToPaint, entriesOnTheStack> onTheStack;
    std::vector<ToPaint> onTheHeap;
    ToPaint* painted = onTheStack.data();
    if (batched.size() > entriesOnTheStack) {
        onTheHeap.resize(batched.size());
        painted = onTheHeap.data();
    }
    // Only the entries whose item is on the calling form are painted and told: an item of a
    // form that has closed meanwhile, or a name that is on no form, is left out.
    FormRecord& form = callingForm(lib);
    std::size_t count = 0;
    for (const PaintBatch::Entry& entry : batched)
        if (ObjectRecord* item = itemOnCallingForm(lib, form, entry)) painted[count++] = {&entry, item};
    if (count > 0) paintEntries(lib, form, painted, count);
}

}  // namespace olva
