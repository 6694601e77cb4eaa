// Bad input given to the olva command: each is refused with a message that names the file and
// the fault and an exit status that says so, never an abort, and nothing is written.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "host/services/SqliteDatabase.h"
#include "support/PlainPicture.h"
#include "support/ScratchDirectory.h"

namespace {

namespace fs = std::filesystem;

// The build tree comes in as a compile-time macro, so the tests run the program and forms of that
// build from whatever folder they are started in.
const fs::path buildTree = OLVA_TEST_BUILD_DIR;

struct Outcome {
    int exitStatus = -1;  // -1 when the program did not exit (a signal ended it)
    std::string output;
    std::string errors;
};

// A file that is empty or cannot be opened gives an empty text, which is what the tests for a
// silent program compare with.
std::string contentOf(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Binary mode keeps each byte as given. The unnamed stream closes at the end of the statement, so
// the file is complete before olva is started on it.
void writeBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

class CommandRefusal : public ::testing::Test {
protected:
    // Runs olva with arguments (quoted for the shell) and environment settings put before it.
    // A command that hangs is ended after a minute, and fails its test for want of an exit.
    Outcome olva(const std::string& arguments, const std::string& environment = "") {
        const std::string command = environment + " timeout -s KILL 60 " + (buildTree / "bin/olva").string() + " " + arguments + " >" +
                                    (folder / "out.txt").string() + " 2>" + (folder / "err.txt").string() +
                                    " </dev/null";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, contentOf(folder / "out.txt"), contentOf(folder / "err.txt")};
    }

    // A form path of the built forms and one more description, with the text given.
    std::string formPathWith(const std::string& fileName, const std::string& description) {
        // The forms are copied so that the extra description never lands in the build tree. Call
        // this once in a test: a second copy would meet the files of the first and throw.
        const fs::path forms = folder / "forms";
        fs::copy(buildTree / "share/olva/forms", forms, fs::copy_options::recursive);
        std::ofstream(forms / fileName) << description;
        return "OLVA_FORM_PATH=" + forms.string();
    }

    olva::test::ScratchDirectory folder{"commands"};
};

// A FIFO given where a file belongs is refused by name at once: opening it to read or write
// would wait for the other end for ever.
TEST_F(CommandRefusal, AFifoInPlaceOfAFileIsRefusedAtOnce) {
    const fs::path fifo = folder / "form.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const Outcome checked = olva("check " + fifo.string());
    EXPECT_EQ(checked.exitStatus, 1);
    EXPECT_NE(checked.output.find(fifo.string() + ":1:1: is a FIFO, not a regular file"), std::string::npos)
        << checked.output << checked.errors;

    // A recording that cannot be written stops the desk's start with the reason.
    const struct {
        std::string record;
        std::string said;
    } recordings[] = {
        {fifo.string(), "cannot record into " + fifo.string() + ": it is a FIFO, not a regular file"},
        {"/dev/full", "/dev/full cannot be written (No space left on device)"},
    };
    for (const auto& recording : recordings) {
        SCOPED_TRACE(recording.record);
        const Outcome recorded =
            olva("desk --port 0 --dir " + (folder / "data").string() + " --record " + recording.record);
        EXPECT_EQ(recorded.exitStatus, 2);
        EXPECT_NE(recorded.errors.find(recording.said), std::string::npos) << recorded.errors;
    }
    EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);
}

// The most memory a shell command's processes took at once, in kilobytes.
long peakKilobytesOf(const std::string& command) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage{};
    ::wait4(child, &status, 0, &usage);
    return usage.ru_maxrss;
}

// What reading an outsized input may add to the memory the same command takes on ordinary
// input: far less than the input itself, in any build (the sanitizers' own memory is in both).
constexpr long tolerableGrowthKilobytes = 40'000;

// A picture of 200 MB in the image table is refused by its size, read from the row's header:
// neither listing the table nor drawing the form reads it into memory.
TEST_F(CommandRefusal, AnOutsizedPictureIsRefusedWithoutBeingRead) {
    const fs::path data = folder / "data";
    fs::copy(buildTree / "share/olva/demo", data, fs::copy_options::recursive);
    {
        host::SqliteDatabase table;
        ASSERT_TRUE(table.open(data / "ovxIcons.db", host::SqliteDatabase::Access::readWrite));
        ASSERT_TRUE(table.execute("UPDATE ovxIcons SET picture = zeroblob(200000000) WHERE code = 1001"))
            << table.lastError();
    }
    const std::string olva = (buildTree / "bin/olva").string();
    const Outcome listed = this->olva("icons list " + (data / "ovxIcons.db").string());
    EXPECT_EQ(listed.exitStatus, 1);
    EXPECT_NE(listed.errors.find("row 1 (code 1001): field 2 is a PNG picture of 200000000 bytes, more than the"),
              std::string::npos)
        << listed.errors;

    const std::string quiet = " >/dev/null 2>&1";
    const fs::path ordinary = folder / "ordinary";
    fs::copy(buildTree / "share/olva/demo", ordinary, fs::copy_options::recursive);
    const auto listing = [&](const fs::path& in) { return olva + " icons list " + (in / "ovxIcons.db").string() + quiet; };
    const auto shot = [&](const fs::path& in) {
        return olva + " shot ovx_Base --dir " + in.string() + " -o " + (folder / "shot.png").string() + quiet;
    };
    EXPECT_LT(peakKilobytesOf(listing(data)), peakKilobytesOf(listing(ordinary)) + tolerableGrowthKilobytes);
    fs::remove(folder / "shot.png");
    EXPECT_LT(peakKilobytesOf(shot(data)), peakKilobytesOf(shot(ordinary)) + tolerableGrowthKilobytes);
    EXPECT_TRUE(fs::exists(folder / "shot.png")) << "the form is drawn without the picture";
}

// A page of no pixels opens, but PNG has no picture of it: the shot says so instead of
// failing to encode.
TEST_F(CommandRefusal, ShotOfAPageOfNoPixelsSaysThereIsNothingToTake) {
    const std::string formPath =
        formPathWith("zero.json", R"({"title": "Zero", "page": {"width": 0, "height": 0}, "objects": []})");
    const fs::path picture = folder / "zero.png";
    const Outcome shot = olva("shot Zero -o " + picture.string(), formPath);
    EXPECT_EQ(shot.exitStatus, 1);
    EXPECT_EQ(shot.errors, "olva shot: the page of Zero is 0 x 0 pixels: there is nothing to take a picture of\n");
    EXPECT_FALSE(fs::exists(picture));
}

// A description larger than a description may be is refused by its size, before a byte of it
// is parsed (a parse of 10 MB takes some hundreds of megabytes).
TEST_F(CommandRefusal, CheckRefusesAnOutsizedDescriptionBeforeParsingIt) {
    const fs::path description = folder / "large.json";
    {
        std::ofstream out(description);
        out << R"({"title": "Large", "page": {"width": 100, "height": 100}, "objects": [)";
        for (int n = 0; n < 300'000; ++n) out << (n ? "," : "") << R"({"class": "text", "name": "#t)" << n << R"("})";
        out << "]}";
    }
    ASSERT_GT(fs::file_size(description), 10'000'000u);
    const Outcome checked = olva("check " + description.string());
    EXPECT_EQ(checked.exitStatus, 1);
    EXPECT_NE(checked.output.find("holds more than 4194304 bytes"), std::string::npos) << checked.output;
    const fs::path small = folder / "small.json";
    std::ofstream(small) << R"({"title": "Small", "page": {"width": 100, "height": 100}, "objects": []})";
    const auto check = [&](const fs::path& file) {
        return (buildTree / "bin/olva").string() + " check " + file.string() + " >/dev/null";
    };
    EXPECT_LT(peakKilobytesOf(check(description)), peakKilobytesOf(check(small)) + tolerableGrowthKilobytes);
}

TEST_F(CommandRefusal, PlayRefusesAScriptThatIsAFolder) {
    const Outcome outcome = olva("play " + folder.path().string());
    // Status 2 sets this refusal apart from the others tested here, which end with 1.
    EXPECT_EQ(outcome.exitStatus, 2);
    EXPECT_EQ(outcome.output, "");
    EXPECT_EQ(outcome.errors, "olva play: the script " + folder.path().string() + " is a folder, not a file\n");
}

// A number no double holds, in a description beside the forms: the other forms open, and the
// form itself is refused by name.
TEST_F(CommandRefusal, ADescriptionWithANumberNoDoubleHoldsIsRefusedAlone) {
    const std::string formPath =
        formPathWith("bad_sibling.json", R"({"title": "Huge", "page": {"width": 1e999, "height": 100}, "objects": []})");
    // The first open must succeed in spite of the bad neighbour. "Huge" is only the title inside a
    // file that cannot be parsed, so the search for it ends in "no form" with the file listed as
    // passed over; "bad_sibling" is the file's own name, so its fault is reported directly.
    std::ofstream(folder / "open.play") << "open Demo #2\nclose\nopen Huge\nopen bad_sibling\n";
    const std::string fault = (folder / "forms/bad_sibling.json").string() +
                              ": not valid JSON: [json.exception.out_of_range.406] number overflow parsing '1e999'";

    const Outcome played = olva("play --now 1994-05-18T10:20:30 " + (folder / "open.play").string(), formPath);
    // One refused open is enough for status 1, although Demo #2 opened. The refusals stand in the
    // output among the script's other results, not in the error stream.
    EXPECT_EQ(played.exitStatus, 1) << played.errors;
    EXPECT_NE(played.output.find("open Demo #2 9100\n"), std::string::npos) << played.output;
    EXPECT_NE(played.output.find("error open: cannot open Huge: no form \"Huge\" in " + (folder / "forms").string() +
                                 "; passed over " + fault + "\n"),
              std::string::npos)
        << played.output;
    EXPECT_NE(played.output.find("error open: cannot open bad_sibling: " + fault + "\n"), std::string::npos)
        << played.output;

    // The shot command meets the same fault but reports it in the error stream, and must leave no
    // picture behind.
    const fs::path picture = folder / "huge.png";
    const Outcome shot = olva("shot bad_sibling -o " + picture.string(), formPath);
    EXPECT_EQ(shot.exitStatus, 1);
    EXPECT_EQ(shot.errors, "olva shot: cannot open bad_sibling: " + fault + "\n");
    EXPECT_FALSE(fs::exists(picture));
}

// A page of 99,999,999 twips would be a picture of gigabytes: it is refused before anything is
// drawn.
TEST_F(CommandRefusal, ShotRefusesAPageLargerThanAFormMayBe) {
    const std::string formPath = formPathWith(
        "wide.json", R"({"title": "Wide", "page": {"width": 99999999, "height": 99999999}, "objects": []})");
    const fs::path picture = folder / "wide.png";
    const Outcome shot = olva("shot Wide -o " + picture.string(), formPath);
    EXPECT_EQ(shot.exitStatus, 1);
    // Width and height both break the limit of 32767; only the message about the width is looked
    // for.
    EXPECT_NE(shot.errors.find("wide.json: page: \"width\" 99999999 is outside 0 to 32767"), std::string::npos)
        << shot.errors;
    EXPECT_FALSE(fs::exists(picture));
}

TEST_F(CommandRefusal, IconsRefuseWhatTheyCannotTakeAndWriteNothing) {
    const fs::path pictures = folder / "pictures";
    fs::create_directory(pictures);
    // A good picture is in the folder from the start, so that each refusal comes from the fault
    // its case adds.
    writeBytes(pictures / "1502.png", olva::test::pngOfSize(83, 16));
    struct Case {
        const char* what;
        std::function<std::string()> arguments;  // after "icons"
        const char* message;
    };
    // The cases run in this order and share one folder: the FIFO that the third puts among the
    // pictures is removed by the fourth, or it could be refused in place of the large picture. The
    // arguments are functions so that each fault is made just before its own run.
    const Case cases[] = {
        {"an output that is a FIFO",
         [&] {
             mkfifo((folder / "fifo.db").c_str(), 0600);
             return "build " + pictures.string() + " " + (folder / "fifo.db").string();
         },
         "fifo.db: is a FIFO, not a regular file"},
        {"an output that is a link to a device",
         [&] {
             fs::create_symlink("/dev/null", folder / "null.db");
             return "build " + pictures.string() + " " + (folder / "null.db").string();
         },
         "null.db: leads to /dev/null, a character device, not a regular file"},
        {"a folder of pictures holding a FIFO",
         [&] {
             mkfifo((pictures / "3502.png").c_str(), 0600);
             return "build " + pictures.string() + " " + (folder / "out.db").string();
         },
         "3502.png: a FIFO, not a regular file"},
        {"a table with a picture of 8192 x 8192",
         [&] {
             fs::remove(pictures / "3502.png");
             writeBytes(pictures / "5502.png", olva::test::pngHeaderOfSize(8192, 8192));
             return "build " + pictures.string() + " " + (folder / "out.db").string();
         },
         "5502.png: a picture of 8192 x 8192 pixels, more than a form can show"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome outcome = olva("icons " + c.arguments());
        EXPECT_EQ(outcome.exitStatus, 1);
        EXPECT_EQ(outcome.output, "");
        EXPECT_NE(outcome.errors.find(c.message), std::string::npos) << outcome.errors;
        EXPECT_FALSE(fs::exists(folder / "out.db"));
    }
    // The status is taken without following links. The FIFO must still be a FIFO and the link
    // still a link to the device, so neither was replaced by a regular file.
    EXPECT_EQ(fs::symlink_status(folder / "fifo.db").type(), fs::file_type::fifo);
    EXPECT_EQ(fs::read_symlink(folder / "null.db"), "/dev/null");
}

}  // namespace
