// calendarFunction: writes the calendar that a request asks for into the text object the
// form called its method on, and marks today in red.

#include "library/utilities/Calendar.h"

#include "host/api/Constants.h"
#include "host/api/Text.h"
#include "host/api/UIObject.h"
#include "library/utilities/CalendarLayout.h"

namespace olva {

namespace {

// Shows the text at once with today's two digits selected and coloured; the rest stays black.
void writeCalendar(host::Host& host, host::UIObject& calendarText, const CalendarText& calendar) {
    host.delayScreenUpdates(true);
    calendarText.setText(calendar.text);
    calendarText.setFontColor(host::Black);
    if (calendar.today.current) {
        calendarText.setCursorLine(calendar.today.cursorLine);
        calendarText.setCursorColumn(calendar.today.cursorColumn);
        calendarText.setMarkerPos(calendarText.cursorPos() + 2);
        calendarText.setFontColor(host::Red);
    }
    host.delayScreenUpdates(false);
}

}  // namespace

void calendarFunction(Instance& lib, std::string_view function, CalendarRecord calendarData) {
    if (host::lower(function) != "create") return;
    std::optional<MonthRecord> month = limitCalendarRequest(calendarData);
    if (!month) return;

    const CalendarText calendar = createCalendar(*month, lib.settings, lib.host.today());
    host::UIObject calendarText = lib.host.subject();
    writeCalendar(lib.host, calendarText, calendar);
}

}  // namespace olva
