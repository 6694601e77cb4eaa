// The default push button: naming, showing and hiding it, with the notes on the status line.

#include <gtest/gtest.h>

#include "ImageTables.h"
#include "LibraryFixture.h"
#include "TestForms.h"
#include "library/groups/DefaultButton.h"
#include "library/items/Lifecycle.h"
#include "library/items/Painting.h"

namespace olva {
namespace {

using Lines = std::vector<std::string>;

// A refusal is recorded as three lines: the message, a pause of 500, then an empty status that
// clears it. Tests compare the whole list, so the order and the pause count too.
const Lines noDefaultNote = {"status ovxSetDefaultStatus: no default uio assigned to this form", "sleep 500", "status"};
const Lines invalidNote = {"status ovxSetDefaultStatus: uio invalid", "sleep 500", "status"};

// Each test works on one form, whose entries in the library's tables have the key "9100".
// defaultOvx holds the name of the default and defaultSet tells whether it is shown; the two are
// independent, so tests may set either directly to reach states the calls refuse.
class DefaultButton : public test::LibraryFixture {
protected:
    // The image table is written before the library opens, since the library holds that file open
    // afterwards. Six item codes with five image offsets each give 30 rows.
    DefaultButton() {
        test::writeImageTable(imageTableFile(), test::rowsForItems({1, 2, 4, 5, 501, 502}));
        openLibrary(*lib);
        form = &openForm("Defaults", test::templateLikeObjects());
    }

    bool attach(const std::string& name) {
        bool result = false;
        inForm(*form, [&] { result = ovxDefaultAttach(*lib, object(*form, name)); });
        return result;
    }
    // ovxDefaultOn gets no form argument, so it has to run inside inForm, which supplies the
    // calling form. The result starts as false, so a step that did not run reads as a refusal.
    bool on() {
        bool result = false;
        inForm(*form, [&] { result = ovxDefaultOn(*lib); });
        return result;
    }
    bool off() {
        bool result = false;
        inForm(*form, [&] { result = ovxDefaultOff(*lib); });
        return result;
    }
    // Null when the form has no focus entry; dereference it only after a check or right after
    // setting the entry.
    const std::string* focus() const { return tables().inFocusUio.find("9100"); }
    bool shown() const { return tables().defaultSet.contains("9100"); }

    host::FormInstance* form = nullptr;
};

TEST_F(DefaultButton, OnlyPushButtonsMayBeNamed) {
    EXPECT_FALSE(attach("#ovx501_02"));
    EXPECT_EQ(observer.take(),
              (Lines{"status ovxLib: ovxDefaultAttach, only pBtns may be defaulted", "sleep 500", "status"}));
    EXPECT_FALSE(tables().defaultOvx.contains("9100"));

    EXPECT_FALSE(attach("#noSuchObject"));  // an unbound handle: no note
    EXPECT_EQ(observer.take(), Lines{});

    EXPECT_TRUE(attach("#field"));  // whatever does not latch is accepted
    EXPECT_TRUE(attach("#ovx001"));
    // The second naming replaced "#field": a form has one default at a time.
    EXPECT_EQ(*tables().defaultOvx.find("9100"), "#ovx001");
    EXPECT_FALSE(shown());
    EXPECT_EQ(observer.take(), Lines{});  // nothing painted
}

TEST_F(DefaultButton, HidingADefaultThatIsNotShownIsNoError) {
    // Whether the default is shown is looked at before its name, so hiding succeeds here although
    // no name is set.
    EXPECT_TRUE(off());  // nothing named either
    ASSERT_TRUE(attach("#ovx001"));
    EXPECT_TRUE(off());
    EXPECT_EQ(observer.take(), Lines{});
}

TEST_F(DefaultButton, ShowingWithoutANamedDefaultIsRefused) {
    EXPECT_FALSE(on());
    EXPECT_EQ(observer.take(), noDefaultNote);
    EXPECT_FALSE(shown());

    // With the shown entry forced in, hiding gets as far as the missing name and gives the same
    // note as showing.
    tables().defaultSet.set("9100", true);  // shown, yet nothing named
    EXPECT_FALSE(off());
    EXPECT_EQ(observer.take(), noDefaultNote);
}

struct ShowCase {
    std::string what;
    std::string focusBefore;  // "" for none
    Lines painted;
    std::string focusAfter;   // "" for none
    bool buttonGroupKeepsActive;
};

TEST_F(DefaultButton, ShowingTakesTheFocusFromAPushButtonOnly) {
    // In the second case #ovx002 has the focus: the default is painted 3, #ovx002 is painted 2 in
    // the same batch, and both the focus entry and the button group's active item go. A focused
    // tab keeps everything.
    const ShowCase cases[] = {
        {"no focus", "", {"paint #ovx001=3"}, "", true},
        {"a push button focused", "#ovx002", {"paint #ovx001=3 #ovx002=2"}, "", false},
        {"the default focused", "#ovx001", {"paint #ovx001=3"}, "", false},
        {"a tab focused", "#ovx501_03", {"paint #ovx001=3"}, "#ovx501_03", true},
    };
    for (const ShowCase& expected : cases) {
        SCOPED_TRACE(expected.what);
        // empty() clears the table here; the query is isEmpty(). The shown entry is not cleared,
        // so from the second case on the default is already shown when on() runs.
        tables().inFocusUio.empty();
        if (!expected.focusBefore.empty()) tables().inFocusUio.set("9100", expected.focusBefore);
        tables().activeItm.set("9100.#Page2.#btnBox_01", "#ovx002");
        tables().activeItm.set("9100.#Page2.#ovxTabs_01", "#ovx501_03");
        ASSERT_TRUE(attach("#ovx001"));
        tables().bmpArray.set("#ovx502_01", ovxDown);  // pending entries of an enclosing step are dropped
        observer.lines.clear();

        EXPECT_TRUE(on());
        EXPECT_EQ(observer.take(), expected.painted);
        EXPECT_TRUE(shown());
        EXPECT_EQ(focus() ? *focus() : "", expected.focusAfter);
        EXPECT_EQ(tables().activeItm.contains("9100.#Page2.#btnBox_01"), expected.buttonGroupKeepsActive);
        EXPECT_EQ(*tables().activeItm.find("9100.#Page2.#ovxTabs_01"), "#ovx501_03");
    }
    // The image code is the item's code plus an offset: 7000 + 1 while the default is shown, and
    // 1000 + 1 once it is hidden.
    EXPECT_EQ(shownCode(*form, "#ovx001"), "7001");
}

TEST_F(DefaultButton, ShowingTwiceRepaintsAndHidingPaintsItOff) {
    ASSERT_TRUE(attach("#ovx001"));
    EXPECT_TRUE(on());
    EXPECT_TRUE(on());
    EXPECT_EQ(observer.take(), (Lines{"paint #ovx001=3", "paint #ovx001=3"}));

    tables().inFocusUio.set("9100", "#ovx004");
    tables().activeItm.set("9100.#Page2.#btnBox_01", "#ovx004");
    // This pending entry must not reach the paint line, which names the default alone.
    tables().bmpArray.set("#ovx004", ovxInFocus);
    EXPECT_TRUE(off());
    EXPECT_EQ(observer.take(), Lines{"paint #ovx001=2"});
    EXPECT_FALSE(shown());
    EXPECT_EQ(*focus(), "#ovx004");  // hiding changes neither the focus nor the active items
    EXPECT_EQ(*tables().activeItm.find("9100.#Page2.#btnBox_01"), "#ovx004");
    EXPECT_EQ(shownCode(*form, "#ovx001"), "1001");

    EXPECT_TRUE(off());  // no longer shown
    EXPECT_EQ(observer.take(), Lines{});
}

TEST_F(DefaultButton, NamingAnotherButtonWhileShownRepaintsNeither) {
    ASSERT_TRUE(attach("#ovx001"));
    ASSERT_TRUE(on());
    observer.lines.clear();
    // The shown state belongs to the form, not to a button, so it survives the new name; the next
    // on() paints only #ovx005.
    EXPECT_TRUE(attach("#ovx005"));
    EXPECT_EQ(observer.take(), Lines{});
    EXPECT_TRUE(shown());
    EXPECT_TRUE(on());
    EXPECT_EQ(observer.take(), Lines{"paint #ovx005=3"});
}

TEST_F(DefaultButton, ADefaultThatCannotBeFoundIsRefusedAndStaysShown) {
    // Written straight into the table, because ovxDefaultAttach refuses a name that finds no
    // object.
    tables().defaultOvx.set("9100", "#goneButton");
    EXPECT_FALSE(on());
    EXPECT_EQ(observer.take(), invalidNote);
    EXPECT_FALSE(shown());

    tables().defaultSet.set("9100", true);
    EXPECT_FALSE(off());
    EXPECT_EQ(observer.take(), invalidNote);
    // The shown entry goes only after the button was found, so a failed hide leaves it in place,
    // just as a failed show does not create it.
    EXPECT_TRUE(shown());
}

}  // namespace
}  // namespace olva
