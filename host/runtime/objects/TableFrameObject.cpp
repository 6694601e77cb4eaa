/*
 * Changes what a table frame shows, comparing first where that is cheap so that an unchanged value
 * causes no repaint.
 */
#include "host/runtime/objects/TableFrameObject.h"

namespace host {

void TableFrameObject::setColumns(std::vector<std::string> columns) {
    if (shown_.columns == columns) return;
    shown_.columns = std::move(columns);
    markChanged();
}

void TableFrameObject::setRows(std::vector<TableRow> rows) {
    // The current and top row stay as they were, so a caller that changes the number of rows has
    // to bring them into line.
    shown_.rows = std::move(rows);
    markChanged();
}

void TableFrameObject::appendRow(TableRow row) {
    shown_.rows.push_back(std::move(row));
    markChanged();
}

void TableFrameObject::setRowValue(std::size_t row, std::size_t column, const Value& value) {
    // at() throws std::out_of_range for a row or column the frame does not hold, before anything
    // is changed.
    Value& shown = shown_.rows.at(row).values.at(column);
    if (shown == value) return;
    shown = value;
    markChanged();
}

void TableFrameObject::setCurrentRow(std::int32_t row) {
    if (shown_.currentRow == row) return;
    shown_.currentRow = row;
    markChanged();
}

void TableFrameObject::setTopRow(std::int32_t row) {
    if (shown_.topRow == row) return;
    shown_.topRow = row;
    markChanged();
}

}  // namespace host
