// Opening and closing the library: the fixed settings, and the whole image table read into
// the picture cache, with the cursor kept open for codes that painting finds later.

#include "library/items/Lifecycle.h"

#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "host/api/Picture.h"
#include "library/items/ItemNames.h"
#include "library/items/RecordLookup.h"

namespace olva {

void setLibrarySettings(Settings& settings) {
    settings.calendarSun = defCalendarSun;
    settings.calendarMon = defCalendarMon;
    settings.calendarStart = 1;
    settings.ovxId = "ovx";
    settings.ovxImagesDb = "ovxIcons";
    settings.mode2Begins = 400;
    settings.mode3Begins = 500;
    settings.mode4Begins = 900;
    settings.statusTranslate[ovxNoFocus + ovxOff] = 1000;
    settings.statusTranslate[ovxNoFocus + ovxOn] = 7000;
    settings.statusTranslate[ovxInFocus + ovxOff] = 5000;
    settings.statusTranslate[ovxInFocus + ovxOn] = 9000;
    settings.statusTranslate[ovxDown] = 3000;
}

namespace {

constexpr const char* openingTitle = "ovxLib; open";

using CachedPictures = ImageCache::Map;

// Every record of the table into a cache, a later record under a code replacing an earlier
// one; nothing when a record holds no image code or no picture, when the table cannot be read
// to its end, or when its pictures together are more than the host may hold.
std::optional<CachedPictures> readImageTable(host::TCursor& cursor) {
    CachedPictures cache;
    bool readable = true;
    std::int64_t pixelCount = 0;
    const bool readToTheEnd = cursor.scan([&](host::TCursor& record) {
        const host::Value code = record(1);
        const host::Value picture = record(2);
        const auto number = code.isWholeNumber() ? code.asWholeNumber() : std::nullopt;
        if (!number || *number < std::numeric_limits<std::int16_t>::min() ||
            *number > std::numeric_limits<std::int16_t>::max() || !picture.isPicture()) {
            readable = false;
            return false;
        }
        pixelCount += picture.asPicture()->pixelCount();
        if (pixelCount > host::largestPictureSetPixels) {
            readable = false;
            return false;
        }
        const auto imageCode = static_cast<std::int32_t>(*number);
        cache.insert_or_assign(imageCode, picture.asPicture()->tagged(std::to_string(imageCode)));
        return true;
    });
    if (!readable || !readToTheEnd) return std::nullopt;
    return cache;
}

std::int64_t pixelsOf(const CachedPictures& cache) {
    std::int64_t pixels = 0;
    for (const auto& [code, picture] : cache) pixels += picture.pixelCount();
    return pixels;
}

// The looks of the forms' own image tables come before those of the working directory's
// table: for each code, the first table that has it gives its look. A table that cannot be
// read whole, or that would take the pictures beyond what the host may hold, is passed over
// with a message, and the others stand.
void takeFormImageTables(Instance& lib, CachedPictures& cache) {
    const std::vector<std::filesystem::path> tables = lib.host.formImageTables();
    for (auto table = tables.rbegin(); table != tables.rend(); ++table) {
        host::TCursor cursor(lib.host);
        std::optional<CachedPictures> looks;
        if (cursor.openFile(*table)) looks = readImageTable(cursor);
        if (!looks) {
            lib.host.msgInfo(openingTitle, "unable to read " + table->string());
            continue;
        }
        CachedPictures merged = cache;
        for (auto& [code, picture] : *looks) merged.insert_or_assign(code, picture);
        if (pixelsOf(merged) > host::largestPictureSetPixels) {
            lib.host.msgInfo(openingTitle, "unable to read " + table->string() + ": too many pixels with the other tables");
            continue;
        }
        cache = std::move(merged);
    }
}

}  // namespace

void openLibrary(Instance& lib) {
    lib.olvaInitOkay = false;
    setLibrarySettings(lib.settings);
    lib.settings.ovxImagesDb += ".db";
    rereadNames(lib);
    const std::string& tableName = lib.settings.ovxImagesDb;

    if (!lib.host.isFile(tableName)) {
        lib.host.msgInfo(openingTitle, "unable to locate " + tableName);
        return;
    }
    lib.tcImages = std::make_unique<host::TCursor>(lib.host);
    if (!lib.tcImages->open(tableName)) {
        lib.tcImages.reset();
        lib.host.msgInfo(openingTitle, "unable to open tCursor on " + tableName);
        return;
    }
    auto cache = readImageTable(*lib.tcImages);
    // A file whose table holds no picture at all is no image table: one box says so, where
    // painting would otherwise report every look of every item as not found.
    if (cache && cache->empty()) cache.reset();
    if (!cache) {
        // A table that cannot be read whole is not used at all: the library then behaves as
        // without an image table, and no later search finds half of it.
        lib.tcImages.reset();
        lib.host.msgInfo(openingTitle, "unable to read " + tableName);
        return;
    }
    takeFormImageTables(lib, *cache);
    lib.ovxImageArray.replace(std::move(*cache));
    lib.olvaInitOkay = true;
}

void closeLibrary(Instance& lib) {
    if (lib.olvaInitOkay && lib.tcImages) lib.tcImages->close();
}

// The library's state of a form lives as long as the form: a window handle used again later
// (handles wrap after some tens of thousands of openings) starts afresh, and a desk that opens
// and closes forms all day keeps only the state of the open ones. The values shared between
// forms and the pictures are no form's and stay.
void forgetForm(Instance& lib, std::int16_t formKey) {
    if (const FormRecord* form = lib.records.findForm(formKey)) {
        lib.bmpArray.dropForm(*form);
        if (lib.movingTo != nullptr && &lib.movingTo->form == form) lib.movingTo = nullptr;
    }
    lib.records.dropForm(formKey);
    lib.ovxTabStop.dropForm(formKeyText(formKey));
}

}  // namespace olva
