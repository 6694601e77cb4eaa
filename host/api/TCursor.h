#pragma once
// A cursor over a host table: an SQLite database file of the working directory holding one
// table, whose columns are the fields 1, 2, ... in their order. BLOB fields that hold PNG
// pictures read as pictures.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "host/api/Value.h"

namespace host {

class Host;

class TCursor {
public:
    explicit TCursor(Host& host);
    ~TCursor();
    TCursor(const TCursor&) = delete;
    TCursor& operator=(const TCursor&) = delete;

    // Opens the table file (a name in the working directory, ".db" included); false when it is
    // missing, is no SQLite database, or holds no table.
    bool open(std::string_view table);
    // Opens a table file the host named by its path (formImageTables), for reading.
    bool openFile(const std::filesystem::path& file);
    bool isOpen() const;
    void close();

    // Visits every record in table order; visit returns false to stop early. False when the
    // table could not be read to its end (a damaged file: lastError says why), so that no one
    // takes the records visited until then for the whole table.
    bool scan(const std::function<bool(TCursor&)>& visit);
    // Field n (from 1) of the current record; unassigned past the last field or with no record.
    Value operator()(int field) const;
    // Moves to the first record whose first field equals value; false when there is none.
    bool qLocate(const Value& value);

    const std::string& lastError() const;

private:
    bool openTableFile(const std::filesystem::path& file, const std::string& name);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace host
