#pragma once
// Fixtures of the utility tests: a host without forms for the operations that need none, the
// library settings as the opening sets them, and the calendar text built from its lines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/api/Host.h"
#include "host/api/Value.h"
#include "library/items/Instance.h"

namespace host {
// Values show in failure messages as their text and kind.
inline void PrintTo(const Value& value, std::ostream* out) {
    *out << (value.isAssigned() ? "\"" + value.toText() + "\"" : std::string("(unassigned)"))
         << (value.isText() ? " (text)" : value.isNumber() ? " (number)" : value.isDate() ? " (date)" : "");
}
}  // namespace host

namespace utilities_test {

// A host without forms: it shows nothing and has no objects.
class FormlessHost final : public host::Host {
public:
    void message(std::string_view) override {}
    void msgInfo(std::string_view, std::string_view) override {}
    void beep() override {}
    void sleep(std::int32_t) override {}
    void delayScreenUpdates(bool) override {}
    host::TimeOfDay time() override { return {}; }
    host::Date today() override { return {}; }
    std::filesystem::path workingDirectory() override { return {}; }
    bool isFile(std::string_view) override { return false; }
    int enumFileList(std::string_view, std::string_view) override { return -1; }
    host::UIObject self() override { return host::UIObject(*this); }
    host::UIObject subject() override { return host::UIObject(*this); }
    host::Form currentForm() override { return host::Form(*this); }
    host::ModuleInstance* acquireModule(std::string_view) override { return nullptr; }
    void releaseModule(std::string_view) override {}
    void journal(std::string_view) override {}
};

// The calendar settings as the library's opening sets them: the week starts on Monday.
inline olva::Settings openingSettings() {
    olva::Settings settings;
    settings.calendarStart = 1;
    settings.calendarMon = olva::defCalendarMon;
    settings.calendarSun = olva::defCalendarSun;
    return settings;
}

inline olva::Settings sundayFirstSettings() {
    olva::Settings settings = openingSettings();
    settings.calendarStart = 0;
    return settings;
}

// The calendar text of rows of lines as they read on the screen: every line filled with
// blanks to the row's width and closed by a blank and a carriage return, rows of months
// parted by an empty line.
inline std::string calendarText(std::size_t width, const std::vector<std::vector<std::string>>& rows) {
    std::string text;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (row > 0) text += "\r";
        for (std::string line : rows[row]) {
            line.resize(width, ' ');
            text += line + " \r";
        }
    }
    return text;
}

// The lines of a text, without the carriage returns.
inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char character : text) {
        if (character == '\r') {
            lines.push_back(line);
            line.clear();
        } else {
            line += character;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace utilities_test
