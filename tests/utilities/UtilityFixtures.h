#pragma once
// Fixtures of the utility tests: the library settings as the opening sets them, and the
// calendar text built from its lines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/items/Instance.h"
#include "support/ValuePrinting.h"

namespace utilities_test {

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
