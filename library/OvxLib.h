#pragma once
// The operations of olva_Lib that forms call, with their parameter lists, and the two records
// that forms and library share. A form reaches these through its library handle:
//     host::Library ovxLib(host);  ovxLib.open("olva_Lib");  ovxLib.as<olva::OvxLib>()->ovxInit(...)

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/api/Events.h"
#include "host/api/UIObject.h"
#include "host/api/Value.h"

namespace olva {

// The operate notification: which item was operated and how it stands in a linked pair.
// Every field can be unset; the library sends the record only when all are set.
struct OvxRecord {
    std::optional<host::UIObject> ovxUio;
    std::optional<std::int16_t> ovxGroupId;
    std::optional<std::int16_t> ovxType;
    std::optional<std::int16_t> ovxStatus;
    std::optional<std::int16_t> ovxLevelId;
    std::optional<std::int16_t> ovxLevel1;
    std::optional<std::int16_t> ovxLevel2;
};

// A calendar request; the form owns it and passes it by value.
struct CalendarRecord {
    std::optional<std::int16_t> startYear;
    std::optional<std::int16_t> startMonth;
    std::optional<std::int16_t> monthsAcross;
    std::optional<std::int16_t> monthsDown;
    std::optional<std::int16_t> style;
    std::optional<std::int16_t> offset;
};

inline constexpr const char* ovxLibrary = "olva_Lib";

class OvxLib {
public:
    virtual ~OvxLib() = default;

    // Events of items.
    virtual bool anyMouse(host::MouseEvent& eventInfo, std::string_view eventType) = 0;
    virtual bool anyEvent(host::Event& eventInfo, std::string_view eventType) = 0;
    virtual bool anyMove(host::MoveEvent& eventInfo, std::string_view eventType) = 0;
    virtual bool anyKey(host::KeyEvent& eventInfo) = 0;
    virtual bool anyAction(host::ActionEvent& eventInfo) = 0;
    virtual bool isInOut4olva(host::MouseEvent& eventInfo) = 0;

    // Groups, the default push button, links.
    virtual void ovxInit(const host::UIObject& ovxGroup, std::int16_t uioOn) = 0;
    virtual bool ovxLinkAttach(const host::UIObject& mainContainer, const host::UIObject& subContainer) = 0;
    virtual bool ovxDefaultAttach(const host::UIObject& uio) = 0;
    virtual bool ovxDefaultOn() = 0;
    virtual bool ovxDefaultOff() = 0;
    virtual bool ovxSetProperty(const host::UIObject& uio, std::string_view property, const host::Value& value) = 0;
    virtual void ovxRelabelGroup(const host::UIObject& uioGroup, std::string_view labelString) = 0;

    // Utilities.
    virtual void calendarFunction(std::string_view function, CalendarRecord calendarData) = 0;
    virtual void clockSetHands(std::int16_t hourHandLength, std::int16_t minHandLength) = 0;
    virtual std::string dec2hex(const host::Value& nnn) = 0;
    virtual std::int32_t hex2dec(std::string_view hexString) = 0;
    virtual std::string getActionName(host::ActionEvent& eventInfo) = 0;
    virtual host::Value getValue(std::string_view valueName) = 0;
    virtual void setValue(std::string_view valueName, const host::Value& valueValue) = 0;
    virtual void showImages(std::int16_t nImages, std::string_view direction, std::int16_t delayTime) = 0;
    virtual std::int32_t getDelay(host::TimeOfDay startTime) = 0;
};

}  // namespace olva
