#pragma once
// Where things stand in a description's text, so that a finding can point at them: the byte
// offset of each object of "objects" and of each value of the description's own keys, and the
// line and column of an offset. The text is read by a small scanner of its own that keeps
// positions; a text that is not JSON gives what was read before the fault.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace app::check {

struct SourcePositions {
    std::vector<std::size_t> objects;             // the "{" of each entry of "objects", in order
    std::map<std::string, std::size_t> topLevel;  // the value of each key of the description
};

SourcePositions positionsOf(const std::string& text);

struct LineColumn {
    std::size_t line = 1;    // counted from 1
    std::size_t column = 1;  // in characters (code points), counted from 1
};
LineColumn lineColumnOf(const std::string& text, std::size_t offset);

}  // namespace app::check
