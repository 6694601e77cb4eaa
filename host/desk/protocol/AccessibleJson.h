#pragma once
// The accessible objects of a window's form as the page reads them, whole or as the change
// from the description the page holds:
//
//   {"window":9100,"focus":"...","objects":[{"id":"...","role":"tab","name":"...","x":..,
//    "y":..,"width":..,"height":..,"selected":true},...]}
//   {"window":9100,"patch":true,"size":12,"focus":"...","objects":[{"at":3,"id":"...",...},...]}
//
// An object leaves out its flags that are false and its texts that are empty; a textbox always
// has its "cursor" and "marker", a text its "current":[BEGIN,END] only when it marks a part, and
// the focused textbox its "caret" (place and font) only when asked for. A patch gives the
// number of objects the description now has and each object that is new or changed, whole, at
// its index: the page that cuts its list to size and puts each at its place holds exactly the
// description it would have been sent whole. A textbox that stays itself, its value the same or
// changed in one place, gives in place of its "value" the splice that makes it from the one before:
// "edit":[FROM,REMOVED,"INSERTED"], FROM and REMOVED in UTF-16 units as the page counts them.
//
// Written into a text kept by the caller, so that a steady stream of descriptions makes its
// room once.

#include <cstdint>
#include <string>
#include <vector>

#include "host/desk/protocol/AccessibleTree.h"

namespace host::desk {

void writeAccessibleTree(std::uint16_t window, const AccessibleTree& tree, std::string& json);

// False, leaving json empty, when after is before.
bool writeAccessiblePatch(std::uint16_t window, const AccessibleTree& before, const AccessibleTree& after,
                          std::string& json);
// The same where after is before but for the entries rewritten flags (by index, as many as
// after has, before as many): only those are compared, and the flags of those found the same
// are cleared, so that rewritten then flags the entries that differ.
bool writeAccessiblePatch(std::uint16_t window, const AccessibleTree& before, const AccessibleTree& after,
                          std::vector<char>& rewritten, std::string& json);

// A patch that changes nothing but says the focus again: the page moved its focus where the
// host's did not go.
void writeFocusRepeat(std::uint16_t window, const AccessibleTree& tree, std::string& json);

}  // namespace host::desk
