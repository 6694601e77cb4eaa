/*
 * Changes a line's ends, colour and width, and marks the object changed only when the new value
 * differs from the held one.
 */
#include "host/runtime/objects/LineObject.h"

namespace host {

void LineObject::setLine(const LineData& line) {
    // The defaulted comparison covers both ends, colour and width, so a difference in one of them
    // is enough to mark.
    if (line_ == line) return;
    line_ = line;
    markChanged();
}

void LineObject::setStart(Point start) {
    if (line_.start == start) return;
    line_.start = start;
    markChanged();
}

void LineObject::setEnd(Point end) {
    if (line_.end == end) return;
    line_.end = end;
    markChanged();
}

}  // namespace host
