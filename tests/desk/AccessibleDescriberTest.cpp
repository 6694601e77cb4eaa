// The accessible description the desk keeps from frame to frame: whatever a session does, the
// description the page state holds after each step is the one a fresh look at the form makes,
// and a page that follows by patches holds it too. Every other step a reader holds the state's
// descriptions, so that the describer cannot write over the tree it handed on and must make
// another: both ways of keeping its spare tree are walked.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "desk/AppliedDescription.h"
#include "desk/FreshDescription.h"
#include "desk/RecordedDesk.h"
#include "host/desk/protocol/AccessibleJson.h"
#include "host/desk/protocol/AccessibleTree.h"
#include "host/desk/protocol/EventStream.h"

namespace host::desk::testing {
namespace {

TEST(AccessibleDescriberTest, TheKeptDescriptionIsAFreshOneAfterEveryStep) {
    RecordedDesk desk;
    EventStream follower;
    std::map<std::uint16_t, nlohmann::json> held;
    std::optional<PageSnapshot> reader;
    int step = 0;
    auto check = [&](const std::string& what) {
        SCOPED_TRACE(what);
        PageSnapshot snapshot = desk.page().snapshot();
        for (const nlohmann::json& event : accessEvents(follower.eventsFor(snapshot))) {
            const auto window = event["window"].get<std::uint16_t>();
            held[window] = applied(held[window], event);
        }
        for (FormInstance* form : desk.runtime().openForms()) {
            FormItemState items;
            itemStateOf(desk.runtime(), *form, items);
            const AccessibleTree fresh = accessibleTreeOf(*form, items);
            const auto kept = snapshot.accessible.find(form->windowHandle());
            ASSERT_NE(kept, snapshot.accessible.end()) << form->title();
            ASSERT_NE(kept->second.tree, nullptr) << form->title();
            EXPECT_EQ(*kept->second.tree, fresh) << form->title() << ": kept as described afresh";
            EXPECT_EQ(held[form->windowHandle()], nlohmann::json::parse(accessibleTreeJson(form->windowHandle(), fresh)))
                << form->title() << ": as the following page holds it";
        }
        // Every other step a reader holds what the state holds until after the next step.
        if (++step % 2 == 0)
            reader = std::move(snapshot);
        else
            reader.reset();
    };
    const std::vector<std::pair<std::string, std::function<void()>>> steps{
        {"the template opened", [&] { desk.open("ovx_Base"); }},
        {"a top tab", [&] { desk.click("ovx_Base", "#ovx501_03"); }},
        {"a side tab", [&] { desk.click("ovx_Base", "#ovx502_02"); }},
        {"another top tab", [&] { desk.click("ovx_Base", "#ovx501_02"); }},
        {"the first top tab again", [&] { desk.click("ovx_Base", "#ovx501_03"); }},
        {"Tab", [&] { desk.key("ovx_Base", "Tab"); }},
        {"an arrow", [&] { desk.key("ovx_Base", "ArrowRight"); }},
        {"the notebook opened", [&] { desk.open("Demo #2"); }},
        {"a note chosen", [&] { desk.click("Demo #2", "#ovx502_04"); }},
        {"into the note", [&] { desk.click("Demo #2", "#notes"); }},
        {"words typed", [&] { desk.type("Demo #2", "more words"); }},
        {"a letter taken back", [&] { desk.key("Demo #2", "Backspace"); }},
        {"a selection made", [&] { desk.key("Demo #2", "ArrowLeft", {.shift = true}); }},
        {"another note", [&] { desk.click("Demo #2", "#ovx502_03"); }},
        {"the template's tab once more", [&] { desk.click("ovx_Base", "#ovx501_02"); }},
    };
    for (const auto& [what, make] : steps) {
        make();
        check(what);
    }
}

}  // namespace
}  // namespace host::desk::testing
