#pragma once
// The classes of the objects of a form's tree, and the texts a description names them with.
// The text is read once, where a description is loaded; everywhere else a class is this
// enumeration, compared as a number.

#include <cstdint>
#include <optional>
#include <string_view>

namespace host {

enum class ObjectClass : std::uint8_t { form, page, box, bitmap, text, field, tableFrame, record, line, button };

// The text of the class as a description and a message write it: "Field", "TableFrame".
std::string_view classText(ObjectClass objectClass);

// The class a description's text names (exactly, case and all); none for a text that names no
// class.
std::optional<ObjectClass> classNamed(std::string_view text);

// Whether a description may list an object of the class: the form and its page are made by
// the host, never described.
constexpr bool isDescribable(ObjectClass objectClass) {
    return objectClass != ObjectClass::form && objectClass != ObjectClass::page;
}

}  // namespace host
