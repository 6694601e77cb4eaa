#include "forms/samples/common/ConverterValues.h"

namespace forms {

namespace {

// Each converter field and the name its value is stored under, in the order they are handed on.
struct StoredField {
    const char* field;
    const char* valueName;
};
constexpr StoredField converterValues[] = {{"#hexValue", "currentHex"}, {"#decValue", "currentDec"}};

}  // namespace

void sendConverterValues(FormDeclarations& form) {
    for (const auto& [field, valueName] : converterValues) form.lib().setValue(valueName, form.object(field).value());
}

void fetchConverterValues(FormDeclarations& form) {
    for (const auto& [field, valueName] : converterValues) form.object(field).setValue(form.lib().getValue(valueName));
}

}  // namespace forms
