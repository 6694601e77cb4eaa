/*
 * Checks how a registry loads modules from a directory, shares one instance among its users and
 * unloads it after the last release. Most tests acquire a module that writes its creation,
 * opening, closing and deletion into the host's journal, then compare those lines with the
 * expected order. The host outlives the registries, so the journal can still be read when a module
 * or its registry is gone. Names that cannot be loaded give a null pointer, leave a reason in the
 * last error and count no use.
 */
#include <gtest/gtest.h>

#include "host/services/ModuleRegistry.h"
#include "support/FormlessHost.h"
#include "support/ScratchDirectory.h"
#include "support/ValuePrinting.h"

namespace {

using host::ModuleRegistry;
using Lines = std::vector<std::string>;

class ModuleRegistryTest : public ::testing::Test {
protected:
    // The host must be declared before the registry. Members are destroyed in reverse order, and a
    // module that is still open then writes its last lines into the host.
    olva::test::FormlessHost host;
    ModuleRegistry registry{OLVA_TEST_MODULE_DIR, host};
};

TEST_F(ModuleRegistryTest, SharesOneInstanceAcrossAcquires) {
    auto* first = registry.acquire("journalingModule");
    ASSERT_NE(first, nullptr) << registry.lastError();
    auto* second = registry.acquire("JOURNALINGMODULE");  // names in any letter case
    EXPECT_EQ(second, first);
    EXPECT_EQ(registry.useCount("journalingModule"), 2);
    // Two acquires but one creation and one opening: the second acquire only raised the count to
    // 2.
    EXPECT_EQ(host.journalLines, (Lines{"created", "open"}));

    registry.release("journalingModule");
    EXPECT_EQ(host.journalLines, (Lines{"created", "open"}));  // one use is left
    registry.release("journalingModule");
    EXPECT_EQ(host.journalLines, (Lines{"created", "open", "close", "deleted"}));
    EXPECT_EQ(registry.useCount("journalingModule"), 0);
}

TEST_F(ModuleRegistryTest, LoadsAnewAfterTheLastRelease) {
    ASSERT_NE(registry.acquire("journalingModule"), nullptr);
    registry.release("journalingModule");
    ASSERT_NE(registry.acquire("journalingModule"), nullptr);
    // The journal is not cleared between the two lives, so the second creation and opening follow
    // the four lines of the first.
    EXPECT_EQ(host.journalLines, (Lines{"created", "open", "close", "deleted", "created", "open"}));
    registry.release("journalingModule");
}

TEST_F(ModuleRegistryTest, ReleaseOfANameNotInUseChangesNothing) {
    ASSERT_NE(registry.acquire("journalingModule"), nullptr);
    registry.release("otherModule");
    registry.release("");
    EXPECT_EQ(registry.useCount("journalingModule"), 1);
    EXPECT_EQ(host.journalLines, (Lines{"created", "open"}));
    registry.release("journalingModule");
    registry.release("journalingModule");  // one release too many
    EXPECT_EQ(host.journalLines, (Lines{"created", "open", "close", "deleted"}));
}

TEST_F(ModuleRegistryTest, ClosesModulesStillInUseWhenItEnds) {
    {
        // This registry has its own block so that its destructor runs before the journal is
        // checked. Two uses are open at that point, yet the module must be closed and deleted just
        // once.
        ModuleRegistry ending{OLVA_TEST_MODULE_DIR, host};
        ASSERT_NE(ending.acquire("journalingModule"), nullptr);
        ASSERT_NE(ending.acquire("journalingModule"), nullptr);
    }
    EXPECT_EQ(host.journalLines, (Lines{"created", "open", "close", "deleted"}));
}

// While unloading is held, the last release leaves the instance alive until the hold ends;
// an acquire before then takes the same instance back, and then nothing is closed.
TEST_F(ModuleRegistryTest, AHeldUnloadWaitsForTheEndOfTheHold) {
    struct Case {
        const char* what;
        bool acquireAgainWhileHeld;
        Lines atTheEndOfTheHold;
        int usesAfterwards;
    };
    const Case cases[] = {
        {"released only", false, {"created", "open", "close", "deleted"}, 0},
        {"released and acquired again", true, {"created", "open"}, 1},
    };
    for (const Case& c : cases) {
        // Both cases share the fixture's host. Without this, the second case would start with the
        // four lines of the first.
        host.journalLines.clear();
        ModuleRegistry held{OLVA_TEST_MODULE_DIR, host};
        auto* instance = held.acquire("journalingModule");
        ASSERT_NE(instance, nullptr) << held.lastError();
        held.holdUnloading();
        held.release("journalingModule");
        held.release("journalingModule");  // one too many changes nothing
        EXPECT_EQ(host.journalLines, (Lines{"created", "open"})) << c.what;
        // During a hold the count and the life of the instance part ways: the count is 0 although
        // the journal shows no closing.
        EXPECT_EQ(held.useCount("journalingModule"), 0) << c.what;
        if (c.acquireAgainWhileHeld) {
            // The same address proves that the waiting instance was taken back. The count goes
            // from 0 to 1, which is why the end of the hold then leaves it open.
            EXPECT_EQ(held.acquire("JournalingModule"), instance) << c.what;
        }
        held.unloadHeld();
        EXPECT_EQ(host.journalLines, c.atTheEndOfTheHold) << c.what;
        EXPECT_EQ(held.useCount("journalingModule"), c.usesAfterwards) << c.what;
    }
}

TEST_F(ModuleRegistryTest, WithoutAHoldTheLastReleaseUnloadsAtOnceAgain) {
    ASSERT_NE(registry.acquire("journalingModule"), nullptr);
    registry.holdUnloading();
    // Nothing was released during this hold, so ending it unloads nothing. The release that
    // follows must act at once, as if there had been no hold.
    registry.unloadHeld();
    registry.release("journalingModule");
    EXPECT_EQ(host.journalLines, (Lines{"created", "open", "close", "deleted"}));
}

TEST_F(ModuleRegistryTest, GivesNothingForModulesThatCannotBeLoaded) {
    olva::test::ScratchDirectory directory{"services"};
    directory.write("broken.so", std::string("this is no shared library"));
    // A sound module lies beside the broken one, so that the last check can show that this
    // directory still serves good names after all the failures.
    std::filesystem::copy_file(std::filesystem::path(OLVA_TEST_MODULE_DIR) / "journalingModule.so",
                               directory / "copy.so");
    ModuleRegistry elsewhere{directory.path(), host};
    struct Case {
        std::string name;
        const char* errorMentions;
    };
    // A refusal is about the form of the name, and differs from the message for a file that is not
    // there. With .so added, the name of 253 letters has 256, one above the 255 bytes that common
    // Linux file systems allow.
    const Case cases[] = {
        {"missing", "no module missing.so"},
        {"broken", "cannot load"},
        {"", "refused"},
        {"../journalingModule", "refused"},
        {"sub/copy", "refused"},
        {"..", "refused"},
        // Longer than a file name can be: the file system would fail on it.
        {std::string(253, 'm'), "refused module name"},
        {std::string(100'000, 'm'), "refused module name"},
    };
    for (const auto& c : cases) {
        const std::string shown = c.name.substr(0, 40);
        EXPECT_EQ(elsewhere.acquire(c.name), nullptr) << shown;
        EXPECT_NE(elsewhere.lastError().find(c.errorMentions), std::string::npos) << shown << ": " << elsewhere.lastError();
        EXPECT_LT(elsewhere.lastError().size(), 400u) << "a message, not the name again";
        EXPECT_EQ(elsewhere.useCount(c.name), 0) << shown;
    }
    // No failed name got as far as creating a module.
    EXPECT_TRUE(host.journalLines.empty());
    // A failed name does not spoil the others.
    EXPECT_NE(elsewhere.acquire("copy"), nullptr) << elsewhere.lastError();
    elsewhere.release("copy");
}

TEST_F(ModuleRegistryTest, RefusesASharedLibraryWithoutTheEntry) {
    EXPECT_EQ(registry.acquire("entrylessModule"), nullptr);
    // This library is found, but lacks the function that creates the instance, so the error must
    // name that function.
    EXPECT_NE(registry.lastError().find("olva_create_module"), std::string::npos) << registry.lastError();
    EXPECT_EQ(registry.useCount("entrylessModule"), 0);
}

}  // namespace
