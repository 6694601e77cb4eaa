#pragma once
// A line between two points of its container: the hands of a clock.

#include <cstdint>
#include <string>

#include "host/api/Constants.h"
#include "host/api/Geometry.h"
#include "host/runtime/objects/Object.h"

namespace host {

struct LineData {
    Point start;  // twips, relative to the line's container
    Point end;
    Color color = Black;
    std::int32_t width = 1;  // pixels

    bool operator==(const LineData&) const = default;
};

class LineObject final : public Object {
public:
    static constexpr ObjectClass ownClass = ObjectClass::line;
    explicit LineObject(std::string name) : Object(ownClass, std::move(name)) {}

    const LineData& line() const { return line_; }
    // Each marks the line for repaint when it changes what is drawn.
    void setLine(const LineData& line);
    void setStart(Point start);
    void setEnd(Point end);

private:
    LineData line_;
};

}  // namespace host
