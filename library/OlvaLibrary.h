#pragma once
// The one instance of olva_Lib that all forms share. The host runs its open step when the first
// form opens the library and its close step after the last form has closed it; every operation
// a form calls goes to the subsystem that does the work, on the instance's tables.

#include <cstdint>
#include <string_view>

#include "host/api/Library.h"
#include "host/api/StateReport.h"
#include "library/OvxLib.h"
#include "library/items/Instance.h"

namespace olva {

class OlvaLibrary final : public host::ModuleInstance, public host::StateReport, public OvxLib {
public:
    explicit OlvaLibrary(host::Host& host);

    void open() override;
    void close() override;
    void formClosed(std::uint16_t windowHandle) override;

    // What a scripted session shows of one form's item state.
    void writeItemState(std::uint16_t windowHandle, host::FormItemState& state) const override;
    std::size_t formsKept() const override;
    std::optional<host::LookWithoutFocus> focusItemWithoutFocus(std::uint16_t windowHandle) override;

    bool anyMouse(host::MouseEvent& eventInfo, std::string_view eventType) override;
    bool anyEvent(host::Event& eventInfo, std::string_view eventType) override;
    bool anyMove(host::MoveEvent& eventInfo, std::string_view eventType) override;
    bool anyKey(host::KeyEvent& eventInfo) override;
    bool anyAction(host::ActionEvent& eventInfo) override;
    bool isInOut4olva(host::MouseEvent& eventInfo) override;

    void ovxInit(const host::UIObject& ovxGroup, std::int16_t uioOn) override;
    bool ovxLinkAttach(const host::UIObject& mainContainer, const host::UIObject& subContainer) override;
    bool ovxDefaultAttach(const host::UIObject& uio) override;
    bool ovxDefaultOn() override;
    bool ovxDefaultOff() override;
    bool ovxSetProperty(const host::UIObject& uio, std::string_view property, const host::Value& value) override;
    void ovxRelabelGroup(const host::UIObject& uioGroup, std::string_view labelString) override;

    void calendarFunction(std::string_view function, CalendarRecord calendarData) override;
    void clockSetHands(std::int16_t hourHandLength, std::int16_t minHandLength) override;
    std::string dec2hex(const host::Value& nnn) override;
    std::int32_t hex2dec(std::string_view hexString) override;
    std::string getActionName(host::ActionEvent& eventInfo) override;
    host::Value getValue(std::string_view valueName) override;
    void setValue(std::string_view valueName, const host::Value& valueValue) override;
    void showImages(std::int16_t nImages, std::string_view direction, std::int16_t delayTime) override;
    std::int32_t getDelay(host::TimeOfDay startTime) override;

    Instance& instance() { return lib_; }
    const Instance& instance() const { return lib_; }

private:
    Instance lib_;
};

}  // namespace olva
