/*
 * Checks the lookup from a constant's value back to its name, and from a command to its action
 * class. The first test asks for names group by group, the last asks for classes alone. The middle
 * test joins the two: it takes a command's class, names that class, builds the name of a command
 * group from it and looks the command up there. The group names, the constant names and the class
 * values must therefore stay in step.
 */
#include <gtest/gtest.h>

#include "host/api/Constants.h"

namespace {

// A value is looked up only in the group given. An unknown group, an empty group name and a value
// the group does not hold all give no name, not an error.
TEST(ConstantNames, TurnValuesBackIntoNamesWithinTheirGroup) {
    struct Case {
        std::string_view group;
        int value;
        std::optional<std::string> name;
    };
    // The name comes back in the spelling of the constant even when the group is asked for in
    // lower case.
    const Case cases[] = {
        {"ActionClasses", host::MoveAction, "MoveAction"},
        {"ActionClasses", host::FieldAction, "FieldAction"},
        {"ActionClasses", host::EditAction, "EditAction"},
        {"ActionClasses", host::DataAction, "DataAction"},
        {"ActionClasses", host::SelectAction, "SelectAction"},
        {"ActionClasses", 0, std::nullopt},
        {"ActionMoveCommands", host::moveLeft, "moveLeft"},
        {"ActionMoveCommands", host::moveEndLine, "moveEndLine"},
        {"ActionFieldCommands", host::fieldForward, "fieldForward"},
        {"ActionFieldCommands", host::fieldBackward, "fieldBackward"},
        {"ActionEditCommands", host::editEnterMemoView, "editEnterMemoView"},
        {"ActionEditCommands", host::editInsertLine, "editInsertLine"},
        {"ActionDataCommands", host::dataPostRecord, "dataPostRecord"},
        {"ActionSelectCommands", host::selectAll, "selectAll"},
        {"actionfieldcommands", host::fieldForward, "fieldForward"},  // group names in any case
        {"ActionFieldCommands", host::moveLeft, std::nullopt},        // a value of another group
        {"ActionMoveCommands", host::fieldForward, std::nullopt},
        {"ActionNoSuchCommands", host::fieldForward, std::nullopt},
        {"", 1, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(host::constantValueToName(c.group, c.value), c.name) << c.group << " " << c.value;
}

// For moveLeft the class is MoveAction, the word is "Move" and the group is "ActionMoveCommands",
// which must hold a name for moveLeft. A new command whose group is not named after its class
// would break this.
TEST(ConstantNames, EveryCommandNamesItsClassGroup) {
    // The way an action's name is made: the class constant's name up to "Action" picks the
    // group of commands that names the action.
    const int commands[] = {host::moveLeft,        host::moveRight,      host::moveUp,          host::moveDown,
                            host::moveBegin,       host::moveEnd,        host::moveBeginLine,   host::moveEndLine,
                            host::fieldForward,    host::fieldBackward,  host::editEnterMemoView, host::editInsertText,
                            host::editDeleteLeft,  host::editDeleteRight, host::editInsertLine, host::dataLockRecord,
                            host::dataUnlockRecord, host::dataPostRecord, host::selectAll};
    for (int command : commands) {
        const auto className = host::constantValueToName("ActionClasses", host::actionClassOf(command));
        // An assertion, because the next line reads the optional; a command without a class name
        // ends the test here.
        ASSERT_TRUE(className) << command;
        const std::string classWord = className->substr(0, className->find("Action"));
        // Asks only that there is a name; the first test compares the names themselves.
        EXPECT_TRUE(host::constantValueToName("Action" + classWord + "Commands", command)) << command;
    }
}

// Zero means no class, so callers can tell an unknown command from a known one. A number near the
// known commands is not enough: 199 gives 0, and so does a negative number.
TEST(ActionClassOf, GivesTheClassOfKnownCommandsOnly) {
    EXPECT_EQ(host::actionClassOf(host::moveDown), host::MoveAction);
    EXPECT_EQ(host::actionClassOf(host::fieldBackward), host::FieldAction);
    EXPECT_EQ(host::actionClassOf(host::editDeleteLeft), host::EditAction);
    EXPECT_EQ(host::actionClassOf(host::dataLockRecord), host::DataAction);
    EXPECT_EQ(host::actionClassOf(host::selectAll), host::SelectAction);
    EXPECT_EQ(host::actionClassOf(0), 0);
    EXPECT_EQ(host::actionClassOf(199), 0);  // in the move range but no move command
    EXPECT_EQ(host::actionClassOf(-101), 0);
}

}  // namespace
