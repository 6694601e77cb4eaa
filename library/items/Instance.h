#pragma once
// The one library instance: its settings, fixed when it opens, and every table it keeps for
// the forms that use it. All tables compare their keys without regard to letter case.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "host/api/DynArray.h"
#include "host/api/Host.h"
#include "host/api/Picture.h"
#include "host/api/TCursor.h"
#include "host/api/UIObject.h"
#include "host/api/Value.h"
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

    host::Host& host;
    Settings settings;
    bool olvaInitOkay = false;

    host::DynArray<std::string> inFocusUio;         // form key -> item with the library's focus
    host::DynArray<std::string> activeItm;          // group key -> the group's active item
    host::DynArray<host::UIObject> ovxPressed;      // form key -> item under a left press or key push
    host::DynArray<host::UIObject> mausRightPressed;  // form key -> item under a right press
    host::DynArray<std::string> defaultOvx;         // form key -> the default push button
    host::DynArray<bool> defaultSet;                // form key -> present while the default is shown
    TabStopTable ovxTabStop;                        // object key -> tab stop or not
    host::DynArray<std::string> linkDown;           // main group key -> sub-group full name
    host::DynArray<std::string> linkUp;             // sub-group key -> main group full name
    host::DynArray<std::string> linkData;           // form key "." main tab -> sub-tab to switch on
    host::DynArray<host::Value> globalVariable;     // value name -> value
    std::unordered_map<std::int32_t, host::Picture> ovxImageArray;  // image code -> picture
    host::DynArray<std::int16_t> bmpArray;          // the paint batch: item name -> image state
    std::int16_t bmpArrayForm = 0;                  // the form key of the items in the batch
    std::unique_ptr<host::TCursor> tcImages;        // open on the image table from opening to closing
};

}  // namespace olva
