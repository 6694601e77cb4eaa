// Demo #3: a one-month calendar with buttons for the previous and next month, an analogue
// clock whose hands the library keeps on time, a field that names every action on the form,
// a decimal and hexadecimal converter, and a button that hands the two converter values to
// the library's value store for Demo #4 to fetch.

#include <string>

#include "forms/glue/UtilityForm.h"
#include "forms/samples/common/CalendarPaging.h"
#include "forms/samples/common/ConverterValues.h"

namespace forms {

namespace {

// The form's unnamed objects, by the names the host gives them in containment order.
constexpr const char* previousMonthButton = "#Bitmap5";
constexpr const char* nextMonthButton = "#Bitmap7";
constexpr const char* clockFace = "#Bitmap9";
constexpr const char* decToHexButton = "#Button15";
constexpr const char* hexToDecButton = "#Button17";
constexpr const char* sendButton = "#Button19";

// Hand lengths in twips on the 480 x 480 face.
constexpr std::int16_t hourHandLength = 120;
constexpr std::int16_t minuteHandLength = 180;

}  // namespace

class CalendarClockForm final : public UtilityForm {
public:
    explicit CalendarClockForm(host::Host& services)
        : UtilityForm(services), calendar_(*this, {.monthsAcross = 1, .monthsDown = 1, .style = 0, .offset = 0}) {}

private:
    CalendarPaging calendar_;

    void installFormMethods(host::MethodTable& methods) override {
        calendar_.install(methods, previousMonthButton, nextMonthButton);
        methods.on<host::EventKind::action>("", [this](host::ActionEvent& eventInfo) { nameAction(eventInfo); });
        // The library re-arms the face's timer at every setting of the hands, which show the
        // time and nothing else.
        const auto setHands = [this](host::Event&) {
            if (ovxLibOpen) lib().clockSetHands(hourHandLength, minuteHandLength);
        };
        methods.on<host::EventKind::open>(clockFace, setHands);
        methods.onClockTimer(clockFace, setHands);
        methods.on<host::EventKind::pushButton>(decToHexButton, [this](host::Event&) { decToHex(); });
        methods.on<host::EventKind::pushButton>(hexToDecButton, [this](host::Event&) { hexToDec(); });
        methods.on<host::EventKind::pushButton>(sendButton, [this](host::Event&) { sendValues(); });
    }

    // Every action on the form is named in #actionName; the action itself goes on as usual.
    void nameAction(host::ActionEvent& eventInfo) {
        if (!eventInfo.isPreFilter() || !ovxLibOpen) return;
        object("#actionName").setValue(host::Value(lib().getActionName(eventInfo)));
    }

    void decToHex() {
        if (!ovxLibOpen) return;
        object("#hexValue").setValue(host::Value(lib().dec2hex(object("#decValue").value())));
    }

    void hexToDec() {
        if (!ovxLibOpen) return;
        object("#decValue").setValue(host::Value(lib().hex2dec(object("#hexValue").value().toText())));
    }

    void sendValues() {
        if (ovxLibOpen) sendConverterValues(*this);
    }
};

}  // namespace forms

extern "C" host::FormProgram* olva_create_form_program(host::Host& host) { return new forms::CalendarClockForm(host); }
