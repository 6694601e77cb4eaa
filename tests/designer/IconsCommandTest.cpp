// olva icons make and add, run as a person runs them: the looks of a new item code drawn,
// built into a table that olva check finds whole, and shown by a form in olva shot; pictures
// added to a table in one transaction.

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "designer/OlvaCommand.h"
#include "host/api/Picture.h"
#include "support/ScratchDirectory.h"

namespace olva::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The demonstration table and the symbol pictures are taken from here. Tests that change a table
// work on a copy in their scratch folder, so the build tree stays as it is for the others.
const fs::path buildTree = OLVA_TEST_BUILD_DIR;
// A twip is 1/1440 inch, so at 96 pixels an inch one pixel is 15 twips; an item 90 pixels wide
// takes 1350.
constexpr int twipsPerPixel = 15;
// Image offsets of the looks: off, on, off with focus, on with focus, pressed.
constexpr int offsets[] = {1000, 7000, 5000, 9000, 3000};

// Throws instead of giving back an empty value, so callers can read the pixels without a check of
// their own, and a missing or unreadable file fails the test with its path in the message.
host::Picture pictureOf(const fs::path& file) {
    auto picture = host::Picture::fromPngFile(file.string());
    if (!picture) throw std::runtime_error("no PNG picture " + file.string());
    return *picture;
}

class IconsCommand : public ::testing::Test {
protected:
    CommandRun olva(const std::string& arguments) { return runOlva(arguments, folder_.path()); }

    // ASSERT returns from this helper only, so the calling test goes on after a failure and its
    // later steps run without the looks. The arguments in the message tell which call failed.
    void make(const std::string& arguments) {
        const CommandRun run = olva("icons make " + arguments);
        ASSERT_EQ(run.exitCode, 0) << arguments << "\n" << run.errors;
    }

    // A row holds an image code and a size, such as 1501 80x20. Comparing two lists therefore
    // shows codes that were added, dropped or resized, but not a picture replaced by another of
    // the same size.
    std::vector<std::string> rowsOf(const fs::path& table) {
        const CommandRun run = olva("icons list " + quoted(table.string()));
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        std::vector<std::string> rows;
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) rows.push_back(line);
        return rows;
    }

    ScratchDirectory folder_{"icons"};
};

// A form of the template's module whose groups hold items of new codes: top tabs 504 of 90x22
// pixels, side tabs 503, the default button 001 and a button 006 with a symbol. Tab labels are
// empty, so that each item shows its picture alone.
json newItemsForm() {
    json objects = json::array();
    // The place is in twips from the corner of the group box, while the size is in pixels and
    // converted here. Mixing them up would shift the items away from the places that the
    // comparison of pixels expects.
    auto item = [&](const std::string& name, const std::string& group, int x, int y, int width, int height) {
        objects.push_back({{"class", "Bitmap"}, {"name", name}, {"parent", group}, {"tabStop", true},
                           {"rect", {x, y, width * twipsPerPixel, height * twipsPerPixel}}});
    };
    auto label = [&](const std::string& tab) {
        // The label must be there even with no text, because olva check reports a tab without one.
        // Empty, it draws nothing over the picture that is compared later.
        objects.push_back({{"class", "Text"}, {"parent", tab}, {"rect", {30, 30, 300, 150}}, {"text", ""}});
    };
    objects.push_back({{"class", "Box"}, {"name", "#ovxTabs_01"}, {"rect", {150, 150, 4200, 360}}});
    for (int n = 1; n <= 3; ++n) {
        // The tabs stand edge to edge: the step of 1350 twips is the width of 90 pixels. The zero
        // in front of n makes the two-digit sequence number, which works up to 9.
        item("#ovx504_0" + std::to_string(n), "#ovxTabs_01", 1350 * (n - 1), 0, 90, 22);
        label("#ovx504_0" + std::to_string(n));
    }
    objects.push_back({{"class", "Box"}, {"name", "#ovxTabs_02"}, {"rect", {150, 900, 1260, 780}}});
    for (int n = 1; n <= 3; ++n) {
        // 240 twips are the 16 pixels of a side tab's height, so these stack without a gap.
        item("#ovx503_0" + std::to_string(n), "#ovxTabs_02", 0, 240 * (n - 1), 83, 16);
        label("#ovx503_0" + std::to_string(n));
    }
    objects.push_back({{"class", "Box"}, {"name", "#btnBox_01"}, {"rect", {150, 2100, 3000, 750}}});
    item("#ovx001", "#btnBox_01", 0, 0, 63, 39);
    // back() is the item just added, so the name has to be set before the next object goes in. A
    // button that shows only a picture needs an accessible name to pass olva check.
    objects.back()["accessibleName"] = "Ok";
    item("#ovx006", "#btnBox_01", 1200, 0, 63, 39);
    objects.back()["accessibleName"] = "Next";
    // The page is 300 by 200 pixels, and the items fit in: the third top tab ends at 190 + 90 =
    // 280, the buttons at 140 + 39 = 179.
    return {{"title", "New items"}, {"module", "ovx_Base"}, {"page", {{"width", 4500}, {"height", 3000}}},
            {"objects", objects}};
}

TEST_F(IconsCommand, NewLooksBuiltIntoATableMakeTheFormCleanAndShowInItsPicture) {
    const fs::path looks = folder_ / "looks";
    make("504 " + quoted(looks.string()) + " --top-tab --size 90x22");
    make("503 " + quoted(looks.string()) + " --side-tab");
    make("1 " + quoted(looks.string()) + " --button Ok");
    make("6 " + quoted(looks.string()) + " --button Next --symbol " +
         quoted((buildTree / "share/olva/forms/pictures/monthNext.png").string()));

    fs::create_directories(folder_ / "data");
    // Further down shot is given only the folder, by --dir, and not the path of the table, so the
    // file must have the name ovxIcons.db.
    const fs::path table = folder_ / "data" / "ovxIcons.db";
    const CommandRun built = olva("icons build " + quoted(looks.string()) + " " + quoted(table.string()));
    ASSERT_EQ(built.exitCode, 0) << built.errors;
    // Four item codes with five looks each.
    EXPECT_EQ(built.out, table.string() + ": 20 pictures\n");

    fs::create_directories(folder_ / "forms");
    // The file is called new_items, but olva is asked for the title, New items, in the calls
    // below.
    std::ofstream(folder_ / "forms" / "new_items.json") << newItemsForm().dump(2);
    const CommandRun checked = olva("check --forms " + quoted((folder_ / "forms").string()) + " --icons " +
                                    quoted(table.string()) + " 'New items'");
    EXPECT_EQ(checked.exitCode, 0) << checked.out << checked.errors;

    const fs::path shot = folder_ / "shot.png";
    const CommandRun shown = olva("shot --forms " + quoted((folder_ / "forms").string()) + " --dir " +
                                  quoted((folder_ / "data").string()) + " 'New items' -o " + quoted(shot.string()));
    ASSERT_EQ(shown.exitCode, 0) << shown.errors;

    // Each item shows its look from the table, pixel for pixel: the first of each group on.
    const host::Picture frame = pictureOf(shot);
    // A place is that of the group plus that of the item, divided by 15. For #ovx504_02, x is (150
    // + 1350) / 15 = 100; for #ovx503_02, y is (900 + 240) / 15 = 76. Codes from 7000 up are on
    // looks, those from 1000 up off looks.
    const struct {
        const char* item;
        int x, y;  // its place on the page, in pixels
        int imageCode;
    } expected[] = {
        {"#ovx504_01", 10, 10, 7504}, {"#ovx504_02", 100, 10, 1504}, {"#ovx504_03", 190, 10, 1504},
        {"#ovx503_01", 10, 60, 7503}, {"#ovx503_02", 10, 76, 1503},  {"#ovx001", 10, 140, 7001},
        {"#ovx006", 90, 140, 1006},
    };
    for (const auto& sample : expected) {
        SCOPED_TRACE(sample.item);
        const host::Picture look = pictureOf(looks / (std::to_string(sample.imageCode) + ".png"));
        // The differing pixels are counted instead of checked one by one, so a wrong picture gives
        // one failure that shows how much is off. The mask leaves out the top byte of a pixel and
        // compares its colour alone.
        int differing = 0;
        for (int y = 0; y < look.height(); ++y)
            for (int x = 0; x < look.width(); ++x)
                if ((frame.pixels()[(sample.y + y) * frame.width() + sample.x + x] & 0xFFFFFF) !=
                    (look.pixels()[y * look.width() + x] & 0xFFFFFF))
                    ++differing;
        EXPECT_EQ(differing, 0);
    }
    // The symbol stands on the face of its button: the monthNext picture's dark blue triangle.
    const host::Picture next = pictureOf(looks / "1006.png");
    int navy = 0;
    for (std::uint32_t pixel : next.pixels()) navy += (pixel & 0xFFFFFF) == 0x000080;
    EXPECT_GT(navy, 10);
}

// A folder of forms carries its looks in its own image table, ovxIcons.db beside the forms:
// check, play and the desk search it before the working directory's table, look by look.
TEST_F(IconsCommand, TheImageTableOfAFolderOfFormsIsSearchedFirstByCheckAndPlay) {
    const fs::path looks = folder_ / "looks";
    make("504 " + quoted(looks.string()) + " --top-tab --size 90x22");
    make("503 " + quoted(looks.string()) + " --side-tab");
    // No looks are made for code 1, although the form holds #ovx001, so the check below can only
    // come out clean when a second table is searched after the folder's own.
    make("6 " + quoted(looks.string()) + " --button Next");
    const fs::path forms = folder_ / "forms";
    fs::create_directories(forms);
    std::ofstream(forms / "new_items.json") << newItemsForm().dump(2);
    const fs::path formsTable = forms / "ovxIcons.db";
    ASSERT_EQ(olva("icons build " + quoted(looks.string()) + " " + quoted(formsTable.string())).exitCode, 0);
    const fs::path script = folder_ / "items.play";
    // The script opens the form by its title and lists its items, one line each with the image
    // code shown, or the word empty where there is no picture.
    std::ofstream(script) << "open New items\nshow items\n";
    const std::string withForms = " --forms " + quoted(forms.string()) + " ";

    // The new codes come from the folder's table, the others (Ok, 001) from the demonstration data's.
    const CommandRun checked = olva("check" + withForms + "'New items'");
    EXPECT_EQ(checked.exitCode, 0) << checked.out << checked.errors;
    const CommandRun played = olva("play" + withForms + quoted(script.string()));
    EXPECT_NE(played.out.find("item #ovx504_01 7504\n"), std::string::npos) << played.out << played.errors;
    EXPECT_NE(played.out.find("item #ovx503_02 1503\n"), std::string::npos) << played.out;
    EXPECT_NE(played.out.find("item #ovx001 7001\n"), std::string::npos) << played.out;

    // Without it, the new looks are missing, and said so in the same words by both.
    fs::remove(formsTable);
    const CommandRun missing = olva("check --json" + withForms + "'New items'");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.out.find("has no picture 7504"), std::string::npos) << missing.out;
    const CommandRun stored = olva("play" + withForms + quoted(script.string()));
    EXPECT_NE(stored.out.find("item #ovx504_01 empty\n"), std::string::npos) << stored.out;
}

TEST_F(IconsCommand, MakesTheFiveLooksOfTheSizeAsked) {
    // The braces stand for the output folder, which differs from case to case and is filled in
    // below. The cases without --size also fix the sizes used by default: 83x16 for a side tab,
    // 70x20 for a top tab and 63x39 for a button.
    const struct {
        const char* arguments;
        int code;
        const char* size;
    } cases[] = {
        {"502 {} --side-tab", 502, "83x16"},      {"501 {} --top-tab", 501, "70x20"},
        {"777 {} --top-tab --size 120x24", 777, "120x24"}, {"7 {} --button Go", 7, "63x39"},
        {"450 {} --button Print --size 80x30", 450, "80x30"},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.arguments);
        // A folder for each code, because the case takes every file in it for a look; files of an
        // earlier case would be counted with the rest.
        const fs::path looks = folder_ / ("looks" + std::to_string(sample.code));
        std::string arguments = sample.arguments;
        arguments.replace(arguments.find("{}"), 2, quoted(looks.string()));
        make(arguments);
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(looks)) {
            // pictureOf throws for anything but a readable PNG, so a stray file of another kind
            // fails the case here.
            const host::Picture picture = pictureOf(entry.path());
            EXPECT_EQ(std::to_string(picture.width()) + "x" + std::to_string(picture.height()), sample.size);
            files.push_back(entry.path().filename().string());
        }
        std::vector<std::string> expected;
        for (int offset : offsets) expected.push_back(std::to_string(sample.code + offset) + ".png");
        // A directory is read in no set order, so both lists are sorted, as text, before they are
        // compared.
        std::sort(files.begin(), files.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(files, expected);
    }
}

TEST_F(IconsCommand, RefusesWhatMakesNoItemAndWritesNothing) {
    const fs::path notAPicture = folder_ / "symbol.png";
    std::ofstream(notAPicture) << "no picture";
    // said is a part of the message that belongs to this one fault, so a run refused for some
    // other reason does not pass.
    const struct {
        const char* why;
        std::string arguments;
        const char* said;
    } cases[] = {
        {"a tab of a push button's code", "7 {} --top-tab", "item code 7 is a push button's"},
        {"a push button of a tab's code", "501 {} --button Ok", "item code 501 is a tab's"},
        {"code 500, which does not latch", "500 {} --side-tab", "item code 500 is a push button's"},
        {"a code of four digits", "1501 {} --side-tab", "a whole number from 0 to 999"},
        {"letters for a code", "5x1 {} --side-tab", "a whole number from 0 to 999"},
        {"a size not WxH", "502 {} --side-tab --size 83", "--size wants WIDTHxHEIGHT"},
        {"a size too small", "502 {} --side-tab --size 8x8", "each side from 12 to 1024"},
        {"a label wider than the face", "8 {} --button 'Far too long a label'", "give a larger --size"},
        {"a symbol too tall", "8 {} --button Ok --size 63x20 --symbol " +
                                  quoted((buildTree / "share/olva/forms/pictures/clockFace.png").string()),
         "the symbol is 32x32 pixels"},
        {"a symbol that is no PNG", "8 {} --button Ok --symbol " + quoted(notAPicture.string()), "no readable PNG"},
        {"a symbol without a button", "502 {} --side-tab --symbol " + quoted(notAPicture.string()),
         "--symbol goes with --button"},
        {"two kinds at once", "502 {} --side-tab --top-tab", "Exactly 1 option from [--top-tab,--side-tab,--button]"},
    };
    // One folder serves all the cases. A refused run may leave it missing or empty; a file written
    // into it fails that case and, as nothing clears the folder, the ones after it too.
    const fs::path looks = folder_ / "refused";
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.why);
        std::string arguments = sample.arguments;
        arguments.replace(arguments.find("{}"), 2, quoted(looks.string()));
        const CommandRun run = olva("icons make " + arguments);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.errors.find(sample.said), std::string::npos) << run.errors;
        EXPECT_TRUE(!fs::exists(looks) || fs::is_empty(looks));
    }
}

TEST_F(IconsCommand, AddPutsNewCodesInAndReplacesKnownOnes) {
    const fs::path table = folder_ / "ovxIcons.db";
    fs::copy_file(buildTree / "share/olva/demo/ovxIcons.db", table);
    const std::vector<std::string> before = rowsOf(table);
    const fs::path looks = folder_ / "looks";
    // The demonstration table has pictures for 501 but none for 503, so one folder gives both
    // counts, five added and five replaced. The new 501 looks are 80x20 and the old ones 70x20, so
    // the replacement can be seen in the rows.
    make("503 " + quoted(looks.string()) + " --side-tab --size 90x16");
    make("501 " + quoted(looks.string()) + " --top-tab --size 80x20");

    const CommandRun added = olva("icons add " + quoted(table.string()) + " " + quoted(looks.string()));
    ASSERT_EQ(added.exitCode, 0) << added.errors;
    EXPECT_EQ(added.out, table.string() + ": 5 pictures added, 5 pictures replaced\n");
    const std::vector<std::string> after = rowsOf(table);
    // Five more and not ten: a replaced picture must not leave its old row beside the new one.
    EXPECT_EQ(after.size(), before.size() + 5);
    for (int offset : offsets) {
        EXPECT_NE(std::find(after.begin(), after.end(), std::to_string(501 + offset) + " 80x20"), after.end());
        EXPECT_NE(std::find(after.begin(), after.end(), std::to_string(503 + offset) + " 90x16"), after.end());
    }
    EXPECT_EQ(olva("icons check " + quoted(table.string())).exitCode, 0) << "every code once";
}

TEST_F(IconsCommand, AnAdditionThatFailsHalfWayLeavesTheTableAsItWas) {
    const fs::path table = folder_ / "ovxIcons.db";
    fs::copy_file(buildTree / "share/olva/demo/ovxIcons.db", table);
    // A table that takes no picture under code 9503, the last of the five looks of 503 that
    // the addition writes.
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(table.c_str(), &database), SQLITE_OK);
    // The trigger is stored in the file, so it also works on the connection that olva opens. ABORT
    // undoes only the statement that failed, so the pictures written before it disappear only if
    // the addition rolls back its whole transaction.
    ASSERT_EQ(sqlite3_exec(database,
                           "CREATE TRIGGER refuse BEFORE INSERT ON ovxIcons WHEN NEW.code = 9503 "
                           "BEGIN SELECT RAISE(ABORT, 'no picture 9503 here'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(database);
    const std::vector<std::string> before = rowsOf(table);
    const fs::path looks = folder_ / "looks";
    // A size other than the 83x16 already in the table, so that even a replaced look of 502 left
    // behind would show when the rows are compared.
    make("502 " + quoted(looks.string()) + " --side-tab --size 90x16");
    make("503 " + quoted(looks.string()) + " --side-tab");

    const CommandRun added = olva("icons add " + quoted(table.string()) + " " + quoted(looks.string()));
    EXPECT_EQ(added.exitCode, 1);
    EXPECT_NE(added.errors.find("no picture 9503 here"), std::string::npos) << added.errors;
    EXPECT_EQ(rowsOf(table), before) << "not one of the pictures went in";
}

TEST_F(IconsCommand, AddRefusesAMissingTableOrAFolderOfOtherFiles) {
    const fs::path looks = folder_ / "looks";
    make("503 " + quoted(looks.string()) + " --side-tab");
    // The folder of looks is sound here, so the missing table is the only reason to refuse.
    const CommandRun missing = olva("icons add " + quoted((folder_ / "none.db").string()) + " " + quoted(looks.string()));
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.errors.find("olva icons build makes a new table"), std::string::npos) << missing.errors;

    const fs::path table = folder_ / "ovxIcons.db";
    fs::copy_file(buildTree / "share/olva/demo/ovxIcons.db", table);
    // One file whose name is no code is enough to refuse the folder, even though the five looks
    // beside it are good.
    std::ofstream(looks / "notes.txt") << "not a picture";
    const CommandRun refused = olva("icons add " + quoted(table.string()) + " " + quoted(looks.string()));
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.errors.find("notes.txt: the name is no image code"), std::string::npos) << refused.errors;
}

// A table that holds a code twice paints one of its pictures by chance: check refuses it and
// says which code. The second row of the code comes long after the first.
TEST_F(IconsCommand, CheckRefusesATableThatHoldsOneCodeTwiceAndNamesTheCode) {
    const fs::path table = folder_ / "ovxIcons.db";
    fs::copy_file(buildTree / "share/olva/demo/ovxIcons.db", table);
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(table.c_str(), &database), SQLITE_OK);
    // The new table has no key, so nothing in it stops a second row with code 1502. That row is
    // put in after all the others, which are sorted by code, so a comparison of neighbouring rows
    // would miss the pair.
    ASSERT_EQ(sqlite3_exec(database,
                           "CREATE TABLE twice (code INTEGER, picture BLOB);"
                           "INSERT INTO twice SELECT code, picture FROM ovxIcons ORDER BY code;"
                           "INSERT INTO twice SELECT code, picture FROM ovxIcons WHERE code = 1502;"
                           "DROP TABLE ovxIcons; ALTER TABLE twice RENAME TO ovxIcons;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(database);

    const CommandRun checked = olva("icons check " + quoted(table.string()));
    EXPECT_NE(checked.exitCode, 0) << checked.out;
    EXPECT_NE(checked.errors.find("image code 1502 appears twice"), std::string::npos) << checked.errors;
}

// A table of no pictures is refused by a form's library: check says so rather than passing it.
TEST_F(IconsCommand, CheckRefusesATableOfNoPictures) {
    const fs::path table = folder_ / "ovxIcons.db";
    fs::copy_file(buildTree / "share/olva/demo/ovxIcons.db", table);
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(table.c_str(), &database), SQLITE_OK);
    // Only the rows go and the table itself stays, so the refusal is about having no pictures and
    // not about a table that is not there.
    ASSERT_EQ(sqlite3_exec(database, "DELETE FROM ovxIcons;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(database);

    const CommandRun checked = olva("icons check " + quoted(table.string()));
    EXPECT_EQ(checked.exitCode, 1) << checked.out;
    EXPECT_NE(checked.errors.find("the table holds no picture"), std::string::npos) << checked.errors;
    // The words for a table that passed must not be printed next to the refusal.
    EXPECT_EQ(checked.out.find("all readable"), std::string::npos) << checked.out;
}

// A table is a file others read (a form's folder shared by a team): a new one is as readable
// as any file made under the umask, and one built again keeps the permissions it had.
TEST_F(IconsCommand, BuildWritesATableWithTheModeOfAnyFileMadeOrOfTheTableItReplaces) {
    const fs::path looks = folder_ / "looks";
    make("503 " + quoted(looks.string()) + " --side-tab");
    const struct {
        const char* why;
        // With no value the table is built where none exists. With a value one is built first,
        // given that mode, and then built over.
        std::optional<fs::perms> before;
        fs::perms after;
    } cases[] = {
        {"a new table", std::nullopt, fs::perms(0644)},
        {"a table only its owner and group read", fs::perms(0640), fs::perms(0640)},
    };
    // The umask belongs to the process and is passed on to the olva it starts. With 022 a new file
    // gets 0666 without the write bits of group and others, which is the 0644 expected, whatever
    // the user's own setting. The destructor restores the old value even when an ASSERT leaves the
    // test early.
    const struct UmaskHeld {
        mode_t before = ::umask(022);
        ~UmaskHeld() { ::umask(before); }
    } umaskHeld;
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.why);
        const fs::path table = folder_ / "ovxIcons.db";
        // Removed for each case, since the table of the case before would make the build a
        // replacement and not a new file.
        fs::remove(table);
        if (sample.before) {
            ASSERT_EQ(olva("icons build " + quoted(looks.string()) + " " + quoted(table.string())).exitCode, 0);
            // Under this umask a new file would get 0644, so finding 0640 after the second build
            // shows that the mode was carried over.
            fs::permissions(table, *sample.before);
        }
        const CommandRun built = olva("icons build " + quoted(looks.string()) + " " + quoted(table.string()));
        ASSERT_EQ(built.exitCode, 0) << built.errors;
        const auto mode = static_cast<unsigned>(fs::status(table).permissions() & fs::perms::mask);
        EXPECT_EQ(mode, static_cast<unsigned>(sample.after)) << "mode " << std::oct << mode;
    }
}

// A table damaged where the addition must look is refused with SQLite's reason, never an empty one.
TEST_F(IconsCommand, AddToADamagedTableSaysWhy) {
    const fs::path looks = folder_ / "looks";
    make("503 " + quoted(looks.string()) + " --side-tab");
    const fs::path table = folder_ / "ovxIcons.db";
    fs::copy_file(buildTree / "share/olva/demo/ovxIcons.db", table);
    {
        // Pages near the end overwritten, as a disk fault leaves them: the search for a code fails there.
        std::fstream file(table, std::ios::in | std::ios::out | std::ios::binary);
        // Starts three pages of 4096 bytes, 12288 in all, before the end. The 6000 pairs fill
        // 12000 of them, so the file does not grow, and the SQLite header at the front stays
        // intact as long as the table is longer than that: it opens, and the damage shows when
        // those pages are read.
        file.seekp(static_cast<std::streamoff>(fs::file_size(table)) - 3 * 4096);
        // The length must be given, as the first byte is a NUL and would end the text. The stream
        // closes with this block, so the bytes are in the file before olva runs.
        for (int pair = 0; pair < 6000; ++pair) file.write("\x00\xff", 2);
    }
    const CommandRun refused = olva("icons add " + quoted(table.string()) + " " + quoted(looks.string()));
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.errors.find("disk image is malformed"), std::string::npos) << refused.errors;
}

}  // namespace
}  // namespace olva::test
