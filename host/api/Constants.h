#pragma once
// The host's named constants: key codes, action classes and commands, error codes, colours.
// Constants are grouped ("ActionClasses", "ActionFieldCommands", ...) so that a value can be
// turned back into its name within its group.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// Virtual key codes (vCharCode).
inline constexpr int VK_Tab = 9;
inline constexpr int VK_Return = 13;
inline constexpr int VK_Escape = 27;
inline constexpr int VK_Space = 32;
inline constexpr int VK_Left = 37;
inline constexpr int VK_Up = 38;
inline constexpr int VK_Right = 39;
inline constexpr int VK_Down = 40;
inline constexpr int VK_Delete = 46;
inline constexpr int VK_Back = 8;
inline constexpr int VK_Home = 36;
inline constexpr int VK_End = 35;
inline constexpr int VK_PageUp = 33;
inline constexpr int VK_PageDown = 34;
inline constexpr int VK_F1 = 112;
inline constexpr int VK_F12 = 123;  // F2 to F11 lie between
// The letter keys have the codes of their capital letters ('A' to 'Z'), the digit keys those
// of their digits.

// Action classes (group "ActionClasses"); a class constant is the class word followed by "Action".
inline constexpr int MoveAction = 1;
inline constexpr int FieldAction = 2;
inline constexpr int EditAction = 3;
inline constexpr int DataAction = 4;
inline constexpr int SelectAction = 5;

// Commands of the move class (group "ActionMoveCommands").
inline constexpr int moveLeft = 101;
inline constexpr int moveRight = 102;
inline constexpr int moveUp = 103;
inline constexpr int moveDown = 104;
inline constexpr int moveBegin = 105;
inline constexpr int moveEnd = 106;
inline constexpr int moveBeginLine = 107;
inline constexpr int moveEndLine = 108;
inline constexpr int moveLeftWord = 109;
inline constexpr int moveRightWord = 110;
inline constexpr int movePageUp = 111;
inline constexpr int movePageDown = 112;
// Commands of the field class (group "ActionFieldCommands").
inline constexpr int fieldForward = 201;
inline constexpr int fieldBackward = 202;
// Commands of the edit class (group "ActionEditCommands").
inline constexpr int editEnterMemoView = 301;
inline constexpr int editInsertText = 302;
inline constexpr int editDeleteLeft = 303;
inline constexpr int editDeleteRight = 304;
inline constexpr int editInsertLine = 305;
inline constexpr int editDeleteLeftWord = 306;
inline constexpr int editDeleteRightWord = 307;
inline constexpr int editCopySelection = 308;
inline constexpr int editCutSelection = 309;
inline constexpr int editPaste = 310;
inline constexpr int editUndo = 311;
inline constexpr int editRedo = 312;
// Commands of the data class (group "ActionDataCommands").
inline constexpr int dataLockRecord = 401;
inline constexpr int dataUnlockRecord = 402;
inline constexpr int dataPostRecord = 403;
// Commands of the select class (group "ActionSelectCommands").
inline constexpr int selectAll = 501;

// The action class a command belongs to; 0 for an unknown command.
int actionClassOf(int command);

// Error codes set on events.
inline constexpr int noError = 0;
inline constexpr int cannotArrive = 1;

// The name of the constant with value in group; nothing when the group has no such constant.
std::optional<std::string> constantValueToName(std::string_view group, int value);

// Colours as 0xRRGGBB.
using Color = std::uint32_t;
inline constexpr Color Black = 0x000000;
inline constexpr Color Red = 0xFF0000;
inline constexpr Color White = 0xFFFFFF;
inline constexpr Color Gray = 0xC0C0C0;
inline constexpr Color DarkBlue = 0x000080;

}  // namespace host
