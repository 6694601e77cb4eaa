// Demo #2: the top tab and the side tab choose the note, each top tab gives the side tabs its
// own labels, and the tabs never take the focus from the note.

#include <string>
#include <vector>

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

}  // namespace
}  // namespace forms::testing
