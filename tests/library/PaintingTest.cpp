// The paint batch and the pictures of item states: what one painting shows, the not-found
// path, and the cache's relation to the image table.

#include <gtest/gtest.h>

#include <fstream>
#include <tuple>

#include "ImageTables.h"
#include "LibraryFixture.h"
#include "library/items/Lifecycle.h"
#include "library/items/Painting.h"
#include "support/ObjectOfClass.h"

namespace olva {
namespace {

using Lines = std::vector<std::string>;

// These tests put item names with state numbers into bmpArray, let setAllBmps paint them on a
// form, and compare the observer's lines and the tags of the pictures shown. The constructor
// writes a table for items 1, 2 and 502 and opens the library on it, in that order, so each test
// starts with a filled cache. The batch outlives a painting, so a test that wants a new one must
// empty it. The later tests call getBmp directly with a name and an offset and need no form.
class Painting : public test::LibraryFixture {
protected:
    Painting() {
        test::writeImageTable(imageTableFile(), test::rowsForItems({1, 2, 502}));
        openLibrary(*lib);
        // A stored picture, to see a painting replace it.
        const auto stored = test::colourPicture(0xFF808080u).pngBytes();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a form loads it. Binary mode keeps the PNG bytes unchanged on
        // platforms that translate line ends.
        std::ofstream(directory() / "stored.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(stored.data()), static_cast<std::streamsize>(stored.size()));
    }

    // The two tabs share code 502 and differ only in their suffix, while #logo has no item prefix.
    // All bitmaps start with the stored picture, so any other picture must come from a painting.
    host::FormInstance& buttonsAndTabs() {
        return openForm("Painting", R"(
            {"class": "Box", "name": "#btnBox_01", "rect": [0, 0, 3000, 300]},
            {"class": "Bitmap", "name": "#ovx001", "parent": "#btnBox_01", "rect": [0, 0, 600, 300], "picture": "stored.png"},
            {"class": "Bitmap", "name": "#ovx002", "parent": "#btnBox_01", "rect": [600, 0, 600, 300], "picture": "stored.png"},
            {"class": "Box", "name": "#ovxTabs_01", "rect": [0, 600, 3000, 300]},
            {"class": "Bitmap", "name": "#ovx502_01", "parent": "#ovxTabs_01", "rect": [0, 0, 600, 300], "picture": "stored.png"},
            {"class": "Bitmap", "name": "#ovx502_02", "parent": "#ovxTabs_01", "rect": [600, 0, 600, 300], "picture": "stored.png"},
            {"class": "Bitmap", "name": "#logo", "rect": [0, 1200, 600, 300], "picture": "stored.png"})");
    }

    // The painting looks its items up on the calling form, so it has to run inside a method of
    // that form.
    void paint(host::FormInstance& form) {
        inForm(form, [&] { setAllBmps(*lib); });
    }
};

TEST_F(Painting, AnEmptyBatchPaintsNothing) {
    auto& form = buttonsAndTabs();
    paint(form);
    EXPECT_EQ(observer.take(), Lines{});
    EXPECT_EQ(shownCode(form, "#ovx001"), "stored");
}

// The state is a sum of a focus part and an on or off part, and the journal shows it as a number.
// An item with the focus that is off has state 4, so #ovx502_01 shows 502 + 5000 = 5502.
TEST_F(Painting, EachStateShowsTheItemCodePlusItsOffset) {
    auto& form = buttonsAndTabs();
    const std::tuple<std::string, std::int16_t, std::string> cases[] = {
        {"#ovx001", ovxNoFocus + ovxOff, "1001"}, {"#ovx002", ovxNoFocus + ovxOn, "7002"},
        {"#ovx502_01", ovxInFocus + ovxOff, "5502"}, {"#ovx502_02", ovxInFocus + ovxOn, "9502"},
    };
    for (const auto& [name, state, code] : cases) tables().bmpArray.set(name, state);
    paint(form);
    EXPECT_EQ(observer.take(), Lines{"paint #ovx001=2 #ovx002=3 #ovx502_01=4 #ovx502_02=5"});
    for (const auto& [name, state, code] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(shownCode(form, name), code);
    }

    // Down is state 6 with offset 3000, which gives 1 + 3000 = 3001 whatever state the item had
    // before.
    tables().bmpArray.set("#ovx001", ovxDown);
    paint(form);
    EXPECT_EQ(shownCode(form, "#ovx001"), "3001");
    // Painting keeps the batch: the earlier entries are painted again.
    EXPECT_EQ(observer.take(), Lines{"paint #ovx001=6 #ovx002=3 #ovx502_01=4 #ovx502_02=5"});
}

// The two spellings are one key: the entry keeps the first spelling and takes the last state. The
// item is still found on the form, and state 3 gives 502 + 7000 = 7502.
TEST_F(Painting, ALaterEntryReplacesTheEarlierAndCaseDoesNotMatter) {
    auto& form = buttonsAndTabs();
    tables().bmpArray.set("#OVX502_01", ovxDown);
    tables().bmpArray.set("#ovx502_01", ovxNoFocus + ovxOn);
    paint(form);
    EXPECT_EQ(observer.take(), Lines{"paint #OVX502_01=3"});
    EXPECT_EQ(shownCode(form, "#ovx502_01"), "7502");
}

// In a plain byte order #OVX002 would come first, since capitals sort before small letters. The
// entries are also set out of order, so the order in the line cannot come from the batch.
TEST_F(Painting, TheJournalSortsNamesWithoutRegardToCase) {
    auto& form = buttonsAndTabs();
    tables().bmpArray.set("#ovx502_02", 2);
    tables().bmpArray.set("#OVX002", 2);
    tables().bmpArray.set("#ovx001", 2);
    paint(form);
    EXPECT_EQ(observer.take(), Lines{"paint #ovx001=2 #OVX002=2 #ovx502_02=2"});
}

// An item first batched after a painting takes its place among the names painted before, even
// when its name sorts between theirs. The batch is made on the form, as the steps make it.
TEST_F(Painting, AnItemFirstBatchedAfterAPaintingIsSortedAmongTheOthers) {
    auto& form = buttonsAndTabs();
    inForm(form, [&] {
        tables().bmpArray.set("#ovx502_02", 2);
        tables().bmpArray.set("#ovx001", 2);
        setAllBmps(*lib);
    });
    EXPECT_EQ(observer.take(), Lines{"paint #ovx001=2 #ovx502_02=2"});
    // The batch is not emptied in between, so the second painting covers four names. Both new ones
    // belong between the two already painted, which appending them at the end would get wrong.
    inForm(form, [&] {
        tables().bmpArray.set("#ovx002", 4);
        tables().bmpArray.set("#ovx502_01", 2);
        setAllBmps(*lib);
    });
    EXPECT_EQ(observer.take(), Lines{"paint #ovx001=2 #ovx002=4 #ovx502_01=2 #ovx502_02=2"});
}

TEST_F(Painting, AMissingPictureIsReportedAndThePaintingGoesOn) {
    test::writeImageTable(imageTableFile(), test::rowsForItems({1, 2}));  // nothing for 502
    Instance withoutTabs(*runtime);
    openLibrary(withoutTabs);
    // The cache and the table cursor are both taken over, because a code missing from the cache is
    // looked up in the table. Replacing only the cache would leave lib with the cursor of its
    // first opening.
    lib->ovxImageArray = withoutTabs.ovxImageArray;
    lib->tcImages = std::move(withoutTabs.tcImages);
    auto& form = buttonsAndTabs();

    tables().bmpArray.set("#ovx001", 2);
    // State 5 asks for 502 + 9000 = 9502, which the new table lacks. This entry is set between two
    // good ones, and both of those must still be painted.
    tables().bmpArray.set("#ovx502_01", 5);
    tables().bmpArray.set("#ovx002", 3);
    const auto before = clock.now();
    paint(form);
    // The journal line comes before the beep and names the failing item too: it tells what was to
    // be painted, not what was found.
    EXPECT_EQ(observer.take(), (Lines{"paint #ovx001=2 #ovx002=3 #ovx502_01=5", "beep",
                                      "status ovxLib; getBmp(..), #ovx502_01 code: 9502 not found", "sleep 500"}));
    EXPECT_EQ(clock.now() - before, 500);
    EXPECT_EQ(runtime->statusText(), "ovxLib; getBmp(..), #ovx502_01 code: 9502 not found");  // not cleared
    EXPECT_EQ(shownCode(form, "#ovx001"), "1001");
    EXPECT_EQ(shownCode(form, "#ovx002"), "7002");
    // The item loses its stored picture and ends up empty instead of keeping an outdated look.
    EXPECT_TRUE(olva::test::objectAs<host::BitmapObject>(*form.find("#ovx502_01")).picture().isEmpty());
}

// A host whose journal nobody reads gets no paint line; the items show the same pictures and a
// missing one is still reported.
TEST_F(Painting, WithoutAJournalReaderTheSamePicturesAreShownAndNoLineIsMade) {
    struct Case {
        bool journalRead;
        Lines shown;
    };
    const Case cases[] = {
        {true, {"paint #logo=2 #ovx001=2 #ovx502_02=5", "beep", "status ovxLib; getBmp(..), #logo code:  not found",
                "sleep 500"}},
        {false, {"beep", "status ovxLib; getBmp(..), #logo code:  not found", "sleep 500"}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.journalRead ? "journal read" : "no journal reader");
        observer.journalRead = testCase.journalRead;
        auto& form = buttonsAndTabs();
        // The entries of the round before would still be in the batch, so it is emptied along with
        // the change of form.
        emptyBatch(*lib);
        tables().bmpArray.set("#ovx502_02", ovxInFocus + ovxOn);
        tables().bmpArray.set("#logo", ovxNoFocus);
        tables().bmpArray.set("#ovx001", ovxNoFocus);
        paint(form);
        EXPECT_EQ(observer.take(), testCase.shown);
        EXPECT_EQ(shownCode(form, "#ovx001"), "1001");
        EXPECT_EQ(shownCode(form, "#ovx502_02"), "9502");
        runtime->closeForm(form);
    }
}

// Without the prefix there are no digits to read, so the offset 1000 of state 2 is not added to
// anything and the message has nothing between its two spaces.
TEST_F(Painting, ABitmapWithoutThePrefixShowsAnEmptyCode) {
    auto& form = buttonsAndTabs();
    tables().bmpArray.set("#logo", 2);
    paint(form);
    EXPECT_EQ(observer.take(),
              (Lines{"paint #logo=2", "beep", "status ovxLib; getBmp(..), #logo code:  not found", "sleep 500"}));
    EXPECT_TRUE(olva::test::objectAs<host::BitmapObject>(*form.find("#logo")).picture().isEmpty());
}

// The journal line tells what was painted: an entry whose item is not on the calling form is
// left out of it, and a batch with nothing on the form paints and tells nothing.
TEST_F(Painting, AnEntryNotOnTheCallingFormIsSkipped) {
    auto& form = buttonsAndTabs();
    // The table has no picture for 777 either, yet no beep follows: an absent item is passed over
    // before its picture is looked for.
    tables().bmpArray.set("#ovx777_01", 2);
    tables().bmpArray.set("#ovx002", 2);
    paint(form);
    EXPECT_EQ(observer.take(), Lines{"paint #ovx002=2"});
    EXPECT_EQ(shownCode(form, "#ovx002"), "1002");

    emptyBatch(*lib);
    tables().bmpArray.set("#ovx777_01", 2);
    paint(form);
    EXPECT_EQ(observer.take(), Lines{});
}

// The tag is 1001 for the old and the new picture alike, so the pixels have to show that the cache
// answered.
TEST_F(Painting, ACachedPictureIsKeptWhenTheTableChanges) {
    const host::Picture cached = lib->ovxImageArray.at(1001);
    test::replaceImagePicture(imageTableFile(), 1001, test::colourPicture(0xFFFFFFFFu));
    const host::Picture shown = getBmp(*lib, "#ovx001", 1000);
    EXPECT_EQ(shown.tag(), "1001");
    EXPECT_EQ(shown.pixels()[0], cached.pixels()[0]);
    EXPECT_EQ(observer.take(), Lines{});
}

// The row is added after the opening, so the cache cannot know 777 + 1000 = 1777 and the table
// must be asked.
TEST_F(Painting, ACodeAddedToTheTableIsFoundAtItsFirstUseAndCached) {
    const host::Picture added = test::colourPicture(0xFF123456u);
    test::insertImageRow(imageTableFile(), {host::Value(1777), host::Value(added)});
    const host::Picture shown = getBmp(*lib, "#ovx777_01", 1000);
    EXPECT_EQ(shown.tag(), "1777");
    EXPECT_EQ(shown.pixels()[0], added.pixels()[0]);
    EXPECT_EQ(observer.take(), Lines{});
    ASSERT_TRUE(lib->ovxImageArray.contains(1777));

    // From now on the cache answers, whatever the table holds.
    test::replaceImagePicture(imageTableFile(), 1777, test::colourPicture(0xFF000000u));
    EXPECT_EQ(getBmp(*lib, "#ovx777_01", 1000).pixels()[0], added.pixels()[0]);
}

// #ovx12 ends after two digits and gives 12 + 1000 = 1012, while #ovx0027 gives 2 + 1000 = 1002.
TEST_F(Painting, CodeCharactersAreReadThreeAtMostAndFewerAtTheEnd) {
    test::insertImageRow(imageTableFile(), {host::Value(1012), host::Value(test::colourPicture(0xFF000012u))});
    EXPECT_EQ(getBmp(*lib, "#ovx12", 1000).tag(), "1012");
    EXPECT_EQ(getBmp(*lib, "#ovx0027", 1000).tag(), "1002");  // "002": what follows is not read
    EXPECT_EQ(observer.take(), Lines{});
}

// The same kind of row makes a whole opening fail, but met later it costs only this one lookup.
// Nothing is cached for it.
TEST_F(Painting, ARecordWithoutAPictureIsNotFound) {
    test::insertImageRow(imageTableFile(), {host::Value(1888), host::Value("no picture")});
    EXPECT_TRUE(getBmp(*lib, "#ovx888", 1000).isEmpty());
    EXPECT_EQ(observer.take(),
              (Lines{"beep", "status ovxLib; getBmp(..), #ovx888 code: 1888 not found", "sleep 500"}));
    EXPECT_FALSE(lib->ovxImageArray.contains(1888));
}

TEST_F(Painting, WithoutTheImageTableEveryPictureIsNotFound) {
    std::filesystem::remove(imageTableFile());
    Instance withoutTable(*runtime);
    openLibrary(withoutTable);
    // The opening without a file has already recorded its own box, which is dropped here so that
    // only the lookup is compared.
    observer.lines.clear();
    EXPECT_TRUE(getBmp(withoutTable, "#ovx001", 1000).isEmpty());
    EXPECT_EQ(observer.take(),
              (Lines{"beep", "status ovxLib; getBmp(..), #ovx001 code: 1001 not found", "sleep 500"}));
}

}  // namespace
}  // namespace olva
