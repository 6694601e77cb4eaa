// olva shot, run as a person runs it: the picture it writes and its errors.

#include <gtest/gtest.h>

#include <cairo.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "render/PixelChecks.h"
#include "support/ScratchDirectory.h"

namespace host::render {
namespace {

namespace fs = std::filesystem;

// Each test gets its own scratch folder, which takes both the picture and the command's stderr.
// The tests run the built program through the shell with shot, then look at its exit code, at the
// text it left for errors, or at the PNG read back as a Frame.
class ShotCommand : public ::testing::Test {
protected:
    // Runs olva shot with arguments (already quoted for the shell); the exit code.
    int shot(const std::string& arguments) {
        // The shell empties stderr.txt at each run, so errors() tells of the last run only.
        std::string command = std::string(OLVA_TEST_BUILD_DIR) + "/bin/olva shot " + arguments + " 2>" +
                              (folder_ / "stderr.txt").string();
        int status = std::system(command.c_str());
        // system() returns a wait status, not the exit code. A program ended by a signal gives -1,
        // which no test here expects.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string errors() const {
        std::ifstream file(folder_ / "stderr.txt");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // Gives a Frame as constructed when the file cannot be read as a PNG, so the caller has to
    // check its size.
    static Frame readPng(const fs::path& file) {
        Frame frame;
        cairo_surface_t* surface = cairo_image_surface_create_from_png(file.c_str());
        if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
            cairo_surface_flush(surface);
            frame.width = cairo_image_surface_get_width(surface);
            frame.height = cairo_image_surface_get_height(surface);
            frame.stride = frame.width * 4;
            const unsigned char* data = cairo_image_surface_get_data(surface);
            int stride = cairo_image_surface_get_stride(surface);
            for (int y = 0; y < frame.height; ++y) {
                // Cairo may pad its rows, so they are copied one by one, without the padding; the
                // frame's stride is therefore width times four, not Cairo's.
                auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
                frame.pixels.insert(frame.pixels.end(), row, row + frame.width);
            }
        }
        // Cairo returns a surface object on errors too, so it is destroyed on both paths.
        cairo_surface_destroy(surface);
        return frame;
    }

    olva::test::ScratchDirectory folder_{"shot"};
};

TEST_F(ShotCommand, WritesThePictureOfTheOpenedFormAtEachScale) {
    struct Case {
        const char* scaleOption;
        int scale;
    };
    // Without the option the picture must come out as at scale 1.
    const Case cases[] = {{"", 1}, {"--scale 1", 1}, {"--scale 2", 2}};
    for (const Case& sample : cases) {
        SCOPED_TRACE(sample.scaleOption);
        fs::path picture = folder_ / "demo3.png";
        ASSERT_EQ(shot("'Demo #3' -o " + picture.string() + " --now 1994-05-18T10:09:00 " + sample.scaleOption), 0)
            << errors();
        Frame frame = readPng(picture);
        // At 15 twips to a pixel, 6497 / 15 is 433.1 and 2264 / 15 is 150.9, hence 433 x 151, and
        // 866 x 302 at scale 2.
        ASSERT_EQ(frame.width, 433 * sample.scale);  // 6497 x 2264 twips
        ASSERT_EQ(frame.height, 151 * sample.scale);
        // The calendar marks the 18th, after the open methods ran, on the virtual clock's day.
        PixelRect red = testing::boundsOfPixels(frame, testing::isReddish);
        // Checked first, since a picture without red has no rectangle to compare.
        ASSERT_FALSE(red.isEmpty());
        PixelRect calendarBox = framePixels({93, 60, 2415, 2055}, sample.scale);
        // The intersection equals red only if no red pixel lies outside the calendar.
        EXPECT_EQ(red.intersection(calendarBox), red);
    }
}

// The README shows the five forms in the pictures of docs/pictures and says the command that
// makes them: that command makes them, pixel for pixel.
TEST_F(ShotCommand, MakesThePicturesTheReadmeShows) {
    struct Case {
        const char* form;
        const char* picture;
    };
    const Case cases[] = {{"ovx_Base", "ovx_Base.png"}, {"Demo #1", "Demo1.png"}, {"Demo #2", "Demo2.png"},
                          {"Demo #3", "Demo3.png"}, {"Demo #4", "Demo4.png"}};
    const fs::path pictures = fs::path(OLVA_TEST_SOURCE_DIR) / ".." / "docs" / "pictures";
    for (const Case& sample : cases) {
        SCOPED_TRACE(sample.form);
        const fs::path made = folder_ / sample.picture;
        ASSERT_EQ(shot("'" + std::string(sample.form) + "' -o " + made.string() + " --scale 2 --now 1994-05-18T10:20:30"), 0)
            << errors();
        const Frame shown = readPng(pictures / sample.picture);
        const Frame taken = readPng(made);
        ASSERT_GT(shown.width, 0) << "no picture " << (pictures / sample.picture);
        ASSERT_EQ(taken.width, shown.width);
        ASSERT_EQ(taken.height, shown.height);
        EXPECT_EQ(testing::countDifferences(taken, shown, taken.bounds()), 0);
    }
}

TEST_F(ShotCommand, OpensTheFormInTheDirectoryGiven) {
    fs::path data = folder_ / "data";
    // Without the recursive option, copy would leave out the subdirectories.
    fs::copy(fs::path(OLVA_TEST_BUILD_DIR) / "share/olva/demo", data, fs::copy_options::recursive);
    fs::path picture = folder_ / "base.png";
    ASSERT_EQ(shot("ovx_Base --dir " + data.string() + " -o " + picture.string()), 0) << errors();
    EXPECT_EQ(readPng(picture).width, 307);  // 4607 twips
}

TEST_F(ShotCommand, RefusesWithAMessageAndExitCodeOne) {
    struct Case {
        const char* why;
        std::string arguments;
        const char* message;
    };
    // The arguments are strings because they hold the scratch folder's path, known only at run
    // time.
    const Case cases[] = {
        {"unknown form", "'Demo #9' -o " + (folder_ / "a.png").string(), "Demo #9"},
        {"unwritable output", "'Demo #1' -o " + (folder_ / "missing/a.png").string(), "cannot write"},
        {"scale out of range", "'Demo #1' --scale 3 -o " + (folder_ / "a.png").string(), "--scale"},
        {"bad time", "'Demo #3' -o " + (folder_ / "a.png").string() + " --now 1994-13-01T00:00:00", "--now"},
        {"missing directory", "'Demo #1' --dir " + (folder_ / "nowhere").string() + " -o " + (folder_ / "a.png").string(),
         "nowhere"},
    };
    for (const Case& sample : cases) {
        SCOPED_TRACE(sample.why);
        EXPECT_EQ(shot(sample.arguments), 1);
        EXPECT_NE(errors().find(sample.message), std::string::npos) << errors();
        // The cases share one folder, so a picture left by an earlier case would fail the later
        // ones too.
        EXPECT_FALSE(fs::exists(folder_ / "a.png"));
    }
}

}  // namespace
}  // namespace host::render
