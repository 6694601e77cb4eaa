#pragma once
// The one library instance: its settings, fixed when it opens, and the state it keeps for the
// forms that use it. The state of items and groups is held in records (Records.h); the other
// tables compare their keys without regard to letter case.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "host/api/DynArray.h"
#include "host/api/Host.h"
#include "host/api/Picture.h"
#include "host/api/TCursor.h"
#include "host/api/UIObject.h"
#include "host/api/Value.h"
#include "library/items/ImageCache.h"
#include "library/items/PaintBatch.h"
#include "library/items/Records.h"
#include "library/items/TabStopTable.h"

namespace olva {

// Image states: a focus part plus an on part, or pressed.
inline constexpr std::int16_t ovxOff = 0;
inline constexpr std::int16_t ovxOn = 1;
inline constexpr std::int16_t ovxNoFocus = 2;
inline constexpr std::int16_t ovxInFocus = 4;
inline constexpr std::int16_t ovxDown = 6;

inline constexpr const char* defCalendarSun = " Su Mo Tu We Th Fr Sa";
inline constexpr const char* defCalendarMon = " Mo Tu We Th Fr Sa Su";

struct Settings {
    std::string ovxId;
    std::string ovxImagesDb;
    std::int16_t mode2Begins = 0;
    std::int16_t mode3Begins = 0;
    std::int16_t mode4Begins = 0;
    std::string calendarSun;
    std::string calendarMon;
    std::int16_t calendarStart = 0;
    // Image offset of each image state 2 to 6 (index = state); 0 and 1 are never painted.
    std::int16_t statusTranslate[7] = {};
};

struct Instance {
    explicit Instance(host::Host& hostServices) : host(hostServices) {}
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    host::Host& host;
    Settings settings;
    bool olvaInitOkay = false;

    Records records;  // the objects the tables name, and the state, per form key

    TabStopTable ovxTabStop;                     // object key -> tab stop or not
    host::DynArray<host::Value> globalVariable;  // value name -> value
    ImageCache ovxImageArray;                    // image code -> picture
    PaintBatch bmpArray;                         // the paint batch: item -> image state
    std::unique_ptr<host::TCursor> tcImages;  // open on the image table from opening to closing

    // The item a press is giving the host's focus to, while its moveTo runs: the move events
    // that it raises are known to be about that item without looking it up.
    ObjectRecord* movingTo = nullptr;

    // The journal's paint line, made again in the same text at every painting.
    std::string paintLine;
};

}  // namespace olva
