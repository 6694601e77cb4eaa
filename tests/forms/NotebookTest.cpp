// Demo #2: the top tab and the side tab choose the note, each top tab gives the side tabs its
// own labels, and the tabs never take the focus from the note.

#include <cctype>
#include <string>
#include <vector>

#include "host/services/SqliteDatabase.h"
#include "tests/forms/FormsFixture.h"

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
    object(form, "#ovx502_02").children.front()->assignText("changed by hand");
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
