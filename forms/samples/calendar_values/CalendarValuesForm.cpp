// Demo #4: three months side by side under one year line, paged by two page corners; a button
// that fetches the two values Demo #3 stored in the library; and a camera picture strip whose
// flash goes off when it is clicked.

#include "forms/glue/UtilityForm.h"
#include "forms/samples/common/CalendarPaging.h"
#include "forms/samples/common/ConverterValues.h"

namespace forms {

namespace {

// The form's unnamed objects, by the names the host gives them in containment order.
constexpr const char* fetchButton = "#Button4";
constexpr const char* nextMonthCorner = "#Bitmap11";
constexpr const char* previousMonthCorner = "#Bitmap12";

// The camera strip: four frames side by side, 10 ms apart.
constexpr std::int16_t cameraFrames = 4;
constexpr std::int16_t cameraFrameDelay = 10;

}  // namespace

class CalendarValuesForm final : public UtilityForm {
public:
    // The first of the three months is last month.
    explicit CalendarValuesForm(host::Host& services)
        : UtilityForm(services), calendar_(*this, {.monthsAcross = 3, .monthsDown = 1, .style = 1, .offset = -1}) {}

private:
    CalendarPaging calendar_;

    void installFormMethods(host::MethodTable& methods) override {
        calendar_.install(methods, previousMonthCorner, nextMonthCorner);
        methods.on<host::EventKind::pushButton>(fetchButton, [this](host::Event&) { fetchValues(); });
        methods.on<host::EventKind::mouseClick>("testBit1", [this](host::MouseEvent&) {
            if (ovxLibOpen) lib().showImages(cameraFrames, "x", cameraFrameDelay);
        });
    }

    void fetchValues() {
        if (ovxLibOpen) fetchConverterValues(*this);
    }
};

}  // namespace forms

extern "C" host::FormProgram* olva_create_form_program(host::Host& host) { return new forms::CalendarValuesForm(host); }
