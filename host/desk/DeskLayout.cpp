/*
 * Turns a layout into JSON and back, both for the page and for the file kept between starts. A
 * request body and the kept file go through the same check, which takes a layout whole or refuses
 * it with a reason, so one bad window drops them all. The way out is shared too: what is kept has
 * the form the page is given. Narrowing a layout to the forms that opened is a separate last step,
 * which works on titles alone.
 */
#include "host/desk/DeskLayout.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "host/desk/KeptStart.h"

namespace host::desk {

namespace {

using nlohmann::json;

constexpr const char* layoutFileName = ".desk-windows";
// More windows than the desk offers forms, and titles longer than any form's, are no layout.
constexpr std::size_t mostWindows = 64;
constexpr std::size_t longestTitle = 256;
constexpr double farthestPlace = 100'000;
constexpr std::size_t longestLayoutFile = 64 * 1024;

// Fractions are rounded, halves away from zero: 16.5 gives 17 and -16.5 gives -17. A missing or
// non-numeric place gives nothing, which makes the caller refuse the whole layout.
std::optional<std::int32_t> placeOf(const json& window, const char* name) {
    auto found = window.find(name);
    if (found == window.end() || !found->is_number()) return std::nullopt;
    const double value = found->get<double>();
    // Checked before the rounding: a number such as 1e300 would not fit the integer types below.
    if (!std::isfinite(value) || std::fabs(value) > farthestPlace) return std::nullopt;
    return static_cast<std::int32_t>(std::lround(value));
}

std::optional<std::string> titleOf(const json& value) {
    if (!value.is_string()) return std::nullopt;
    std::string title = value.get<std::string>();
    // The size counts bytes, so a title of two-byte characters may have 128 of them.
    if (title.empty() || title.size() > longestTitle) return std::nullopt;
    return title;
}

std::optional<DeskLayout> layoutOf(const json& value, std::string& error) {
    if (!value.is_object()) {
        error = "the layout is no JSON object";
        return std::nullopt;
    }
    auto windows = value.find("windows");
    if (windows == value.end() || !windows->is_array() || windows->size() > mostWindows) {
        error = "windows is a list of up to 64 windows";
        return std::nullopt;
    }
    DeskLayout layout;
    for (const json& window : *windows) {
        if (!window.is_object() || !window.contains("title")) {
            error = "each window has a title, a left and a top";
            return std::nullopt;
        }
        // The test for "title" above has to come first: on a const object, [] with a missing key
        // is undefined.
        std::optional<std::string> title = titleOf(window["title"]);
        std::optional<std::int32_t> left = placeOf(window, "left");
        std::optional<std::int32_t> top = placeOf(window, "top");
        if (!title || !left || !top) {
            error = "each window has a title, a left and a top";
            return std::nullopt;
        }
        const bool twice = std::any_of(layout.windows.begin(), layout.windows.end(),
                                       [&](const WindowPlace& place) { return place.title == *title; });
        if (twice) {
            error = "a window is listed twice: " + *title;
            return std::nullopt;
        }
        layout.windows.push_back({std::move(*title), *left, *top});
    }
    auto active = value.find("active");
    // A missing "active" and a null one both mean no active window. A title given here is not
    // compared with the windows listed.
    if (active != value.end() && !active->is_null()) {
        layout.active = titleOf(*active);
        if (!layout.active) {
            error = "active is a window's title or null";
            return std::nullopt;
        }
    }
    return layout;
}

}  // namespace

std::optional<DeskLayout> readLayoutRequest(std::string_view body, std::string& error) {
    // With exceptions off, malformed text parses to a discarded value, which layoutOf refuses as
    // no JSON object.
    return layoutOf(json::parse(body, nullptr, false), error);
}

std::string layoutJson(const DeskLayout& layout) {
    json windows = json::array();
    for (const WindowPlace& place : layout.windows)
        windows.push_back({{"title", place.title}, {"left", place.left}, {"top", place.top}});
    const json whole{{"windows", std::move(windows)}, {"active", layout.active ? json(*layout.active) : json()}};
    // By default dump throws on a string that is not valid UTF-8; here the bad bytes become
    // replacement characters.
    return whole.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<DeskLayout> keptLayout(const std::filesystem::path& directory, std::string& warning) {
    const std::filesystem::path file = directory / layoutFileName;
    std::error_code missing;
    // The link itself is looked at, not its target, so a dangling link counts as a file that is
    // there and leads to the warning.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, missing))) return std::nullopt;
    std::optional<std::string> text = readKeptFile(file, longestLayoutFile);
    // This reason stands when the file could not be read; layoutOf overwrites it when the text is
    // refused.
    std::string error = "it is not a file of the person's own of up to 64 KiB";
    std::optional<DeskLayout> layout = text ? layoutOf(json::parse(*text, nullptr, false), error) : std::nullopt;
    if (!layout) warning = "the windows kept in " + file.string() + " are left aside: " + error;
    return layout;
}

bool keepLayout(const std::filesystem::path& directory, const DeskLayout& layout, std::string& error) {
    return writeKeptFile(directory / layoutFileName, layoutJson(layout), error);
}

// The order comes from layout, not from opened: windows A, B, C with C and A opened give A, C. An
// opened title without a kept place gets no entry.
DeskLayout layoutOfOpened(const DeskLayout& layout, const std::vector<std::string>& opened) {
    DeskLayout kept;
    for (const WindowPlace& place : layout.windows)
        if (std::find(opened.begin(), opened.end(), place.title) != opened.end()) kept.windows.push_back(place);
    if (layout.active && std::find(opened.begin(), opened.end(), *layout.active) != opened.end())
        kept.active = layout.active;
    return kept;
}

}  // namespace host::desk
