/*
 * Registers the calendar's handlers on a form and keeps one request record up to date for them.
 * Opening fills the record from today's date and the layout, and paging shifts its offset; both
 * then redraw through the custom method, which hands the request to the library. Without an open
 * library, nothing happens.
 */
#include "forms/samples/common/CalendarPaging.h"

#include <functional>

#include "host/api/Arguments.h"

namespace forms {

void CalendarPaging::install(host::MethodTable& methods, const std::string& previousMonthButton,
                             const std::string& nextMonthButton) {
    // The handlers capture this, so the object must outlive the method table's use of them.
    methods.onCustom("#calendar", "ovxCalendar", [this](host::Arguments& arguments) {
        if (!form_.ovxLibOpen) return;
        form_.lib().calendarFunction(host::argument<std::string>(arguments, 0),
                                     host::argument<olva::CalendarRecord>(arguments, 1));
    });
    methods.on<host::EventKind::open>("#calendar", [this](host::Event&) { open(); });
    methods.on<host::EventKind::mouseClick>(previousMonthButton, [this](host::MouseEvent&) { step(-1); });
    methods.on<host::EventKind::mouseClick>(nextMonthButton, [this](host::MouseEvent&) { step(+1); });
}

// The start month is fixed at opening; paging changes only the offset, so the calendar always
// shows the month of opening moved by the offset.
void CalendarPaging::open() {
    if (!form_.ovxLibOpen) return;
    const host::Date today = form_.hostServices.today();
    calendarData.startYear = static_cast<std::int16_t>(today.year());
    calendarData.startMonth = static_cast<std::int16_t>(today.month());
    calendarData.monthsAcross = layout_.monthsAcross;
    calendarData.monthsDown = layout_.monthsDown;
    calendarData.style = layout_.style;
    calendarData.offset = layout_.offset;
    redraw();
}

void CalendarPaging::step(int months) {
    if (!form_.ovxLibOpen) return;
    // Pages by one month however many are shown: offset -1 with three across, opened in May, shows
    // April to June, then May to July.
    calendarData.offset = static_cast<std::int16_t>(calendarData.offset.value_or(0) + months);
    redraw();
}

void CalendarPaging::redraw() {
    // The explicit std::string matters: argument<std::string> would throw std::bad_any_cast on a
    // bare literal. The record is passed as a copy, so changes made to it during the call don't
    // reach calendarData.
    host::Arguments arguments{std::string("create"), calendarData};
    form_.object("#calendar").call("ovxCalendar", arguments);
}

}  // namespace forms
