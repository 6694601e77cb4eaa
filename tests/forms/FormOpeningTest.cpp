// Every form opens on the demonstration data without a message, and from the first paint on
// every item shows its picture from the image table: the first item of each group on, the
// others off. Without the library, a form opens with the one information box and keeps the
// pictures stored with it.

#include <string>
#include <utility>
#include <vector>
#include <ostream>

#include "tests/forms/FormsFixture.h"

namespace forms::testing {
namespace {

struct OpenedForm {
    std::string title;
    // The case as a failing test names it.
    friend void PrintTo(const OpenedForm& form, std::ostream* os) { *os << form.title; }
    // Each item and the image code of the picture it shows after opening.
    std::vector<std::pair<std::string, std::string>> itemPictures;
};

const std::vector<std::pair<std::string, std::string>> sideTabsFirstOn{
    {"#ovx502_01", "7502"}, {"#ovx502_02", "1502"}, {"#ovx502_03", "1502"},
    {"#ovx502_04", "1502"}, {"#ovx502_05", "1502"}, {"#ovx502_06", "1502"}};

std::vector<std::pair<std::string, std::string>> joined(std::vector<std::pair<std::string, std::string>> first,
                                                        const std::vector<std::pair<std::string, std::string>>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

const std::vector<OpenedForm> openedForms{
    {"ovx_Base", joined(sideTabsFirstOn, {{"#ovx501_01", "7501"}, {"#ovx501_02", "1501"}, {"#ovx501_03", "1501"},
                                          {"#ovx501_04", "1501"}, {"#ovx001", "7001"}, {"#ovx002", "1002"},
                                          {"#ovx005", "1005"}, {"#ovx004", "1004"}})},
    {"Demo #1", joined(sideTabsFirstOn, {{"#ovx001", "7001"}, {"#ovx002", "1002"}, {"#ovx004", "1004"}})},
    {"Demo #2", joined(sideTabsFirstOn, {{"#ovx501_01", "7501"}, {"#ovx501_02", "1501"}, {"#ovx501_03", "1501"}})},
    {"Demo #3", {}},
    {"Demo #4", {}},
};

// Every bitmap named as an item, in containment order.
std::vector<std::string> itemNamesOf(host::FormInstance& form) {
    std::vector<std::string> names;
    for (const host::Object* object : form.objectsInContainmentOrder())
        if (object->is(host::ObjectClass::bitmap) && object->name().starts_with("#ovx")) names.push_back(object->name());
    return names;
}

class FormOpeningTest : public FormsFixture, public ::testing::WithParamInterface<OpenedForm> {};

TEST_P(FormOpeningTest, OpensWithoutMessageAndEveryItemShowsItsImageTablePicture) {
    host::FormInstance& form = open(GetParam().title);
    EXPECT_EQ(observer_.linesStartingWith("info"), std::vector<std::string>{});
    EXPECT_EQ(observer_.linesStartingWith("beep"), std::vector<std::string>{});

    std::vector<std::string> expectedNames;
    for (const auto& [item, code] : GetParam().itemPictures) {
        expectedNames.push_back(item);
        EXPECT_EQ(pictureTag(form, item), code) << item;
    }
    std::vector<std::string> names = itemNamesOf(form);
    std::sort(names.begin(), names.end());
    std::sort(expectedNames.begin(), expectedNames.end());
    EXPECT_EQ(names, expectedNames);
}

TEST_P(FormOpeningTest, WithoutTheLibraryShowsOneBoxAndKeepsTheStoredPictures) {
    startWithoutLibrary();
    host::FormInstance& form = open(GetParam().title);
    EXPECT_EQ(observer_.take(), std::vector<std::string>{"info error opening ovxLib | unable to open olva_Lib"});
    for (const auto& [item, code] : GetParam().itemPictures) EXPECT_EQ(pictureTag(form, item), "stored") << item;

    // The items are plain bitmaps now: a click changes no picture and shows nothing more.
    for (const auto& [item, code] : GetParam().itemPictures) {
        click(form, item);
        EXPECT_EQ(pictureTag(form, item), "stored") << item;
    }
    for (const auto& line : observer_.take()) EXPECT_FALSE(line.starts_with("info") || line.starts_with("operate")) << line;
}

INSTANTIATE_TEST_SUITE_P(Forms, FormOpeningTest, ::testing::ValuesIn(openedForms),
                         [](const ::testing::TestParamInfo<OpenedForm>& info) {
                             std::string name;
                             for (char c : info.param.title)
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

// Objects that carry methods but have no name of their own are found by the host's default
// names; each must be the object meant.
struct DefaultNamedObject {
    std::string form;
    std::string name;
    std::string className;
    host::Rect rect;
};

TEST_F(FormsFixture, ObjectsWithMethodsButNoNameAreTheOnesMeant) {
    const std::vector<DefaultNamedObject> objects{
        {"Demo #3", "#Bitmap5", "Bitmap", {16, 15, 240, 195}},      // previous month
        {"Demo #3", "#Bitmap7", "Bitmap", {2160, 15, 240, 195}},    // next month
        {"Demo #3", "#Bitmap9", "Bitmap", {60, 60, 480, 480}},      // clock face
        {"Demo #3", "#Button15", "Button", {3587, 555, 1215, 345}}, // dec to hex
        {"Demo #3", "#Button17", "Button", {5012, 570, 1215, 330}}, // hex to dec
        {"Demo #3", "#Button19", "Button", {5267, 1065, 300, 330}}, // send
        {"Demo #4", "#Button4", "Button", {2100, 2085, 315, 270}},  // fetch
        {"Demo #4", "#Bitmap11", "Bitmap", {5190, 1215, 270, 270}}, // next month corner
        {"Demo #4", "#Bitmap12", "Bitmap", {121, 1215, 270, 270}},  // previous month corner
    };
    for (const auto& expected : objects) {
        host::FormInstance* form = runtime_->findForm(expected.form);
        if (form == nullptr) form = &open(expected.form);
        const host::Object& found = object(*form, expected.name);
        EXPECT_EQ(found.className(), expected.className) << expected.form << " " << expected.name;
        EXPECT_EQ(found.rect(), expected.rect) << expected.form << " " << expected.name;
    }
}

}  // namespace
}  // namespace forms::testing
