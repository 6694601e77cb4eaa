// olva check: the shipped forms are clean; each breach of the rules of items, groups, labels,
// modules and pictures, and each fault the loader refuses, is found, named by its object,
// located at its line and column, and said in its own words.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "designer/OlvaCommand.h"
#include "support/ScratchDirectory.h"

namespace olva::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Static variables of one source file are initialized in the order of their definition, and the
// two paths below are built from this one, so it must stay first. The folder comes in as a macro
// set by the build, and the tests read the forms, modules and pictures laid out there.
const fs::path buildTree = OLVA_TEST_BUILD_DIR;
const fs::path installedForms = buildTree / "share/olva/forms";
const fs::path demoImageTable = buildTree / "share/olva/demo/ovxIcons.db";

// Reads the file anew on each call, so every case gets a copy of its own to break and no change
// reaches the next one. A missing or malformed file makes json::parse throw, which fails the test
// at once instead of letting it go on with an empty description.
json templateDescription() {
    std::ifstream in(installedForms / "ovx_Base.json");
    return json::parse(in);
}

// Gives a reference into the caller's description, so assigning through it edits the description
// itself. The reference holds only until an object is added to or removed from the array. Reading
// the name with a default lets objects without one pass by instead of throwing. Of two objects
// with one name the first is taken.
json& objectNamed(json& description, const std::string& name) {
    for (json& object : description["objects"])
        if (object.value("name", "") == name) return object;
    // With no match there is no object to refer to; the exception stops the case and its message
    // carries the name that was looked for.
    throw std::runtime_error("the template has no " + name);
}

// The label of an item: the Text whose parent it is.
json& labelOf(json& description, const std::string& item) {
    // Takes the first Text in array order under that parent. The parent is compared as written, so
    // after a rename the new name must be given.
    for (json& object : description["objects"])
        if (object.value("parent", "") == item && object.value("class", "") == "Text") return object;
    throw std::runtime_error(item + " has no label");
}

// Children name their parent in words, so they are moved along with the object. A child left with
// the old name would bring a second fault, a parent that does not exist, into a case that wants
// one finding. An unknown name throws in objectNamed before any child is touched.
void rename(json& description, const std::string& from, const std::string& to) {
    objectNamed(description, from)["name"] = to;
    for (json& object : description["objects"])
        if (object.value("parent", "") == from) object["parent"] = to;
}

// Takes out the first object that fits and returns at once, because erase makes the loop's
// iterator invalid and another step would use a stale one. When nothing fits, the description
// stays as it was.
void removeObject(json& description, const std::function<bool(const json&)>& which) {
    json& objects = description["objects"];
    for (auto object = objects.begin(); object != objects.end(); ++object) {
        if (which(*object)) {
            objects.erase(object);
            return;
        }
    }
}

// A case breaks a description, writes it with writeDescription, runs olva on the file through
// check and compares the report with the lines recorded while writing. GoogleTest builds the
// fixture anew for each test, so the recorded lines are not shared between tests; the cases of a
// loop inside one test do share them.
class CheckCommand : public ::testing::Test {
protected:
    // Puts the shipped pictures beside checked.json, so a description taken from the template
    // finds the same pictures folder next to it as the installed forms do. The members are already
    // built when this body runs, so folder_ can be used although it is declared further down.
    CheckCommand() { fs::create_directory_symlink(installedForms / "pictures", folder_ / "pictures"); }

    // Written as the shipped descriptions are, one object a line, so that a case can say on which
    // line its object stands: the description's own keys first, one a line, then "objects".
    fs::path writeDescription(const json& description) {
        // The name is the same on each call, so a second description in one test replaces the
        // first, which must have been checked by then.
        const fs::path file = folder_ / "checked.json";
        std::string text = "{\n";
        int line = 2;
        // Lines of an earlier description must go first: try_emplace below keeps an entry that is
        // already there and would hand out the old line.
        lines_.clear();
        for (const auto& [key, value] : description.items()) {
            // Left out here and written after the loop, since json hands out its keys in sorted
            // order and the array, which takes many lines, has to follow the keys that take one
            // line each.
            if (key == "objects") continue;
            // A dump without an indent puts any value on one line, however deep it is nested, and
            // a line break inside a string is escaped. The line count depends on that.
            text += "  " + json(key).dump() + ": " + value.dump() + ",\n";
            lines_[key] = line++;
        }
        text += "  \"objects\": [\n";
        ++line;
        const json& objects = description["objects"];
        for (std::size_t index = 0; index < objects.size(); ++index) {
            // JSON allows no comma after the last element, so the last object goes without one.
            // The four blanks in front put each object's brace in column 5, which the cases
            // expect.
            text += "    " + objects[index].dump() + (index + 1 < objects.size() ? ",\n" : "\n");
            for (const char* key : {"name", "id"})
                if (objects[index].contains(key)) lines_.try_emplace(objects[index][key].get<std::string>(), line);
            ++line;
        }
        text += "  ]\n}\n";
        // The stream is a temporary and closes at the end of this statement, so the whole text is
        // in the file before olva opens it.
        std::ofstream(file) << text;
        return file;
    }
    // The line of the object of that name or id, or of the description's key.
    int lineOf(const std::string& nameOrKey) const { return lines_.at(nameOrKey); }

    // olva check --json of the file against the image table; the report it printed.
    json check(const fs::path& description, const fs::path& imageTable, int expectedExit) {
        const CommandRun run = runOlva("check --json --icons " + quoted(imageTable.string()) + " " +
                                           quoted(description.string()), folder_.path());
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and this
        // function has to give back the report.
        EXPECT_EQ(run.exitCode, expectedExit) << run.out << run.errors;
        // With exceptions turned off, output that is no JSON gives a discarded value instead of a
        // throw, so the next check can show what olva printed.
        json report = json::parse(run.out, nullptr, false);
        EXPECT_FALSE(report.is_discarded()) << run.out << run.errors;
        return report;
    }

    ScratchDirectory folder_{"check"};
    // The description's keys and the names and ids of its objects share this one map. The first to
    // claim a word keeps it: an object named as one of the keys would be looked up at the key's
    // line.
    std::map<std::string, int> lines_;
};

// Runs without --forms and --icons, so olva finds the forms and the image table by its own
// defaults. quoted keeps a name with a blank in it, such as Demo #1, one argument.
TEST_F(CheckCommand, TheShippedFormsAreClean) {
    for (const char* form : {"ovx_Base", "Demo #1", "Demo #2", "Demo #3", "Demo #4"}) {
        SCOPED_TRACE(form);
        const CommandRun run = runOlva("check " + quoted(form), folder_.path());
        EXPECT_EQ(run.exitCode, 0) << run.out << run.errors;
        EXPECT_NE(run.out.find(": clean\n"), std::string::npos) << run.out;
    }
}

// One row of the table of cases: breakIt puts a single fault into a fresh template, and the
// remaining fields say what the one finding must hold. As object is also the key for lineOf, it
// must be spelled as it stands in the broken description; after a rename that is the new name.
struct BrokenDescription {
    const char* fault;
    std::function<void(json&)> breakIt;
    std::string object;  // as the finding names it, and whose line it gives
    std::string rule;
    std::string problem;  // the whole problem, or a part of it where it names a file
};

// Only the word label leaves the label out; any other word keeps it. No accessible name is set in
// either case, so without a label the field has neither. The cast to std::string makes the
// comparison one of text, not of pointers.
json fieldWithout(const char* what) {
    json field{{"class", "Field"}, {"name", "amount"}, {"rect", {0, 3000, 900, 240}}};
    if (std::string(what) != "label") field["label"] = "Amount";
    return field;
}

// Each broken description gives one finding: its rule, the object by the name or id written,
// the line of that object, and the problem in words.
TEST_F(CheckCommand, EachFindingIsNamedByItsObjectLocatedAndSaid) {
    // A case may cause one finding and no more, so whatever would cause another is repaired along
    // with the break. In the case with a NUL, the length 10 counts the eight letters of ovx_Base,
    // the NUL and the x; without it the string would end at the NUL and name the module that
    // exists.
    const BrokenDescription cases[] = {
        {"no code after the prefix", [](json& d) { rename(d, "#ovx502_03", "#ovx5x2_03"); }, "#ovx5x2_03", "item-code",
         "the name holds the item prefix \"ovx\" but no item code after it"},
        {"no sequence number", [](json& d) { rename(d, "#ovx502_03", "#ovx502_3"); }, "#ovx502_3", "sequence-number",
         "the name does not end in a two-digit sequence number, so the item reports 0"},
        {"four digits of code", [](json& d) { rename(d, "#ovx502_03", "#ovx1512_03"); }, "#ovx1512_03", "item-name",
         "the name is no item name: the library reads it as item code 151 and sequence 03"},
        {"a letter after the sequence", [](json& d) { rename(d, "#ovx001", "#ovx001x01"); }, "#ovx001x01", "item-name",
         "the name is no item name: the library reads it as item code 1 and sequence 01"},
        {"an item outside a group box", [](json& d) { objectNamed(d, "#ovx005").erase("parent"); }, "#ovx005", "group",
         "the item sits in #Page2 (a Page), not directly in a group box"},
        {"an item inside another box of its group",
         [](json& d) {
             // The inner item has a sound name and a parent that exists, and being added last it
             // comes after that parent, so only its place is wrong. Its accessible name prevents a
             // second finding for a button that shows only a picture.
             d["objects"].push_back({{"class", "Bitmap"}, {"name", "#ovx001_02"}, {"parent", "#ovx002"},
                                     {"rect", {0, 0, 90, 90}}, {"accessibleName", "Inner"}});
         },
         "#ovx001_02", "group", "the item sits in #ovx002 (a Bitmap), not directly in a group box"},
        {"a tab put into a plain frame box", [](json& d) { objectNamed(d, "#ovx502_03")["parent"] = "frameBox"; },
         "#ovx502_03", "group", "the item sits in #Box3, a frame box that holds other boxes, not directly in a group box"},
        {"a group box without its number", [](json& d) { rename(d, "#btnBox_01", "#btnBox"); }, "#btnBox",
         "group-number", "the group box's name does not end in its two-digit group number"},
        {"an unnamed group box",
         [](json& d) {
             // The box loses its name and keeps only an id, and its children are pointed at that
             // id, as a parent may be given by either. The reference stays good through the loop
             // because the objects change but the array does not.
             json& box = objectNamed(d, "#btnBox_01");
             box.erase("name");
             box["id"] = "buttons";
             for (json& object : d["objects"])
                 if (object.value("parent", "") == "#btnBox_01") object["parent"] = "buttons";
         },
         "buttons", "group-number", "the group box has no name of its own (the host calls it #Box29)"},
        {"two tab groups of one number", [](json& d) { rename(d, "#ovxTabs_02", "#sideTabs_01"); }, "#ovxTabs_01",
         "group-number-taken", "group number 01 is also the number of the tab group #sideTabs_01"},
        {"a tab without its label",
         [](json& d) { removeObject(d, [](const json& o) { return o.value("parent", "") == "#ovx501_02"; }); },
         "#ovx501_02", "tab-label", "the tab has no label"},
        {"a tab whose label is no Text", [](json& d) { labelOf(d, "#ovx501_02")["class"] = "Box"; }, "#ovx501_02",
         "tab-label", "the tab's first child #Box24 is a Box, not a Text label"},
        {"main tabs of one name", [](json& d) { rename(d, "#ovx502_01", "#OVX501_01"); }, "#ovx501_01", "tab-names",
         "the tab #OVX501_01 before it has the same name"},
        {"a picture-only push button without an accessible name",
         [](json& d) { objectNamed(d, "#ovx002").erase("accessibleName"); }, "#ovx002", "accessible-name",
         "the push button shows only a picture and has no accessible name"},
        {"a host button without a label or an accessible name",
         [](json& d) { d["objects"].push_back({{"class", "Button"}, {"name", "#send"}, {"rect", {0, 3000, 300, 300}}}); },
         "#send", "accessible-name", "the button has no label and no accessible name"},
        {"a field without a label or an accessible name", [](json& d) { d["objects"].push_back(fieldWithout("label")); },
         "amount", "accessible-name", "the field has no label and no accessible name"},
        {"a module that is not there", [](json& d) { d["module"] = "no_such_form"; }, "module", "module-missing",
         "the module no_such_form.so is not in "},
        {"a module name going up a folder", [](json& d) { d["module"] = "../ovx_Base"; }, "module", "module-name",
         "the module name \"../ovx_Base\" is not a plain file name"},
        {"an absolute module name", [](json& d) { d["module"] = "/tmp/ovx_Base"; }, "module", "module-name",
         "the module name \"/tmp/ovx_Base\" is not a plain file name"},
        {"a module name with a NUL", [](json& d) { d["module"] = std::string("ovx_Base\0x", 10); }, "module",
         "module-name", "the module name \"ovx_Base\\0x\" is not a plain file name"},
        {"an unknown class", [](json& d) { objectNamed(d, "#btnBox_01")["class"] = "Blob"; }, "#btnBox_01",
         "description", "unknown class \"Blob\""},
        {"a parent that does not exist", [](json& d) { objectNamed(d, "#ovx002")["parent"] = "nowhere"; }, "#ovx002",
         "description", "parent \"nowhere\" does not exist or comes later"},
        {"a rect that is not four numbers", [](json& d) { objectNamed(d, "#ovx501_03")["rect"] = {1, 2}; }, "#ovx501_03",
         "description", "rect"},
    };
    for (const BrokenDescription& sample : cases) {
        SCOPED_TRACE(sample.fault);
        json description = templateDescription();
        sample.breakIt(description);
        const fs::path file = writeDescription(description);
        const json report = check(file, demoImageTable, 1);
        // ASSERT, because the next line takes the first element, and reading past the end of a
        // const array is undefined. Exactly one breach also shows that the fault draws no others
        // after it.
        ASSERT_EQ(report["breaches"].size(), 1u) << report.dump(2);
        const json& breach = report["breaches"][0];
        EXPECT_EQ(breach["object"], sample.object);
        EXPECT_EQ(breach["rule"], sample.rule);
        EXPECT_EQ(breach["file"], file.string());
        // The expected line is worked out from what was written and not typed into the table, so
        // the cases still hold when the template gains or loses objects.
        EXPECT_EQ(breach["line"], lineOf(sample.object));
        // A fault of the module is placed at its value: two blanks, eight characters of the quoted
        // key, the colon and a blank make twelve, so the value starts in column 13. An object
        // starts after four blanks, in column 5.
        EXPECT_EQ(breach["column"], sample.object == "module" ? 13 : 5);
        // These two rules are compared by a part of the problem only, since the text around it may
        // hold a path or further words; under the other rules the whole text must match.
        if (sample.rule == "description" || sample.rule == "module-missing")
            EXPECT_NE(breach["problem"].get<std::string>().find(sample.problem), std::string::npos) << breach["problem"];
        else
            EXPECT_EQ(breach["problem"], sample.problem);
        EXPECT_EQ(breach["problem"].get<std::string>().find(file.string()), std::string::npos)
            << "the path is said once, in the location";
        EXPECT_FALSE(breach["remedy"].get<std::string>().empty());
        EXPECT_EQ(report["clean"], false);
    }
}

TEST_F(CheckCommand, ADescriptionThatIsNotJsonIsLocatedWhereTheReaderStopped) {
    const fs::path file = folder_ / "checked.json";
    std::ofstream(file) << "{\n  \"title\": \"Broken\",\n  \"objects\": [\n    {\"class\": \"Box\" \"rect\": [0, 0, 1, 1]}\n  ]\n}\n";
    const json report = check(file, demoImageTable, 1);
    ASSERT_EQ(report["breaches"].size(), 1u) << report.dump(2);
    EXPECT_EQ(report["breaches"][0]["rule"], "description");
    EXPECT_EQ(report["breaches"][0]["line"], 4);
    EXPECT_EQ(report["breaches"][0]["column"], 26) << "at the end of the \"rect\" the reader did not expect";
    EXPECT_NE(report["breaches"][0]["problem"].get<std::string>().find("not valid JSON"), std::string::npos);
}

TEST_F(CheckCommand, ADescriptionNestedDeepIsReportedWithoutRunningOutOfStack) {
    const fs::path file = folder_ / "checked.json";
    // Code that called itself once for each level would overrun a usual stack at this depth, and
    // the run would end without the report that check parses. The text is made of two runs of
    // brackets, so the test never builds the nested value itself.
    constexpr int depth = 1'000'000;
    std::ofstream(file) << "{\"title\": \"Deep\", \"objects\": [], \"page\": " << std::string(depth, '[')
                        << std::string(depth, ']') << "}";
    const json report = check(file, demoImageTable, 1);
    ASSERT_EQ(report["breaches"].size(), 1u) << report.dump(2);
    EXPECT_EQ(report["breaches"][0]["rule"], "description");
}

TEST_F(CheckCommand, AModuleBesideTheDescriptionIsFound) {
    json description = templateDescription();
    description["module"] = "beside";
    // The copy gets another name, so that a clean result cannot come from the ovx_Base.so in the
    // build's own module folder.
    fs::copy_file(buildTree / "lib/olva/ovx_Base.so", folder_ / "beside.so");
    const json report = check(writeDescription(description), demoImageTable, 0);
    EXPECT_EQ(report["breaches"].size(), 0u) << report.dump(2);
}

// Changes a copy of the demonstration data's image table with one statement.
fs::path changedImageTable(const ScratchDirectory& folder, const std::string& statement) {
    const fs::path table = folder / "ovxIcons.db";
    // Overwriting starts each call from the demonstration table again, so the statements of one
    // round of a loop do not pile up on those of the round before.
    fs::copy_file(demoImageTable, table, fs::copy_options::overwrite_existing);
    sqlite3* database = nullptr;
    EXPECT_EQ(sqlite3_open(table.c_str(), &database), SQLITE_OK);
    // sqlite3_exec runs every statement in the text, one after another, which the cases that
    // rebuild the table rely on.
    EXPECT_EQ(sqlite3_exec(database, statement.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << statement;
    // Closed here so that this process has let go of the file before olva opens it.
    sqlite3_close(database);
    return table;
}

TEST_F(CheckCommand, AnImageTableMissingOneLookOfOneCodeIsNamed) {
    // A row's code is the item code plus the offset of a look, so 502 + 7000 is its on look.
    // Several items share code 502, and the missing row must still give one finding, not one for
    // each of them.
    const fs::path table = changedImageTable(folder_, "DELETE FROM ovxIcons WHERE code = 7502");
    const json report = check(writeDescription(templateDescription()), table, 1);
    ASSERT_EQ(report["breaches"].size(), 1u) << report.dump(2);
    const json& breach = report["breaches"][0];
    EXPECT_EQ(breach["object"], "#ovx502_01") << "the first item of the code";
    EXPECT_EQ(breach["rule"], "missing-picture");
    EXPECT_EQ(breach["problem"], "the image table " + table.string() + " has no picture 7502 (item code 502 + 7000, on)");
    EXPECT_NE(breach["remedy"].get<std::string>().find("olva icons make 502"), std::string::npos);
}

// A picture cut short would be drawn as nothing: the form is not clean.
TEST_F(CheckCommand, APictureCutShortInTheImageTableIsNamed) {
    // On a BLOB substr counts bytes. The PNG signature and the header chunk take 33 bytes and fit
    // into the 60 that stay, so the row still starts as a PNG and only reading further shows the
    // loss.
    const fs::path table =
        changedImageTable(folder_, "UPDATE ovxIcons SET picture = substr(picture, 1, 60) WHERE code = 7502");
    const json report = check(writeDescription(templateDescription()), table, 1);
    ASSERT_EQ(report["breaches"].size(), 1u) << report.dump(2);
    EXPECT_EQ(report["breaches"][0]["rule"], "image-table");
    EXPECT_NE(report["breaches"][0]["problem"].get<std::string>().find("(code 7502): field 2 is a PNG picture cut short"),
              std::string::npos)
        << report.dump(2);
}

// Four looks of code 501 keep 70x20 and only 3501, the pressed one, becomes 83x16, so the size of
// the majority is the one the odd look is held against.
TEST_F(CheckCommand, ALookOfAnotherSizeThanTheItemsOtherLooksIsNamed) {
    // The picture of the side tab's on look put under the top tab's pressed look.
    const fs::path table = changedImageTable(
        folder_, "UPDATE ovxIcons SET picture = (SELECT picture FROM ovxIcons WHERE code = 7502) WHERE code = 3501");
    const json report = check(writeDescription(templateDescription()), table, 1);
    ASSERT_EQ(report["breaches"].size(), 1u) << report.dump(2);
    EXPECT_EQ(report["breaches"][0]["object"], "#ovx501_01");
    EXPECT_EQ(report["breaches"][0]["rule"], "picture-size");
    EXPECT_EQ(report["breaches"][0]["problem"],
              "picture 3501 is 83x16 pixels, the other looks of item code 501 are 70x20");
}

// Of two sizes as common among an item's looks, the one of the look that comes first in the
// order off, on, off with focus, on with focus, pressed wins: the finding names the looks that
// differ from the item at rest, whatever order the table's rows are in.
TEST_F(CheckCommand, OfTwoSizesAsCommonTheOneOfTheEarlierLookWinsWhateverTheTableOrder) {
    // Pictures of the demonstration table: 1501 is 70x20, 1502 83x16, 1001 63x39.
    const std::string pictureOf = "(SELECT picture FROM ovxIcons WHERE code = ";
    // Each case splits the five looks of 501 into two, two and one. In the first, 1501 and 7501
    // stay 70x20 while 5501 and 9501 become 83x16; off comes before off with focus, so 70x20 wins.
    // In the second, off is the odd one and on, 7501, decides for 70x20.
    const struct {
        const char* why;
        std::string changes;
        // To be listed in sorted order, as the findings are sorted before the comparison.
        std::vector<std::string> problems;
    } cases[] = {
        {"off and on against the two looks with focus",
         "UPDATE ovxIcons SET picture = " + pictureOf + "1502) WHERE code IN (5501, 9501);"
         "UPDATE ovxIcons SET picture = " + pictureOf + "1001) WHERE code = 3501;",
         {"picture 3501 is 63x39 pixels, the other looks of item code 501 are 70x20",
          "picture 5501 is 83x16 pixels, the other looks of item code 501 are 70x20",
          "picture 9501 is 83x16 pixels, the other looks of item code 501 are 70x20"}},
        {"on and pressed against the two looks with focus, off alone",
         "UPDATE ovxIcons SET picture = " + pictureOf + "1502) WHERE code IN (5501, 9501);"
         "UPDATE ovxIcons SET picture = " + pictureOf + "1001) WHERE code = 1501;",
         {"picture 1501 is 63x39 pixels, the other looks of item code 501 are 70x20",
          "picture 5501 is 83x16 pixels, the other looks of item code 501 are 70x20",
          "picture 9501 is 83x16 pixels, the other looks of item code 501 are 70x20"}},
    };
    for (const auto& sample : cases) {
        // In the first case ascending rows begin with 1501 at 70x20 and descending ones with 9501
        // at 83x16, so a choice by the first size met would change with the order and fail one of
        // the two rounds.
        for (const char* order : {"ASC", "DESC"}) {
            SCOPED_TRACE(std::string(sample.why) + ", rows in code order " + order);
            // A table without a key keeps its rows in the order they were put in.
            const fs::path table = changedImageTable(
                folder_, sample.changes + "CREATE TABLE ordered (code INTEGER, picture BLOB);"
                         "INSERT INTO ordered SELECT code, picture FROM ovxIcons ORDER BY code " + order + ";"
                         "DROP TABLE ovxIcons; ALTER TABLE ordered RENAME TO ovxIcons;");
            const json report = check(writeDescription(templateDescription()), table, 1);
            std::vector<std::string> problems;
            for (const json& breach : report["breaches"]) {
                EXPECT_EQ(breach["rule"], "picture-size") << breach.dump();
                problems.push_back(breach["problem"]);
            }
            std::sort(problems.begin(), problems.end());
            EXPECT_EQ(problems, sample.problems);
        }
    }
}

TEST_F(CheckCommand, SaysEachFindingOnTwoLinesAtItsPlaceAndCountsThem) {
    json description = templateDescription();
    objectNamed(description, "#ovx002").erase("accessibleName");
    rename(description, "#btnBox_01", "#btnBox");
    const fs::path file = writeDescription(description);
    // Run directly and not through check, because this is about the plain text printed without
    // --json.
    const CommandRun run = runOlva("check --icons " + quoted(demoImageTable.string()) + " " + quoted(file.string()),
                                   folder_.path());
    EXPECT_EQ(run.exitCode, 1);
    const std::string at = file.string() + ":";
    // The whole output is compared, so an extra line, another order of the findings or a changed
    // remedy fails the test. The group box is expected first, although it is broken second above.
    EXPECT_EQ(run.out, at + std::to_string(lineOf("#btnBox")) +
                           ":5: #btnBox: the group box's name does not end in its two-digit group number\n"
                           "    end its name in the group number, as #ovxTabs_01 for group 1\n" +
                           at + std::to_string(lineOf("#ovx002")) +
                           ":5: #ovx002: the push button shows only a picture and has no accessible name\n"
                           "    give it an \"accessibleName\" (the word on its picture, such as \"Ok\") or a "
                           "Text label\n"
                           "2 findings\n");
}

TEST_F(CheckCommand, AFormThatCannotBeFoundOrAnImageTableThatCannotBeReadIsNoCleanForm) {
    // A form that is not found leaves nothing to report on: the message goes to the error stream,
    // and the exit code is 1 just as it is for findings.
    const CommandRun unknown = runOlva("check 'Demo #9'", folder_.path());
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_NE(unknown.errors.find("no form \"Demo #9\""), std::string::npos) << unknown.errors;

    // Here the form is there and a report is made. The unreadable table must appear as one
    // finding, not as a missing picture for each item.
    const json report = check(writeDescription(templateDescription()), folder_ / "none.db", 1);
    ASSERT_EQ(report["breaches"].size(), 1u) << report.dump(2);
    EXPECT_EQ(report["breaches"][0]["rule"], "image-table");
}

}  // namespace
}  // namespace olva::test
