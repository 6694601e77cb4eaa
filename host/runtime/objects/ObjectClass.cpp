/*
 * Maps classes to their texts and back through one constant table: by index from class to text, by
 * a search from text to class. The views returned are of string literals and so stay valid for the
 * whole run.
 */
#include "host/runtime/objects/ObjectClass.h"

#include <array>
#include <utility>

namespace host {

namespace {

// The one table of classes and their texts, in the order of the enumeration.
constexpr std::array<std::pair<ObjectClass, std::string_view>, 10> classTexts{{
    {ObjectClass::form, "Form"},
    {ObjectClass::page, "Page"},
    {ObjectClass::box, "Box"},
    {ObjectClass::bitmap, "Bitmap"},
    {ObjectClass::text, "Text"},
    {ObjectClass::field, "Field"},
    {ObjectClass::tableFrame, "TableFrame"},
    {ObjectClass::record, "Record"},
    {ObjectClass::line, "Line"},
    {ObjectClass::button, "Button"},
}};

constexpr bool tableFollowsEnumeration() {
    for (std::size_t index = 0; index < classTexts.size(); ++index)
        if (static_cast<std::size_t>(classTexts[index].first) != index) return false;
    return true;
}
// classText uses the enumeration's number as an index, so an entry out of place stops the build
// here instead of giving a wrong text: field is number 5 and has to stand sixth.
static_assert(tableFollowsEnumeration(), "classTexts lists the classes in the order of ObjectClass");

}  // namespace

std::string_view classText(ObjectClass objectClass) { return classTexts[static_cast<std::size_t>(objectClass)].second; }

std::optional<ObjectClass> classNamed(std::string_view text) {
    for (const auto& [objectClass, named] : classTexts)
        if (named == text) return objectClass;
    return std::nullopt;
}

}  // namespace host
