// The value store seen from two forms that share the library instance.

#include <gtest/gtest.h>

#include <functional>

#include "utilities/UtilityFixtures.h"
#include "utilities/UtilityForm.h"

namespace {

class SharedValues : public utilities_test::UtilityForm {
protected:
    // Goes through a method of the form itself, so the call reaches the library as it would from
    // that form's own code.
    void store(host::FormInstance& onForm, std::string name, host::Value value) {
        call(onForm, "", "storeValue", {std::move(name), std::move(value)});
    }
    host::Value read(host::FormInstance& onForm, std::string name) {
        // The form's method writes its answer through the reference. The starting text counts as
        // assigned, so a method that wrote nothing couldn't pass for a blank value.
        host::Value value("not read");
        call(onForm, "", "readValue", {std::move(name), std::ref(value)});
        return value;
    }
};

TEST_F(SharedValues, OneFormReadsWhatTheOtherStoredInAnyLetterCase) {
    store(*form, "currentHex", host::Value("FF"));
    store(*form, "currentDec", host::Value(255));
    EXPECT_EQ(read(*otherForm, "CURRENTHEX"), host::Value("FF"));
    EXPECT_EQ(read(*otherForm, "currentdec"), host::Value(255));
}

// Both spellings name one entry, so the second form replaces the first form's value instead of
// adding its own.
TEST_F(SharedValues, TheLatestValueWinsWhicheverFormStoredIt) {
    store(*form, "currentHex", host::Value("FF"));
    store(*otherForm, "CurrentHex", host::Value("10"));
    EXPECT_EQ(read(*form, "currentHex"), host::Value("10"));
}

TEST_F(SharedValues, ANameNeverStoredReadsBlankOnEveryForm) {
    store(*form, "currentHex", host::Value("FF"));
    EXPECT_FALSE(read(*form, "currentDec").isAssigned());
    EXPECT_FALSE(read(*otherForm, "currentDec").isAssigned());
}

TEST_F(SharedValues, ValuesOutliveTheFormThatStoredThem) {
    store(*form, "currentHex", host::Value("FF"));
    runtime->closeForm(*form);
    // The form is closed, so the fixture must no longer point to it. The value is then read
    // through the other form, which still holds the shared library instance.
    form = nullptr;
    EXPECT_EQ(read(*otherForm, "currentHex"), host::Value("FF"));
}

}  // namespace
