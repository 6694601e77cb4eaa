#pragma once
// The text calendar of the utility forms: #calendar carries the custom method ovxCalendar,
// through which every object asks it to redraw, and sets itself up in its open; two bitmaps
// page the months by moving the request's offset. The library writes the calendar into the
// object the method is called on, so every redraw goes through #calendar's own method.

#include <cstdint>
#include <string>

#include "forms/glue/FormDeclarations.h"
#include "host/api/FormProgram.h"
#include "library/OvxLib.h"

namespace forms {

// How a form lays out its calendar; the start month is the month of opening.
struct CalendarLayout {
    std::int16_t monthsAcross = 1;
    std::int16_t monthsDown = 1;
    std::int16_t style = 0;
    std::int16_t offset = 0;
};

class CalendarPaging {
public:
    CalendarPaging(FormDeclarations& form, CalendarLayout layout) : form_(form), layout_(layout) {}

    void install(host::MethodTable& methods, const std::string& previousMonthButton,
                 const std::string& nextMonthButton);

private:
    void open();
    void step(int months);
    void redraw();

    FormDeclarations& form_;
    CalendarLayout layout_;
    // The request the calendar and both buttons share; lives as long as the form.
    olva::CalendarRecord calendarData;
};

}  // namespace forms
