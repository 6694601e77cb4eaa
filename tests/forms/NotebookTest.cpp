// Demo #2: the top tab and the side tab choose the note, each top tab gives the side tabs its
// own labels, and the tabs never take the focus from the note.

#include <cctype>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/services/SqliteDatabase.h"
#include "tests/forms/FormsFixture.h"
#include "support/ObjectOfClass.h"

namespace forms::testing {
namespace {

// The first line of each note names its side tab.
std::string firstLine(const std::string& note) { return note.substr(0, note.find('\r')); }

const std::vector<std::string> labelsOfTopTab1{"Colours", "Values", " Uses", "", "", ""};
const std::vector<std::string> labelsOfTopTab2{"Edge", "Top", "Bottom", "Behind", "Imaginary", ""};
const std::vector<std::string> labelsOfTopTab3{"This", "That", "& the other", "don't forget", "", ""};

class NotebookTest : public FormsFixture {
protected:
    NotebookTest() : form(open("Demo #2")) { observer_.take(); }

    std::vector<std::string> sideTabLabels() {
        std::vector<std::string> labels;
        for (int n = 1; n <= 6; ++n) labels.push_back(labelOf(form, "#ovx502_0" + std::to_string(n)));
        return labels;
    }
    std::string shownNote() { return firstLine(textOf(form, "#notes")); }

    // The tabs that show an on look (image codes 7000 + item and 9000 + item).
    std::vector<std::string> tabsShownOn() {
        std::vector<std::string> on;
        for (const char* tab : {"#ovx501_01", "#ovx501_02", "#ovx501_03", "#ovx502_01", "#ovx502_02", "#ovx502_03",
                                "#ovx502_04", "#ovx502_05", "#ovx502_06"}) {
            const std::string code = pictureTag(form, tab);
            if (code.size() == 4 && (code.front() == '7' || code.front() == '9')) on.push_back(tab);
        }
        return on;
    }

    void type(const std::string& text) {
        for (char c : text) runtime_->keyPress(form, std::toupper(static_cast<unsigned char>(c)), std::string(1, c));
    }

    // Makes the notes table refuse every change, as a full disk does, or take them again.
    void refuseChanges(bool refuse) {
        host::SqliteDatabase notebook;
        ASSERT_TRUE(notebook.open(workingDirectory() / "NOTEBOOK.DB", host::SqliteDatabase::Access::readWrite));
        ASSERT_TRUE(notebook.execute(refuse ? "CREATE TRIGGER refuse BEFORE UPDATE ON notebook "
                                              "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"
                                            : "DROP TRIGGER refuse"));
    }

    host::FormInstance& form;
};

TEST_F(NotebookTest, OpensOnTheFirstNoteWithTheLabelsOfTheFirstTopTab) {
    EXPECT_EQ(sideTabLabels(), labelsOfTopTab1);
    EXPECT_EQ(shownNote(), "Push buttons: Colours");
}

TEST_F(NotebookTest, EachClickShowsTheNoteOfTheTopTabAndSideTabThatAreOn) {
    struct Step {
        std::string click;
        std::string note;  // its first line
        std::vector<std::string> labels;
    };
    const std::vector<Step> steps{
        {"#ovx501_02", "Tabs: Edge", labelsOfTopTab2},
        {"#ovx502_05", "Tabs: Imaginary", labelsOfTopTab2},
        {"#ovx501_03", "Misc: This", labelsOfTopTab3},
        {"#ovx502_04", "Misc: don't forget", labelsOfTopTab3},
        // Each top tab brings back the side tab that was on the last time it was on.
        {"#ovx501_02", "Tabs: Imaginary", labelsOfTopTab2},
        {"#ovx501_01", "Push buttons: Colours", labelsOfTopTab1},
        // A side tab with an empty label shows its note like the others: note 41.
        {"#ovx502_04", "Push buttons: default", labelsOfTopTab1},
        {"#ovx501_03", "Misc: don't forget", labelsOfTopTab3},
        {"#ovx501_01", "Push buttons: default", labelsOfTopTab1},
    };
    for (const auto& [clicked, note, labels] : steps) {
        click(form, clicked);
        EXPECT_EQ(shownNote(), note) << clicked;
        EXPECT_EQ(sideTabLabels(), labels) << clicked;
    }
}

TEST_F(NotebookTest, OperatingASideTabLeavesTheLabelsAsTheyAre) {
    object(form, "#ovx502_02").children().front()->assignText("changed by hand");
    click(form, "#ovx502_03");
    EXPECT_EQ(labelOf(form, "#ovx502_02"), "changed by hand");
}

TEST_F(NotebookTest, ClickingATabLeavesTheFocusInTheNote) {
    focus(form, "#notes");
    ASSERT_EQ(focusName(form), "#notes");
    click(form, "#ovx501_02");
    click(form, "#ovx502_03");
    EXPECT_EQ(focusName(form), "#notes");
    EXPECT_EQ(shownNote(), "Tabs: Bottom");
}

// An edit that cannot be saved stays in the note, and so do the tabs: what they name and what
// the field holds never part, and nothing is lost. Once the table takes changes again, the
// next click saves the edit and turns the page.
TEST_F(NotebookTest, AnEditThatCannotBeSavedKeepsTheTabsOnItsNote) {
    focus(form, "#notes");
    type(" kept");
    const std::string edited = textOf(form, "#notes");
    ASSERT_TRUE(edited.ends_with(" kept"));
    refuseChanges(true);
    observer_.take();
    for (const char* clicked : {"#ovx501_02", "#ovx502_03"}) {
        SCOPED_TRACE(clicked);
        click(form, clicked);
        EXPECT_EQ(textOf(form, "#notes"), edited);
        EXPECT_EQ(tabsShownOn(), (std::vector<std::string>{"#ovx501_01", "#ovx502_01"}));
        EXPECT_EQ(sideTabLabels(), labelsOfTopTab1);
        EXPECT_EQ(observer_.linesStartingWith("status "),
                  std::vector<std::string>{"status Cannot save the edit in NOTEBOOK.DB: the disk is full"});
        observer_.take();
    }

    refuseChanges(false);
    click(form, "#ovx501_02");
    EXPECT_EQ(shownNote(), "Tabs: Edge");
    EXPECT_EQ(tabsShownOn(), (std::vector<std::string>{"#ovx501_02", "#ovx502_01"}));
    click(form, "#ovx501_01");
    EXPECT_EQ(textOf(form, "#notes"), edited) << "the edit was saved with its note";
}

}  // namespace
}  // namespace forms::testing

namespace forms::testing {
namespace {

std::string storedNote(const std::filesystem::path& directory, int number) {
    host::SqliteDatabase notebook;
    if (!notebook.open(directory / "NOTEBOOK.DB", host::SqliteDatabase::Access::readOnly)) return "(no table)";
    auto query = notebook.prepare("SELECT Note FROM notebook WHERE NoteNumber = " + std::to_string(number));
    return query.step() == host::SqliteStatement::Step::row ? query.column(0).toText() : "(no row)";
}

std::size_t keptEditFiles(const std::filesystem::path& directory) {
    std::error_code failure;
    if (!std::filesystem::exists(directory / ".edits", failure)) return 0;
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(directory / ".edits"))
        count += entry.path().extension() == ".edit";
    return count;
}

// Typed words are on disk within a second of typing, beside the table and not in it; a host
// that dies before the note is saved gives them back at the next opening, as an unsaved edit
// that a close writes to the table, and then they are kept no longer.
TEST_F(NotebookTest, TypedWordsAreKeptWithinASecondAndComeBackAfterACrash) {
    click(form, "#ovx502_02");  // note 21
    click(form, "#notes");
    const std::string before = storedNote(workingDirectory(), 21);
    type(" milk");
    const std::string edited = textOf(form, "#notes");
    ASSERT_NE(edited, before);

    runtime_->advanceTime(900);
    EXPECT_EQ(keptEditFiles(workingDirectory()), 0u) << "kept a second after the change, not at each key";
    runtime_->advanceTime(100);
    EXPECT_EQ(keptEditFiles(workingDirectory()), 1u);
    EXPECT_EQ(storedNote(workingDirectory(), 21), before) << "the table is written only on a switch or a close";

    // The crash: the data directory as the dead host left it, opened by a new host. (The old
    // host, stopped after the copy, writes only to the data it had.)
    const std::filesystem::path afterCrash = folder_ / "after-crash";
    std::filesystem::copy(workingDirectory(), afterCrash, std::filesystem::copy_options::recursive);
    runtime_.reset();
    observer_.take();
    host::Settings settings;
    settings.formPath = formPath;
    settings.modulePath = modulePath;
    settings.workingDirectory = afterCrash;
    runtime_ = std::make_unique<host::Runtime>(settings, clock_, observer_);
    host::FormInstance& notebook = open("Demo #2");
    EXPECT_NE(textOf(notebook, "#notes"), edited) << "note 11 shows, not the note of the edit";
    click(notebook, "#ovx502_02");
    EXPECT_EQ(textOf(notebook, "#notes"), edited);
    EXPECT_TRUE(olva::test::objectAs<host::FieldObject>(object(notebook, "#notes")).tableState.modified);
    const auto lines = observer_.take();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "status #notes: the unsaved words kept for it are back, not yet saved"),
              lines.end())
        << ::testing::PrintToString(lines);
    EXPECT_EQ(storedNote(afterCrash, 21), before);

    runtime_->closeForm(notebook);
    EXPECT_EQ(storedNote(afterCrash, 21), edited);
    EXPECT_EQ(keptEditFiles(afterCrash), 0u);
}

// The text of the one kept edit file; empty where there is none.
std::string keptEditText(const std::filesystem::path& directory) {
    std::error_code failure;
    if (!std::filesystem::exists(directory / ".edits", failure)) return {};
    for (const auto& entry : std::filesystem::directory_iterator(directory / ".edits")) {
        if (entry.path().extension() != ".edit") continue;
        std::ifstream file(entry.path());
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    return {};
}

// Words typed after an edit was kept are kept too, a second after them; steps that type
// nothing leave the kept file as it is.
TEST_F(NotebookTest, WordsTypedAfterTheEditWasKeptAreKeptInTheirTurn) {
    click(form, "#notes");
    type(" milk");
    runtime_->advanceTime(1000);
    ASSERT_NE(keptEditText(workingDirectory()).find(" milk"), std::string::npos);
    type(" bread");
    EXPECT_EQ(keptEditText(workingDirectory()).find(" bread"), std::string::npos) << "at once";
    runtime_->advanceTime(1000);
    const std::string kept = keptEditText(workingDirectory());
    EXPECT_NE(kept.find(" milk bread"), std::string::npos) << kept;
    // One letter more is kept in its turn; a click that types nothing changes nothing kept.
    type("s");
    runtime_->advanceTime(1000);
    EXPECT_NE(keptEditText(workingDirectory()).find(" milk breads"), std::string::npos);
    click(form, "#notes");
    runtime_->advanceTime(1000);
    EXPECT_NE(keptEditText(workingDirectory()).find(" milk breads"), std::string::npos) << "a click types nothing";
}

// A switch to another note writes the edit to the table: it is kept no longer.
TEST_F(NotebookTest, AnEditWrittenToItsTableIsKeptNoLonger) {
    click(form, "#notes");
    type(" eggs");
    runtime_->advanceTime(1000);
    ASSERT_EQ(keptEditFiles(workingDirectory()), 1u);
    click(form, "#ovx502_03");
    EXPECT_EQ(keptEditFiles(workingDirectory()), 0u);
    EXPECT_NE(storedNote(workingDirectory(), 11).find(" eggs"), std::string::npos);
}

// A close whose write the table refuses keeps the edit at once, without waiting for its
// second: the next opening that can write it gives it back.
TEST_F(NotebookTest, AnEditTheCloseCannotWriteIsKeptForTheNextOpening) {
    click(form, "#notes");
    type(" bread");
    const std::string edited = textOf(form, "#notes");
    refuseChanges(true);
    runtime_->closeForm(form);
    EXPECT_EQ(keptEditFiles(workingDirectory()), 1u);
    refuseChanges(false);

    host::FormInstance& again = open("Demo #2");
    EXPECT_EQ(textOf(again, "#notes"), edited);
    runtime_->closeForm(again);
    EXPECT_EQ(storedNote(workingDirectory(), 11), edited);
    EXPECT_EQ(keptEditFiles(workingDirectory()), 0u);
}

}  // namespace
}  // namespace forms::testing
