// Pictures of the template and demonstration forms as they open: the items show their
// image-table pictures, labels stand on their items, today is red in the calendars, and
// scale 2 doubles every pixel outside the texts.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cmath>

#include "host/render/CairoTextMeasure.h"
#include "host/render/FormRenderer.h"
#include "host/render/TextBlock.h"
#include "render/DemoForm.h"
#include "render/PixelChecks.h"

namespace host::render {
namespace {

using testing::countDifferences;
using testing::countPixels;
using testing::DemoForm;
using testing::framePixelsOf;

// Opens forms through DemoForm, draws them with renderForm and judges the frames by their pixels,
// with framePixelsOf telling where an object lies. Some expectations are worked out apart from the
// renderer: pictures are read from ovxIcons.db with SQLite, and a calendar cell is computed from
// font measures. Other tests compare two frames of one form, with and without a label's text or at
// scales 1 and 2. Loops that skip pixels count those they compared, so that a test cannot pass by
// skipping nearly everything.
const char* const everyForm[] = {"ovx_Base", "Demo #1", "Demo #2", "Demo #3", "Demo #4"};

// The picture stored under code in the image table of directory.
Picture imageTablePicture(const std::filesystem::path& directory, int code) {
    sqlite3* database = nullptr;
    Picture picture;
    if (sqlite3_open_v2((directory / "ovxIcons.db").c_str(), &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(database, "SELECT * FROM ovxIcons", -1, &statement, nullptr);
        // A failed prepare leaves statement null, so the loop does not run and the caller gets an
        // empty picture. Finalizing a null statement does nothing.
        while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
            // Column 0 holds the code and column 1 the PNG bytes. The loop does not stop at a
            // match, so of several rows with one code the last would count.
            if (sqlite3_column_int(statement, 0) != code) continue;
            auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, 1));
            // SQLite's blob pointer holds good only until the next step or the finalize, so the
            // bytes are copied before they are decoded.
            std::vector<std::uint8_t> png(bytes, bytes + sqlite3_column_bytes(statement, 1));
            picture = Picture::fromPng(std::move(png)).value_or(Picture());
        }
        sqlite3_finalize(statement);
    }
    // Outside the if because SQLite usually hands out a handle even when opening fails, and that
    // handle has to be closed too.
    sqlite3_close(database);
    return picture;
}

TEST(DemoForms, ItemsShowTheirImageTablePictureAfterTheirGroupIsSetUp) {
    struct Case {
        const char* form;
        const char* item;
        int code;  // item code plus the offset of the look it opens with
    };
    // The code is the three digits in the item's name plus 7000 for a look that is on or 1000 for
    // one that is off: #ovx501_01 opens on and gives 7501, #ovx005 opens off and gives 1005.
    const Case cases[] = {
        {"ovx_Base", "#ovx501_01", 7501},  // top tab 1 on
        {"ovx_Base", "#ovx501_02", 1501},  // top tab 2 off
        {"ovx_Base", "#ovx502_01", 7502},  // side tab 1 on
        {"ovx_Base", "#ovx502_06", 1502},
        {"ovx_Base", "#ovx001", 7001},  // Ok on
        {"ovx_Base", "#ovx005", 1005},
        {"Demo #1", "#ovx502_01", 7502},
        {"Demo #1", "#ovx004", 1004},
        {"Demo #2", "#ovx501_03", 1501},
    };
    for (const Case& sample : cases) {
        SCOPED_TRACE(::testing::Message() << sample.form << " " << sample.item);
        DemoForm demo(DemoForm::may18th1994());
        FormInstance& form = demo.open(sample.form);
        Object* item = form.find(sample.item);
        ASSERT_NE(item, nullptr);
        Picture expected = imageTablePicture(demo.directory(), sample.code);
        ASSERT_FALSE(expected.isEmpty()) << "image table row " << sample.code;
        Frame frame = renderForm(form, 1);
        PixelRect rect = framePixelsOf(*item, 1);
        std::vector<PixelRect> labels;
        for (const auto& child : item->children()) labels.push_back(framePixelsOf(*child, 1));
        int compared = 0;
        // Item and picture may differ in size, so the comparison keeps to the part they share and
        // reads outside neither.
        for (int y = 0; y < std::min(rect.height, expected.height()); ++y) {
            for (int x = 0; x < std::min(rect.width, expected.width()); ++x) {
                int frameX = rect.x + x;
                int frameY = rect.y + y;
                bool underLabel = std::any_of(labels.begin(), labels.end(),
                                              [&](const PixelRect& label) { return label.contains(frameX, frameY); });
                std::uint32_t picturePixel = expected.pixels()[static_cast<std::size_t>(y) * expected.width() + x];
                // The top byte of a pixel is its opacity. Where it is below 0xFF the form behind
                // shows through, so the frame's colour cannot be told from the picture alone.
                if (underLabel || (picturePixel >> 24) != 0xFF) continue;  // texts on top; see-through pixels
                ASSERT_EQ(rgbOf(frame.pixel(frameX, frameY)), rgbOf(picturePixel)) << "at " << x << "," << y;
                ++compared;
            }
        }
        // More than a third of the item must have been compared: an item of 90 by 30 needs over
        // 900 pixels.
        EXPECT_GT(compared, rect.width * rect.height / 3);
    }
}

TEST(DemoForms, LabelsAreDrawnOnTheirItemsAndNowhereElse) {
    struct Case {
        const char* form;
        const char* item;
    };
    const Case cases[] = {
        {"ovx_Base", "#ovx501_01"}, {"ovx_Base", "#ovx502_03"}, {"Demo #1", "#ovx502_06"},
        {"Demo #2", "#ovx501_02"},  {"Demo #2", "#ovx502_01"},
    };
    for (const Case& sample : cases) {
        SCOPED_TRACE(::testing::Message() << sample.form << " " << sample.item);
        DemoForm demo(DemoForm::may18th1994());
        FormInstance& form = demo.open(sample.form);
        Object* item = form.find(sample.item);
        ASSERT_NE(item, nullptr);
        ASSERT_FALSE(item->children().empty());
        Object& label = *item->children().front();
        ASSERT_FALSE(label.text().empty());
        Frame withLabel = renderForm(form, 1);
        // Emptying the text on the open form and drawing it again leaves the text as the one thing
        // changed, so the pixels that differ are those the label drew.
        label.assignText("");
        Frame withoutLabel = renderForm(form, 1);
        PixelRect labelRect = framePixelsOf(label, 1);
        int changed = countDifferences(withLabel, withoutLabel, labelRect);
        EXPECT_GT(changed, 15);
        // The count over the whole frame includes the label's rectangle; if the two counts are
        // equal, nothing changed outside it.
        EXPECT_EQ(countDifferences(withLabel, withoutLabel, withLabel.bounds()), changed) << "text outside its label";
        EXPECT_GT(countPixels(withLabel, labelRect, testing::isDark), countPixels(withoutLabel, labelRect, testing::isDark));
    }
}

// Where a character cell of a calendar text lies in the frame: line from 1, column from 0.
PixelRect calendarCell(const Object& calendar, int line, int column, int characters, int scale) {
    const CairoTextMeasure measure;
    // Each column is taken to be as wide as "0", which fits a calendar set in a font of fixed
    // width. Measures are taken unscaled and then multiplied, as the frame is at that scale.
    const double digit = measure.advance(calendar.font(), "0") * scale;
    const int pitch = measure.metrics(calendar.font()).pitch * scale;
    PixelRect text = framePixelsOf(calendar, scale);
    // The left edge rounds down and the right edge up, so a fractional advance never cuts a digit.
    // With an advance of 7.2, two characters from column 7 run from 50.4 to 64.8 and give pixels
    // 50 to 65, a width of 15.
    int left = text.x + static_cast<int>(std::floor(column * digit));
    int right = text.x + static_cast<int>(std::ceil((column + characters) * digit));
    return {left, text.y + (line - 1) * pitch, right - left, pitch};
}

TEST(DemoForms, TodayIsMarkedInRedInTheCalendars) {
    struct Case {
        const char* form;
        std::int64_t now;
        int line;  // where the calendar marks today
        int column;
    };
    const Case cases[] = {
        {"Demo #3", localMilliseconds(1994, 5, 18, 10, 9, 0), 6, 7},
        {"Demo #3", localMilliseconds(2024, 2, 29, 23, 59, 0), 7, 10},
        {"Demo #4", localMilliseconds(1994, 7, 14, 8, 0, 0), 6, 33},
    };
    for (const Case& sample : cases) {
        for (int scale : {1, 2}) {
            SCOPED_TRACE(::testing::Message() << sample.form << " line " << sample.line << " scale " << scale);
            DemoForm demo(sample.now);
            FormInstance& form = demo.open(sample.form);
            Object* calendar = form.find("#calendar");
            ASSERT_NE(calendar, nullptr);
            Frame frame = renderForm(form, scale);
            // The box is taken around the reddish pixels of the whole frame, so a single one
            // elsewhere stretches it beyond the cell and fails the check below.
            PixelRect red = testing::boundsOfPixels(frame, testing::isReddish);
            ASSERT_FALSE(red.isEmpty()) << "no red digits";
            PixelRect cell = calendarCell(*calendar, sample.line, sample.column, 2, scale);
            // The intersection equals red exactly when red lies wholly inside the cell.
            EXPECT_EQ(red.intersection(cell), red) << "red at " << red.x << "," << red.y << " " << red.width << "x"
                                                   << red.height << ", cell at " << cell.x << "," << cell.y;
            // The cell is two characters wide, so one red digit would fill about half of it at
            // most.
            EXPECT_GT(red.width, cell.width / 2) << "both digits";
        }
    }
}

TEST(DemoForms, ScaleTwoDoublesEveryPixelOutsideTheTexts) {
    for (const char* title : everyForm) {
        SCOPED_TRACE(title);
        DemoForm demo(DemoForm::may18th1994());
        FormInstance& form = demo.open(title);
        Frame single = renderForm(form, 1);
        Frame doubled = renderForm(form, 2);
        ASSERT_EQ(doubled.width, 2 * single.width);
        ASSERT_EQ(doubled.height, 2 * single.height);
        // Texts are drawn anew at each scale, and lines are smoothed at their own width.
        std::vector<PixelRect> drawnAnew;
        for (Object* object : form.objectsInContainmentOrder()) {
            if (object->is(ObjectClass::text) || object->is(ObjectClass::field) || object->is(ObjectClass::tableFrame) ||
                object->is(ObjectClass::line)) {
                // For a line the whole rectangle of its parent is left out, not just its own.
                // Rectangles are taken at scale 1 because the loop below walks the single frame.
                PixelRect rect = object->is(ObjectClass::line) ? framePixelsOf(*object->parent(), 1) : framePixelsOf(*object, 1);
                drawnAnew.push_back(rect);
            }
        }
        int compared = 0;
        for (int y = 0; y < single.height; ++y) {
            for (int x = 0; x < single.width; ++x) {
                if (std::any_of(drawnAnew.begin(), drawnAnew.end(), [&](const PixelRect& r) { return r.contains(x, y); }))
                    continue;
                std::uint32_t pixel = single.pixel(x, y);
                // Pixel (3, 5) of the single frame must fill (6, 10), (7, 10), (6, 11) and (7, 11)
                // of the doubled one.
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        ASSERT_EQ(doubled.pixel(2 * x + dx, 2 * y + dy), pixel) << "at " << x << "," << y;
                ++compared;
            }
        }
        // Guards against excluded rectangles that cover nearly the whole form, which would leave
        // little to compare.
        EXPECT_GT(compared, single.width * single.height / 3);
    }
}

TEST(DemoForms, EveryFormIsDrawnOpaqueAtThePageSize) {
    for (const char* title : everyForm) {
        SCOPED_TRACE(title);
        DemoForm demo(DemoForm::may18th1994());
        FormInstance& form = demo.open(title);
        Frame frame = renderForm(form, 1);
        // The page is measured in twips; formPixelsFromTwips gives its size in pixels at scale 1,
        // the scale drawn here.
        EXPECT_EQ(frame.width, formPixelsFromTwips(form.page().rect().width));
        EXPECT_EQ(frame.height, formPixelsFromTwips(form.page().rect().height));
        // Counts the pixels whose opacity byte is not 0xFF, over the whole frame; one gap in the
        // drawn background is enough to fail.
        EXPECT_EQ(countPixels(frame, frame.bounds(), [](std::uint32_t pixel) { return (pixel >> 24) != 0xFF; }), 0);
    }
}

}  // namespace
}  // namespace host::render
