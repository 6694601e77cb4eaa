// The demonstration data directory: the notebook's eighteen notes, the file list's table and
// files of every kind the file chooser lists.

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "host/api/Text.h"
#include "tests/forms/FormsFixture.h"

namespace forms::testing {
namespace {

// Rows of a query on a table file, each row's columns as texts.
std::vector<std::vector<std::string>> query(const std::filesystem::path& file, const std::string& statementText) {
    std::vector<std::vector<std::string>> rows;
    sqlite3* database = nullptr;
    // Read-only mode makes a missing file fail to open instead of creating an empty one. A failed
    // open, like a statement that does not compile, yields no rows, so callers see either failure
    // only as an empty result.
    if (sqlite3_open_v2(file.string().c_str(), &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(database, statementText.c_str(), -1, &statement, nullptr);
        // The statement stays null when preparing it failed. Any step result other than a row ends
        // the loop, an error as well as the normal end.
        while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                // SQL NULL comes back as a null pointer and is stored as "", so the two look alike
                // to callers. The text is copied at once because the next step invalidates the
                // pointer.
                const auto* text = sqlite3_column_text(statement, column);
                row.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
            }
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(statement);
    }
    // Closed even after a failed open, which can still leave a handle to release, and only after
    // the statement is finalized, since an open statement would keep the connection busy.
    sqlite3_close(database);
    return rows;
}

// The side tab labels of each top tab; a note begins with its side tab's label.
const std::vector<std::vector<std::string>> sideTabLabels{
    {"Colours", "Values", "Uses", "", "", ""},
    {"Edge", "Top", "Bottom", "Behind", "Imaginary", ""},
    {"This", "That", "& the other", "don't forget", "", ""},
};

TEST(DemoData, NotebookHoldsOneShortNoteForEveryPairOfTopAndSideTab) {
    const auto rows = query(demoData / "NOTEBOOK.DB", "SELECT NoteNumber, Note FROM notebook");
    std::map<int, std::string> notes;
    for (const auto& row : rows) EXPECT_TRUE(notes.emplace(std::stoi(row[0]), row[1]).second) << "note " << row[0] << " twice";
    EXPECT_EQ(notes.size(), 18u);
    for (int topTab = 1; topTab <= 3; ++topTab) {
        for (int sideTab = 1; sideTab <= 6; ++sideTab) {
            // The units digit is the top tab and the tens digit the side tab: top tab 2 with side
            // tab 3 gives note 32. The numbers run from 11 to 63 without collisions, so with the
            // count of 18 no other note can exist.
            const int number = topTab + 10 * sideTab;
            ASSERT_TRUE(notes.contains(number)) << number;
            const auto lines = host::breakApart(notes[number], "\r");
            // The memo field shows about six lines of about 26 characters.
            EXPECT_LE(lines.size(), 6u) << number;
            for (const auto& line : lines) EXPECT_LE(line.size(), 26u) << number << ": " << line;
            const std::string& label = sideTabLabels[topTab - 1][sideTab - 1];
            if (!label.empty()) {
                EXPECT_NE(lines.front().find(label), std::string::npos) << number;
            }
        }
    }
}

TEST(DemoData, FileListTableHasTheColumnsTheFileEnumerationWrites) {
    const auto columns = query(demoData / "FILE_DB.DB", "SELECT name FROM pragma_table_info('FILE_DB')");
    EXPECT_EQ(columns, (std::vector<std::vector<std::string>>{{"Name"}, {"Size"}, {"Modified"}}));
}

TEST(DemoData, HoldsFilesOfEveryKindTheFileChooserLists) {
    for (const char* pattern : {"*.f?l", "*.l?l", "*.qbe", "*.r?l", "*.s?l", "*.db"}) {
        int matching = 0;
        for (const auto& entry : std::filesystem::directory_iterator(demoData)) {
            const std::string extension = host::lower(entry.path().extension().string());
            const std::string wanted = host::lower(std::string(pattern).substr(1));
            // Dropping the star turns "*.f?l" into ".f?l", which matches ".fsl". The lengths are
            // compared first because std::equal reads as many characters of the extension as the
            // pattern has.
            matching += extension.size() == wanted.size() &&
                        std::equal(wanted.begin(), wanted.end(), extension.begin(),
                                   [](char w, char e) { return w == '?' || w == e; });
        }
        EXPECT_GE(matching, 2) << pattern;
    }
}

}  // namespace
}  // namespace forms::testing
