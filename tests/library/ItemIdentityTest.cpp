// Which objects count as items, how an object inside an item becomes the item, the group
// context an event gets, and the tab-stop lookup, on a form of the real host.

#include <gtest/gtest.h>

#include "LibraryFixture.h"
#include "library/items/ItemNames.h"

namespace olva {
namespace {

// The form pairs real items with near misses: a group box and a bitmap that have the prefix but
// are no items, and a plain bitmap and text outside them. Tests look only at names, paths and
// table entries, so the constructor writes no image table.
class ItemIdentity : public test::LibraryFixture {
protected:
    ItemIdentity()
        : form(openForm("Identity", R"(
            {"class": "Box", "name": "#ovxTabs_01", "rect": [0, 0, 3000, 300]},
            {"class": "Bitmap", "name": "#ovx501_01", "parent": "#ovxTabs_01", "rect": [0, 0, 600, 300]},
            {"class": "Text", "name": "#label501", "parent": "#ovx501_01", "rect": [30, 30, 500, 200], "text": "one"},
            {"class": "Bitmap", "name": "#ovx501_02", "parent": "#ovxTabs_01", "rect": [600, 0, 600, 300]},
            {"class": "Bitmap", "name": "#inner", "parent": "#ovx501_02", "rect": [30, 30, 100, 100]},
            {"class": "Bitmap", "name": "#ovxLogo", "rect": [0, 600, 600, 300]},
            {"class": "Text", "name": "#logoLabel", "parent": "#ovxLogo", "rect": [30, 30, 500, 200]},
            {"class": "Bitmap", "name": "#logo", "rect": [0, 1200, 600, 300]},
            {"class": "Text", "name": "#note", "rect": [0, 1800, 600, 300]})")) {}

    // A reference, so the form has to be opened in the initializer list.
    host::FormInstance& form;
};

// One object and what four functions make of it. Each function has its own columns because they
// disagree on some objects.
struct IdentityCase {
    std::string object;
    // correctOvx: result and the target afterwards
    bool corrected;
    std::string correctedTarget;
    // targetIsOvx: result, target afterwards, mode
    bool isItem;
    std::string itemTarget;
    // 3 when the target is an item, otherwise 0.
    std::int16_t mode;
    // Unlike the target check, this one does not climb from a label to its item: #label501 is
    // false, while the bitmap #inner is true.
    bool uioIsItem;
    bool destinationIsItem;
};

TEST_F(ItemIdentity, TheNormalisationFamily) {
    // correctOvx is content with a bitmap that has the prefix, so #ovxLogo passes, while
    // targetIsOvx also wants a code and refuses it. For #logoLabel, targetIsOvx returns false and
    // still moves the target to #ovxLogo. The box #ovxTabs_01 fails both despite its prefix.
    const IdentityCase cases[] = {
        {"#ovx501_01", true, "#ovx501_01", true, "#ovx501_01", 3, true, true},
        {"#label501", true, "#ovx501_01", true, "#ovx501_01", 3, false, true},  // an item's label
        {"#inner", true, "#ovx501_02", true, "#ovx501_02", 3, true, true},     // a bitmap inside an item
        {"#ovxTabs_01", false, "#ovxTabs_01", false, "#ovxTabs_01", 0, false, false},  // a group with the prefix
        {"#ovxLogo", true, "#ovxLogo", false, "#ovxLogo", 0, false, false},    // the prefix, no code
        {"#logoLabel", true, "#ovxLogo", false, "#ovxLogo", 0, false, false},  // the candidate stays the target
        {"#logo", false, "#logo", false, "#logo", 0, false, false},
        {"#note", false, "#note", false, "#note", 0, false, false},
    };
    for (const IdentityCase& expected : cases) {
        SCOPED_TRACE(expected.object);
        inForm(form, [&] {
            host::UIObject uio(*runtime);
            ASSERT_TRUE(uio.attach(expected.object));

            // Each function gets a fresh event, because a call can replace the target and the next
            // one has to start from the object itself.
            OvxEvent corrected;
            corrected.form = callingFormKey(*lib);
            corrected.target = uio;
            EXPECT_EQ(correctOvx(*lib, corrected), expected.corrected);
            EXPECT_EQ(corrected.target.name(), expected.correctedTarget);

            OvxEvent item;
            item.target = uio;
            EXPECT_EQ(targetIsOvx(*lib, item), expected.isItem);
            EXPECT_EQ(item.target.name(), expected.itemTarget);
            EXPECT_EQ(item.mode, expected.mode);

            EXPECT_EQ(uioIsOvx(*lib, uio), expected.uioIsItem);

            // Only the destination is filled in; the check does not need a target.
            OvxEvent move;
            move.destination = uio;
            EXPECT_EQ(destinationIsOvx(*lib, move), expected.destinationIsItem);
        });
    }
}

TEST_F(ItemIdentity, CorrectOvxFillsTheGroupContext) {
    inForm(form, [&] {
        OvxEvent ovxInfo;
        ovxInfo.form = callingFormKey(*lib);
        // Starts from the label, so the context below is that of the item #ovx501_01 and its
        // group.
        ovxInfo.target = object(form, "#label501");
        ASSERT_TRUE(correctOvx(*lib, ovxInfo));
        EXPECT_EQ(ovxInfo.form, 9100);
        EXPECT_EQ(ovxInfo.containerName, "#Page2.#ovxTabs_01");
        // The form's key put before the container's path gives the key under which the group's
        // active item is stored.
        EXPECT_EQ(ovxInfo.fullContainerName, "9100.#Page2.#ovxTabs_01");
        EXPECT_EQ(ovxInfo.currentActive, "#ovx501_01");  // the group has no active item: the target

        // The key is in capitals to show that the lookup ignores letter case. currentActive keeps
        // its old value until getMoreInfo1 reads the table again.
        tables().activeItm.set("9100.#PAGE2.#OVXTABS_01", "#ovx501_02");
        getMoreInfo1(*lib, ovxInfo);
        EXPECT_EQ(ovxInfo.currentActive, "#ovx501_02");

        getOvxContainer(ovxInfo);
        // getOvxContainer replaces the short path with the one that includes the form, so code
        // that needs the short path has to read it before this call.
        EXPECT_EQ(ovxInfo.containerName, "9100.#Page2.#ovxTabs_01");
    });
}

TEST_F(ItemIdentity, ActiveLatchedItemsAreFoundThroughTheirOwnGroup) {
    inForm(form, [&] {
        tables().activeItm.set("9100.#Page2.#ovxTabs_01", "#ovx501_02");
        // The item is found in any letter case, but the key returned has the spelling of the
        // form's objects.
        EXPECT_EQ(test::groupKeyOfItem(*lib, 9100, "#OVX501_01"), "9100.#Page2.#ovxTabs_01");
        EXPECT_EQ(test::groupKeyOfItem(*lib, 9100, "#nothing"), std::nullopt);
        EXPECT_TRUE(test::isActiveLatchedItem(*lib, 9100, "#ovx501_02"));
        // Both items share the group, and only the one named in the group's entry counts as
        // active.
        EXPECT_FALSE(test::isActiveLatchedItem(*lib, 9100, "#ovx501_01"));
    });
}

struct TabStopCase {
    std::string what;
    // Full paths that start with the form's key, each with its tab-stop value.
    std::vector<std::pair<std::string, bool>> registered;  // object keys
    bool itemHasTabStop;
};

TEST_F(ItemIdentity, TheOutermostRegisteredObjectOnThePathDecidesTheTabStop) {
    // The path is searched from the page inwards and the first entry found decides. With true on
    // the page and false on the item the answer is true; with false on the group and true on the
    // item it is false. Entries of other forms or siblings are not on the path, so the default of
    // true remains.
    const TabStopCase cases[] = {
        {"nothing registered", {}, true},
        {"the group without tab stop", {{"9100.#Page2.#ovxTabs_01", false}}, false},
        {"the item without tab stop", {{"9100.#Page2.#ovxTabs_01.#ovx501_01", false}}, false},
        {"the page with, the item without",
         {{"9100.#Page2", true}, {"9100.#Page2.#ovxTabs_01.#ovx501_01", false}}, true},
        {"the group without, the item with",
         {{"9100.#Page2.#ovxTabs_01", false}, {"9100.#Page2.#ovxTabs_01.#ovx501_01", true}}, false},
        {"a key in another letter case", {{"9100.#PAGE2.#OVXTABS_01", false}}, false},
        {"another form's entry", {{"9101.#Page2.#ovxTabs_01", false}}, true},
        {"a sibling's entry", {{"9100.#Page2.#ovxTabs_01.#ovx501_02", false}}, true},
    };
    for (const TabStopCase& expected : cases) {
        SCOPED_TRACE(expected.what);
        // Clears the entries of the previous case, which could otherwise lie further out on the
        // path and decide this one.
        lib->ovxTabStop.empty();
        for (const auto& [key, value] : expected.registered) lib->ovxTabStop.set(key, value);
        inForm(form, [&] {
            OvxEvent ovxInfo;
            // Set by hand because correctOvx is not called here; the form's number is the first
            // part of each key looked up.
            ovxInfo.form = 9100;
            ovxInfo.target = host::UIObject(*runtime);
            ASSERT_TRUE(ovxInfo.target.attach("#ovx501_01"));
            EXPECT_EQ(hasOvxTabStop(*lib, ovxInfo), expected.itemHasTabStop);
            // The lookup through an event and the one through form and object have to agree in
            // every case.
            EXPECT_EQ(uioHasTabStop(*lib, 9100, ovxInfo.target), expected.itemHasTabStop);
        });
    }
}

}  // namespace
}  // namespace olva
