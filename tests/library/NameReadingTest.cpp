// Reading item names: code, mode, latching and sequence number from the text alone.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "library/items/ItemNames.h"
#include "library/items/Lifecycle.h"
#include "support/FormlessHost.h"
#include "support/StateTables.h"

namespace olva {
namespace {

struct NameCase {
    std::string name;
    std::optional<std::int16_t> code;  // nothing: the name does not read as an item
    std::int16_t mode;
    bool latches;
    std::int16_t sequenceNumber;
};

class NameReading : public ::testing::Test {
protected:
    NameReading() : lib(host) { setLibrarySettings(lib.settings); }
    test::FormlessHost host;
    Instance lib;
};

TEST_F(NameReading, EveryNameCase) {
    const NameCase cases[] = {
        {"#ovx502_01", 502, 3, true, 1},
        {"#ovx500", 500, 3, false, 0},  // mode 3 begins at 500, latching above it
        {"#ovx501", 501, 3, true, 1},
        {"#ovx001", 1, 1, false, 1},
        {"#ovx004", 4, 1, false, 4},
        {"#ovx399", 399, 1, false, 99},
        {"#ovx400", 400, 2, false, 0},
        {"#ovx499_02", 499, 2, false, 2},
        {"#ovx899_01", 899, 3, true, 1},
        {"#ovx900_01", 900, 4, true, 1},
        {"#ovx999", 999, 4, true, 99},
        {"#ovx502_1", 502, 3, true, 0},        // a one-digit suffix gives no sequence number
        {"side#ovx905_02", 905, 4, true, 2},   // text before the prefix is free
        {"ovx123", 123, 1, false, 23},         // the prefix at the very start
        {"#ovx50", std::nullopt, 0, false, 50},  // only two characters after the prefix
        {"#ovx5", std::nullopt, 0, false, 0},  // "x5" reads as no number
        {"ovx", std::nullopt, 0, false, 0},
        {"#ovxTabs_01", std::nullopt, 0, false, 1},  // a group named with the prefix
        {"#ovx-12_01", std::nullopt, 0, false, 1},   // a sign makes no code
        {"#ovx 12_01", std::nullopt, 0, false, 1},   // nor a blank
        {"#ovx12a_01", std::nullopt, 0, false, 1},
        {"#ovxovx502", std::nullopt, 0, false, 2},   // only the first prefix counts
        {"#btn502_01ovx", std::nullopt, 0, false, 0},
        {"#OVX502_01", 502, 3, true, 1},            // the prefix in any letter case, as names are found
        {"#oVx004", 4, 1, false, 4},
        {"#btn502_01", std::nullopt, 0, false, 1},
        {"", std::nullopt, 0, false, 0},
        {"x", std::nullopt, 0, false, 0},
    };
    for (const NameCase& expected : cases) {
        SCOPED_TRACE("name \"" + expected.name + "\"");
        EXPECT_EQ(readItemCode(lib, expected.name), expected.code);
        EXPECT_EQ(test::modeOfName(lib, expected.name), expected.mode);
        EXPECT_EQ(isLatchable(lib, expected.name), expected.latches);
        EXPECT_EQ(getOvxId(expected.name), expected.sequenceNumber);
    }
}

TEST_F(NameReading, SequenceNumbersOfGroupPaths) {
    const std::pair<std::string, std::int16_t> cases[] = {
        {"#Page2.#ovxTabs_01", 1},
        {"#Page2.#Box45.#ovxTabs_02", 2},
        {"#Page2.#edgeTabs_02", 2},
        {"#Page2.#btnBox_01", 1},
        {"#Page2.#Box3", 0},  // the last two characters are "x3"
        {"#Page2.#Box12", 12},
    };
    for (const auto& [path, number] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(getOvxId(path), number);
    }
}

TEST_F(NameReading, ModesFollowTheThresholds) {
    const std::pair<std::int16_t, std::int16_t> cases[] = {
        {0, 1}, {399, 1}, {400, 2}, {499, 2}, {500, 3}, {899, 3}, {900, 4}, {999, 4},
    };
    for (const auto& [code, mode] : cases) {
        SCOPED_TRACE("code " + std::to_string(code));
        EXPECT_EQ(modeOfCode(lib, code), mode);
    }
}

TEST_F(NameReading, KeysJoinTheFormKeyAndThePath) {
    EXPECT_EQ(formKeyText(9100), "9100");
    EXPECT_EQ(groupKey(9100, "#Page2.#Box45.#ovxTabs_02"), "9100.#Page2.#Box45.#ovxTabs_02");
    EXPECT_EQ(objectKey(9101, "#Page2.#btnBox_01.#ovx001"), "9101.#Page2.#btnBox_01.#ovx001");
}

}  // namespace
}  // namespace olva
