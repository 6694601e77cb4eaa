// Names of the host's constants within their groups, for turning a value back into its name.

#include "host/api/Constants.h"

#include <array>
#include <span>

#include "host/api/Text.h"

namespace host {

namespace {

struct NamedConstant {
    const char* name;
    int value;
};

struct ConstantGroup {
    const char* name;
    // A view of one of the arrays below, which are constexpr at namespace scope and so outlive
    // every lookup.
    std::span<const NamedConstant> constants;
    int actionClass;  // the class whose commands the group holds; 0 for other groups
};

// The count in each array type must equal its number of rows. With a count too high, the rest is
// filled with rows of a null name and value 0, and a lookup of 0 could then return such a row.
constexpr std::array<NamedConstant, 5> actionClasses = {{
    {"MoveAction", MoveAction},
    {"FieldAction", FieldAction},
    {"EditAction", EditAction},
    {"DataAction", DataAction},
    {"SelectAction", SelectAction},
}};

constexpr std::array<NamedConstant, 12> moveCommands = {{
    {"moveLeft", moveLeft},
    {"moveRight", moveRight},
    {"moveUp", moveUp},
    {"moveDown", moveDown},
    {"moveBegin", moveBegin},
    {"moveEnd", moveEnd},
    {"moveBeginLine", moveBeginLine},
    {"moveEndLine", moveEndLine},
    {"moveLeftWord", moveLeftWord},
    {"moveRightWord", moveRightWord},
    {"movePageUp", movePageUp},
    {"movePageDown", movePageDown},
}};

constexpr std::array<NamedConstant, 2> fieldCommands = {{
    {"fieldForward", fieldForward},
    {"fieldBackward", fieldBackward},
}};

constexpr std::array<NamedConstant, 12> editCommands = {{
    {"editEnterMemoView", editEnterMemoView},
    {"editInsertText", editInsertText},
    {"editDeleteLeft", editDeleteLeft},
    {"editDeleteRight", editDeleteRight},
    {"editInsertLine", editInsertLine},
    {"editDeleteLeftWord", editDeleteLeftWord},
    {"editDeleteRightWord", editDeleteRightWord},
    {"editCopySelection", editCopySelection},
    {"editCutSelection", editCutSelection},
    {"editPaste", editPaste},
    {"editUndo", editUndo},
    {"editRedo", editRedo},
}};

constexpr std::array<NamedConstant, 3> dataCommands = {{
    {"dataLockRecord", dataLockRecord},
    {"dataUnlockRecord", dataUnlockRecord},
    {"dataPostRecord", dataPostRecord},
}};

constexpr std::array<NamedConstant, 1> selectCommands = {{
    {"selectAll", selectAll},
}};

// Order matters to actionClassOf, which returns the first command group that holds the value, so
// commands must not share a value across groups. ActionClasses carries 0 because its rows are
// classes, not commands.
constexpr std::array<ConstantGroup, 6> groups = {{
    {"ActionClasses", actionClasses, 0},
    {"ActionMoveCommands", moveCommands, MoveAction},
    {"ActionFieldCommands", fieldCommands, FieldAction},
    {"ActionEditCommands", editCommands, EditAction},
    {"ActionDataCommands", dataCommands, DataAction},
    {"ActionSelectCommands", selectCommands, SelectAction},
}};

// Linear search: when two names of a group share a value, the earlier row wins. The pointer leads
// into a static array, so callers neither copy nor free it.
const NamedConstant* constantWithValue(const ConstantGroup& group, int value) {
    for (const auto& constant : group.constants)
        if (constant.value == value) return &constant;
    return nullptr;
}

}  // namespace

int actionClassOf(int command) {
    // For editPaste the loop passes over ActionClasses for its 0, finds no match among the move
    // and field commands, and returns EditAction from the fourth group.
    for (const auto& group : groups)
        if (group.actionClass != 0 && constantWithValue(group, command)) return group.actionClass;
    return 0;
}

std::optional<std::string> constantValueToName(std::string_view group, int value) {
    // Group names, like every name of the host, are found without regard to letter case.
    for (const auto& candidate : groups) {
        // The first group of that name settles the answer: a value it lacks gives nothing, even
        // when another group holds it.
        if (!equalsNoCase(candidate.name, group)) continue;
        if (const auto* constant = constantWithValue(candidate, value)) return std::string(constant->name);
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace host
