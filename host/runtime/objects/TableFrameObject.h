#pragma once
// A table frame: the rows of a table, shown through the fields of its Record child, the row
// template, one row of them current (TableBinding.h).

#include <cstdint>
#include <string>
#include <vector>

#include "host/api/Value.h"
#include "host/runtime/objects/FieldObject.h"
#include "host/runtime/objects/Object.h"

namespace host {

// One row of a table as a table frame holds it.
struct TableRow {
    std::int64_t rowId = 0;     // the table's own identity of the row
    std::vector<Value> values;  // in the order of TableFrameData::columns
};

// What a table frame shows.
struct TableFrameData {
    std::vector<std::string> columns;  // the table's columns in table order
    std::vector<TableRow> rows;        // the rows the frame shows, filter applied
    std::int32_t currentRow = -1;      // index into rows; -1 when there are none
    std::int32_t topRow = 0;           // index of the first row shown
};

// Where a table frame's rows come from: the table binding's own bookkeeping, not drawn.
struct TableFrameSource {
    std::string table;    // file in the working directory
    FieldBinding filter;  // filter of the frame's rows (filterField, low, high)
};

class TableFrameObject final : public Object {
public:
    static constexpr ObjectClass ownClass = ObjectClass::tableFrame;
    explicit TableFrameObject(std::string name) : Object(ownClass, std::move(name)) {}

    const TableFrameData& tableFrame() const { return shown_; }
    TableFrameSource source;

    // Each marks the frame for repaint when it changes what the frame shows; rows given anew
    // always do.
    void setColumns(std::vector<std::string> columns);
    void setRows(std::vector<TableRow> rows);
    void appendRow(TableRow row);
    void setRowValue(std::size_t row, std::size_t column, const Value& value);
    void setCurrentRow(std::int32_t row);
    void setTopRow(std::int32_t row);

private:
    TableFrameData shown_;
};

}  // namespace host
