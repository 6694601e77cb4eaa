// The four ways a script names an object.

#include <gtest/gtest.h>

#include "host/play/ObjectReference.h"

namespace host::play {
namespace {

// Checks how readObjectReference sorts a written reference into one of four kinds: a name or path,
// the label of an object, a text in quotes, or a point. The result is either an error text or a
// reference, and the reference is itself a variant, so readOrFail unwraps the outer layer and each
// test picks the kind it expects with std::get.
ObjectReference readOrFail(std::string_view written) {
    auto reference = readObjectReference(written);
    if (auto* error = std::get_if<std::string>(&reference)) {
        ADD_FAILURE() << written << ": " << *error;
        // ADD_FAILURE does not stop the test, so something must be returned; the failure is
        // already recorded.
        return NamedObject{};
    }
    return std::get<ObjectReference>(reference);
}

TEST(ObjectReferenceTest, NameOrPath) {
    EXPECT_EQ(std::get<NamedObject>(readOrFail("#ovx502_03")).path, "#ovx502_03");
    EXPECT_EQ(std::get<NamedObject>(readOrFail("#Page2.#btnBox_01.#ovx001")).path, "#Page2.#btnBox_01.#ovx001");
}

TEST(ObjectReferenceTest, LabelOfAnObject) {
    EXPECT_EQ(std::get<FirstChildOf>(readOrFail("#ovx502_03:label")).path, "#ovx502_03");
}

TEST(ObjectReferenceTest, TextInQuotesKeepsItsBlanks) {
    EXPECT_EQ(std::get<ObjectWithText>(readOrFail("\"dec to hex\"")).text, "dec to hex");
    EXPECT_EQ(std::get<ObjectWithText>(readOrFail("\" Uses\"")).text, " Uses");
    // Empty quotes are a valid reference to an empty text, unlike the single quote mark refused
    // below.
    EXPECT_EQ(std::get<ObjectWithText>(readOrFail("\"\"")).text, "");
}

TEST(ObjectReferenceTest, PointOnThePage) {
    EXPECT_EQ(std::get<ObjectAtPoint>(readOrFail("@1200,450")).point, Point(1200, 450));
    EXPECT_EQ(std::get<ObjectAtPoint>(readOrFail("@-15,0")).point, Point(-15, 0));
}

TEST(ObjectReferenceTest, RefusesWhatNamesNoObject) {
    // In turn: nothing at all, a quote left open, a lone quote mark, one coordinate, a coordinate
    // that is no number, three coordinates, two missing ones, and a label suffix with no object
    // before it.
    for (std::string_view written : {"", "\"open", "\"", "@12", "@x,3", "@1,2,3", "@,", ":label"}) {
        EXPECT_TRUE(std::holds_alternative<std::string>(readObjectReference(written))) << written;
    }
}

}  // namespace
}  // namespace host::play
