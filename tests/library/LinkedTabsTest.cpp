// Linked tab groups: declaring links, and the sub-group following the main tabs.

#include <gtest/gtest.h>

#include "OperatingFixture.h"
#include "library/groups/GroupSetup.h"
#include "library/groups/LinkedTabs.h"

namespace olva {
namespace {

using test::OperateCall;
using Lines = std::vector<std::string>;

constexpr const char* topTabs = "#Page2.#ovxTabs_01";
constexpr const char* sideTabs = "#Page2.#Box45.#ovxTabs_02";

// Two tab groups on one form: the top tabs act as the main group and the side tabs in #Box45 as
// the sub-group. Expected records read item, group, type, status, level, level1, level2.
class LinkedTabs : public test::OperatingFixture {
protected:
    bool link(const std::string& mainGroup, const std::string& subGroup) {
        bool result = false;
        inForm(*form, [&] { result = ovxLinkAttach(*lib, object(*form, mainGroup), object(*form, subGroup)); });
        return result;
    }
    void init(const std::string& group, std::int16_t uioOn) {
        inForm(*form, [&] { ovxInit(*lib, object(*form, group), uioOn); });
    }
    // The template form's opening: both groups on their first tab, then the link.
    void openLikeTheTemplate() {
        // Both groups get an active tab before they are linked. Tests that start here rely on
        // #ovx501_01 and #ovx502_01 being on, and on an observer without lines.
        init("#ovxTabs_01", 1);
        init("#ovxTabs_02", 1);
        ASSERT_TRUE(link("#ovxTabs_01", "#ovxTabs_02"));
        observer.lines.clear();
    }
    // The sub-group's entries of the batch: what the link work painted.
    std::string subGroupBatch() const {
        std::string text;
        // Looks up the six side tabs in a fixed order and skips those without an entry, so an
        // empty result means that none of them is in the batch.
        for (const char* entry : {"#ovx502_01", "#ovx502_02", "#ovx502_03", "#ovx502_04", "#ovx502_05", "#ovx502_06"})
            if (const std::int16_t* state = tables().bmpArray.find(entry))
                text += (text.empty() ? "" : " ") + std::string(entry) + "=" + std::to_string(*state);
        return text;
    }
    std::string memory(const std::string& mainTab) const {
        // An entry is keyed by the form key and the main tab's own name, without the group path. A
        // missing entry reads as "-", so it cannot be mistaken for an entry with empty text.
        const std::string* entry = tables().linkData.find("9100." + mainTab);
        return entry ? *entry : "-";
    }
};

TEST_F(LinkedTabs, TheLinkIsFiledUnderLowerCasedGroupKeys) {
    openLikeTheTemplate();
    EXPECT_EQ(active(topTabs), "#ovx501_01");
    EXPECT_EQ(active(sideTabs), "#ovx502_01");
    // linkDown leads from the main group to its sub-group and linkUp leads back. The keys carry
    // the form key 9100, while the stored values are bare group paths.
    EXPECT_EQ(tables().linkDown.keys(), Lines{"9100.#page2.#ovxtabs_01"});
    EXPECT_EQ(*tables().linkDown.find("9100.#page2.#ovxtabs_01"), "#page2.#box45.#ovxtabs_02");
    EXPECT_EQ(tables().linkUp.keys(), Lines{"9100.#page2.#box45.#ovxtabs_02"});
    EXPECT_EQ(*tables().linkUp.find("9100.#page2.#box45.#ovxtabs_02"), "#page2.#ovxtabs_01");
    // Linking alone remembers no sub-tab; the memory fills when main tabs are operated.
    EXPECT_TRUE(tables().linkData.isEmpty());
}

// One operated tab and the state expected right after it. The steps run on the same form without a
// reset, so each one starts from what the step before it left.
struct LinkStep {
    std::string operated;
    std::string subGroupBatch;
    std::vector<std::pair<std::string, std::string>> memoryAfter;  // main tab, remembered sub-tab
    std::string subActiveAfter;
    OperateCall record;
};

TEST_F(LinkedTabs, TheSubGroupFollowsTheMainTabs) {
    openLikeTheTemplate();
    // #ovx502_04 in the second step changes no memory: #ovx501_03 still remembers #ovx502_01. Only
    // leaving #ovx501_03 in the third step stores #ovx502_04 for it, and #ovx501_02, which has no
    // memory, gets #ovx502_01. Returning in the fourth step brings #ovx502_04 back, painted 3 for
    // on while #ovx502_01 gets 2 for off.
    const LinkStep steps[] = {
        {"#ovx501_03", "#ovx502_01=3", {{"#ovx501_03", "#ovx502_01"}, {"#ovx501_01", "#ovx502_01"}}, "#ovx502_01",
         {"#ovx501_03", 1, 3, 1, 1, 3, 1}},
        {"#ovx502_04", "", {{"#ovx501_03", "#ovx502_01"}, {"#ovx501_01", "#ovx502_01"}}, "#ovx502_04",
         {"#ovx502_04", 2, 3, 1, 2, 3, 4}},
        {"#ovx501_02", "#ovx502_01=3 #ovx502_04=2", {{"#ovx501_02", "#ovx502_01"}, {"#ovx501_03", "#ovx502_04"}},
         "#ovx502_01", {"#ovx501_02", 1, 3, 1, 1, 2, 1}},
        {"#ovx501_03", "#ovx502_01=2 #ovx502_04=3", {{"#ovx501_02", "#ovx502_01"}, {"#ovx501_03", "#ovx502_04"}},
         "#ovx502_04", {"#ovx501_03", 1, 3, 1, 1, 3, 4}},
    };
    for (const LinkStep& step : steps) {
        SCOPED_TRACE("operating " + step.operated);
        operated.clear();
        operate(step.operated);
        EXPECT_EQ(subGroupBatch(), step.subGroupBatch);
        for (const auto& [mainTab, subTab] : step.memoryAfter) EXPECT_EQ(memory(mainTab), subTab) << mainTab;
        EXPECT_EQ(active(sideTabs), step.subActiveAfter);
        EXPECT_EQ(operated, std::vector<OperateCall>{step.record});
    }
    EXPECT_EQ(observer.take(), Lines{});
}

TEST_F(LinkedTabs, ReoperatingTheActiveMainTabLeavesTheSubGroupAsItStands) {
    openLikeTheTemplate();
    // The first switch stores #ovx502_01 for #ovx501_03, so the later expectation of #ovx502_06
    // shows that the memory was brought up to date and not used to switch back.
    operate("#ovx501_03");
    operate("#ovx502_06");  // the user picks another side tab under the same top tab
    operated.clear();

    operate("#ovx501_03");
    EXPECT_EQ(subGroupBatch(), "");  // nothing drawn on or off
    EXPECT_EQ(active(sideTabs), "#ovx502_06");
    EXPECT_EQ(memory("#ovx501_03"), "#ovx502_06");
    EXPECT_EQ(operated, (std::vector<OperateCall>{{"#ovx501_03", 1, 3, 1, 1, 3, 6}}));

    operate("#ovx501_01");  // leaving it remembers the sub-tab that is on
    // #ovx501_01 was left with #ovx502_01 on, so that tab returns and #ovx502_06 goes off.
    EXPECT_EQ(subGroupBatch(), "#ovx502_01=3 #ovx502_06=2");
    EXPECT_EQ(memory("#ovx501_03"), "#ovx502_06");
}

TEST_F(LinkedTabs, AMainGroupWithoutActiveItemCountsAsReoperated) {
    // With no active item in its group, the operated tab was "active" itself: the sub-group
    // stays as it stands and is reported so.
    ASSERT_TRUE(link("#ovxTabs_01", "#ovxTabs_02"));
    // The link was made without the init calls, so only the sub-group has an active item here. The
    // record's last two numbers are then 2 for the operated tab and 4 for the side tab that stayed
    // on.
    setActive(sideTabs, "#ovx502_04");
    operate("#ovx501_02");
    EXPECT_EQ(subGroupBatch(), "");
    EXPECT_EQ(active(sideTabs), "#ovx502_04");
    EXPECT_EQ(operated.back(), (OperateCall{"#ovx501_02", 1, 3, 1, 1, 2, 4}));
}

TEST_F(LinkedTabs, AMainTabWithoutMemorySwitchesToTheFirstSubTab) {
    openLikeTheTemplate();
    operate("#ovx502_05");
    operate("#ovx501_04");
    // #ovx501_04 was never operated before, so the side group falls back from its fifth tab to its
    // first. The fifth is stored for #ovx501_01, the tab being left.
    EXPECT_EQ(subGroupBatch(), "#ovx502_01=3 #ovx502_05=2");
    EXPECT_EQ(active(sideTabs), "#ovx502_01");
    EXPECT_EQ(memory("#ovx501_01"), "#ovx502_05");
}

TEST_F(LinkedTabs, WithoutTheEarlierActiveTabNothingIsRemembered) {
    openLikeTheTemplate();
    operate("#ovx502_05");
    // Without the earlier active tab there is no key to store #ovx502_05 under, so #ovx501_01 gets
    // no entry. The switch still happens, and the operated tab gets its own entry.
    operate("#ovx501_02", {.withCurrentActive = false});
    EXPECT_EQ(observer.take(), Lines{"status initiateExternal: ovxInfo.currentActive not assigned"});
    EXPECT_EQ(subGroupBatch(), "#ovx502_01=3 #ovx502_05=2");
    EXPECT_EQ(memory("#ovx501_01"), "-");
    EXPECT_EQ(memory("#ovx501_02"), "#ovx502_01");
}

TEST_F(LinkedTabs, AClosedLinkIsRefused) {
    openLikeTheTemplate();
    // The first group already leads down to the second, so the opposite link would close a circle.
    // The refusal has to leave both tables as they were.
    EXPECT_FALSE(link("#ovxTabs_02", "#ovxTabs_01"));
    EXPECT_EQ(observer.take(), Lines{"info ovxLinkAttach: error | attempt to create a closed link"});
    EXPECT_EQ(tables().linkDown.keys(), Lines{"9100.#page2.#ovxtabs_01"});
    EXPECT_EQ(tables().linkUp.keys(), Lines{"9100.#page2.#box45.#ovxtabs_02"});

    EXPECT_FALSE(link("#ovxTabs_03", "#ovxTabs_03"));  // a group linked to itself
    EXPECT_EQ(observer.take(), Lines{"info ovxLinkAttach: error | attempt to create a closed link"});
    EXPECT_FALSE(tables().linkDown.contains("9100.#page2.#ovxtabs_03"));
}

TEST_F(LinkedTabs, LinkingTwiceLeavesOneLink) {
    EXPECT_TRUE(link("#ovxTabs_01", "#ovxTabs_02"));
    // A short name and a full path lead to the same object, and the lower-cased keys make the
    // second call overwrite the first link instead of adding another.
    EXPECT_TRUE(link("#OVXTABS_01", "#page2.#box45.#OVXtabs_02"));  // any letter case: the same groups
    EXPECT_EQ(tables().linkDown.size(), 1u);
    EXPECT_EQ(tables().linkUp.size(), 1u);
    EXPECT_EQ(observer.take(), Lines{});
}

TEST_F(LinkedTabs, RelinkingAMainGroupDropsTheEarlierSubGroupsUpLink) {
    openLikeTheTemplate();
    // A main group has one linkDown entry, so the new sub-group replaces the old one. The old
    // linkUp entry has to go too, or the side tabs would still be reported as a sub-group.
    ASSERT_TRUE(link("#ovxTabs_01", "#ovxTabs_03"));
    EXPECT_EQ(*tables().linkDown.find("9100.#page2.#ovxtabs_01"), "#page2.#ovxtabs_03");
    EXPECT_EQ(*tables().linkUp.find("9100.#page2.#ovxtabs_03"), "#page2.#ovxtabs_01");
    EXPECT_FALSE(tables().linkUp.contains("9100.#page2.#box45.#ovxtabs_02"));

    operate("#ovx502_03");  // the former sub-group is now a group of its own
    // Level 1 with a level2 of 0 marks a group without any link; as a sub-tab it would have been
    // reported at level 2.
    EXPECT_EQ(operated.back(), (OperateCall{"#ovx502_03", 2, 3, 1, 1, 3, 0}));
    operate("#ovx501_02");
    EXPECT_EQ(operated.back(), (OperateCall{"#ovx501_02", 1, 3, 1, 1, 2, 1}));
    // The new sub-group had no active item, so operating the main tab turned on its first one.
    EXPECT_EQ(active("#Page2.#ovxTabs_03"), "#ovx503_01");
}

TEST_F(LinkedTabs, InAChainTheMiddleGroupCountsAsMain) {
    ASSERT_TRUE(link("#ovxTabs_01", "#ovxTabs_02"));
    ASSERT_TRUE(link("#ovxTabs_02", "#ovxTabs_03"));
    setActive("#Page2.#Box45.#ovxTabs_02", "#ovx502_01");
    setActive("#Page2.#ovxTabs_03", "#ovx503_02");
    operate("#ovx502_03");
    // The middle group has a link in both directions. It is reported at level 1 with its own tab
    // number 3 and the sub-tab number 1, and its sub-group moves from #ovx503_02 to #ovx503_01.
    EXPECT_EQ(operated.back(), (OperateCall{"#ovx502_03", 2, 3, 1, 1, 3, 1}));
    EXPECT_EQ(batchText(), "#ovx503_01=3 #ovx503_02=2");
}

TEST_F(LinkedTabs, NoLinkWithoutTheImageTable) {
    std::filesystem::remove(imageTableFile());
    // The instance opened its table earlier, so the table object has to be dropped and the library
    // opened again before the removed file has an effect.
    lib->tcImages.reset();
    openLibrary(*lib);
    observer.lines.clear();
    // The refusal is silent: the call returns false, files nothing and shows no message.
    EXPECT_FALSE(link("#ovxTabs_01", "#ovxTabs_02"));
    EXPECT_TRUE(tables().linkDown.isEmpty());
    EXPECT_EQ(observer.take(), Lines{});
}

}  // namespace
}  // namespace olva
