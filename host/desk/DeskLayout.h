#pragma once
// How the person left the desk: the windows that were open, where each stood on the page and
// how they were stacked, and the window they worked in. The page tells the desk after every
// change it makes (a window moved, raised, opened or closed); the desk keeps it in the data
// directory, opens those forms at its next start, and gives the page the places back, so a
// reload and a restart show the desk as it was left.
//
//   /api/layout  {"windows":[{"title":"Demo #1","left":16,"top":40},...],"active":"Demo #1"}
//                the windows from the back to the front; "active" null while the person is
//                on the page's own controls

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host::desk {

struct WindowPlace {
    std::string title;
    std::int32_t left = 0;  // page pixels, on the desk's scrolled area
    std::int32_t top = 0;
};

struct DeskLayout {
    std::vector<WindowPlace> windows;   // from the back to the front, each title once
    std::optional<std::string> active;  // the title of the window the person works in
};

// Nothing, with error saying why, for a body that is not a layout.
std::optional<DeskLayout> readLayoutRequest(std::string_view body, std::string& error);
std::string layoutJson(const DeskLayout& layout);

// The layout kept in directory (the file .desk-windows): nothing when there is none, and
// nothing with warning saying why when the file is there but cannot be read as one.
std::optional<DeskLayout> keptLayout(const std::filesystem::path& directory, std::string& warning);
// Keeps layout for the next start; false with error saying why when it cannot be written.
bool keepLayout(const std::filesystem::path& directory, const DeskLayout& layout, std::string& error);

// The layout with only the windows whose titles are in opened, the active one left out when
// its window is not among them.
DeskLayout layoutOfOpened(const DeskLayout& layout, const std::vector<std::string>& opened);

}  // namespace host::desk
