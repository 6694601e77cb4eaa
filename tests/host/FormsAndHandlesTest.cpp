// Opening and closing forms, default names, attaching handles, and the loader's refusals.

#include <fstream>

#include "host/runtime/objects/ObjectAccess.h"
#include "tests/host/RuntimeFixture.h"

namespace host::testing {
namespace {

using nlohmann::json;

// Opens forms from JSON descriptions and checks object naming, the order of open and close
// methods, lookup by name or path, handles that outlive their form, and what the loader refuses.
// The form and handle tests share one small object tree, so their expected names and counts depend
// on its exact shape and order. The loader tests write their own faulty descriptions and check
// that opening returns null, fills the error text and leaves no form open.
json treeForm() {
    // The first box has an id and no name: the id serves as a parent key, while the object itself
    // gets a default name. A parent has to stand before its children in the array.
    return json::array({
        {{"class", "Box"}, {"id", "frame"}, {"rect", {0, 0, 3000, 2000}}},
        {{"class", "Box"}, {"name", "#ovxTabs_02"}, {"parent", "frame"}, {"rect", {100, 100, 2000, 1000}}},
        {{"class", "Bitmap"}, {"name", "#ovx502_01"}, {"parent", "#ovxTabs_02"}, {"rect", {0, 0, 1000, 300}}},
        {{"class", "Text"}, {"parent", "#ovx502_01"}, {"rect", {10, 10, 900, 200}}, {"text", "tab one"}},
        {{"class", "Bitmap"}, {"name", "#ovx502_02"}, {"parent", "#ovxTabs_02"}, {"rect", {0, 400, 1000, 300}}},
        {{"class", "Line"}, {"start", {0, 0}}, {"end", {100, 100}}},
    });
}

class FormsTest : public RuntimeFixture {};

// The number in a default name is the object's place in the whole form, and named objects use up
// places too. The page is 2 and the frame 3; #ovxTabs_02 and #ovx502_01 take 4 and 5, so the text
// becomes #Text6, and the second bitmap takes 7, so the line becomes #Line8. Adding an object to
// the tree shifts the names after it.
TEST_F(FormsTest, UnnamedObjectsAreNamedByClassAndPlaceInContainmentOrder) {
    FormInstance* form = openForm("f", treeForm());
    std::vector<std::string> names;
    for (Object* each : form->objectsInContainmentOrder()) names.push_back(each->fullName());
    EXPECT_EQ(names, (std::vector<std::string>{
                         "#Page2", "#Page2.#Box3", "#Page2.#Box3.#ovxTabs_02", "#Page2.#Box3.#ovxTabs_02.#ovx502_01",
                         "#Page2.#Box3.#ovxTabs_02.#ovx502_01.#Text6", "#Page2.#Box3.#ovxTabs_02.#ovx502_02",
                         "#Page2.#Line8"}));
}

TEST_F(FormsTest, FormsGetWindowHandlesFrom9100AndOpenAndCloseMethodsRunInOrder) {
    std::vector<std::string> log;
    // Installed on the first form alone, so opening the second adds nothing to the log.
    auto install = [&](MethodTable& methods) {
        methods.onEvent("", "open", logging(log, "form"));
        methods.onEvent("#ovx502_02", "open", logging(log, "item"));
        methods.onEvent("", "close", logging(log, "form"));
        methods.onEvent("#ovx502_02", "close", logging(log, "item"));
    };
    FormInstance* first = openForm("first", treeForm(), install);
    FormInstance* second = openForm("second", treeForm());
    EXPECT_EQ(first->windowHandle(), 9100);
    EXPECT_EQ(second->windowHandle(), 9101);
    runtime_->closeForm(*first);
    // The form sees every object's open as the pre-filter, then the object's own method runs.
    std::vector<std::string> expected;
    // The form's own event comes first, then one pre-filter call for each object in containment
    // order. The six are the page, the frame, the tabs box, the first bitmap, its text and the
    // second bitmap, whose own method then runs before the line's turn. Closing goes through the
    // objects in the same order as opening, not in reverse.
    for (const char* event : {"open", "close"}) {
        expected.push_back(std::string("form.") + event);
        for (int index = 0; index < 6; ++index) expected.push_back(std::string("form.") + event + " pre");
        expected.push_back(std::string("item.") + event);
        expected.push_back(std::string("form.") + event + " pre");  // the line
    }
    EXPECT_EQ(log, expected);
    EXPECT_EQ(runtime_->openForms(), (std::vector<FormInstance*>{second}));
    // 9100 is free again at this point, yet the next form gets 9102.
    EXPECT_EQ(openForm("third", treeForm())->windowHandle(), 9102) << "handles are not reused at once";
}

TEST_F(FormsTest, FormsAreFoundByFileNameOrTitleInAnyCase) {
    // The title differs from the file name, so the loop shows that either one finds the form.
    writeForm("plain", {{"title", "Demo #9"}, {"objects", json::array()}});
    std::string error;
    for (const char* name : {"plain", "PLAIN", "demo #9"}) {
        FormInstance* form = runtime_->openForm(name, error);
        ASSERT_NE(form, nullptr) << name << ": " << error;
        EXPECT_EQ(form->title(), "Demo #9");
        runtime_->closeForm(*form);
    }
    EXPECT_EQ(runtime_->openForm("absent", error), nullptr);
    EXPECT_NE(error.find("absent"), std::string::npos);
}

class HandlesTest : public RuntimeFixture {};

// A path may start at any container but can't skip a level: "#ovxtabs_02.#ovx502_01" is found,
// while "#box3.#ovx502_01" is not, because #ovxTabs_02 lies between the two. An empty name
// attaches to nothing.
TEST_F(HandlesTest, AttachFindsNamesAndPathsWithoutRegardToCaseOnTheRunningForm) {
    std::vector<std::string> found;
    FormInstance* form = openForm("f", treeForm(), [&](MethodTable& methods) {
        // The handles are made from the runtime alone, without naming a form, so the search runs
        // inside a method, where the form being executed is the one searched.
        methods.onCustom("", "look", [&](Arguments&) {
            for (const char* written : {"#ovx502_01", "#OVX502_01", "#Page2.#Box3.#ovxTabs_02.#ovx502_01",
                                        "#ovxtabs_02.#ovx502_01", "#box3.#ovx502_01", "#nothing", ""}) {
                UIObject handle(*runtime_);
                found.push_back(handle.attach(written) ? handle.fullName() : "-");
            }
        });
    });
    // The call is made on the page, but the method is installed on the form and is reached from
    // there.
    ObjectAccess::handle(*runtime_, &form->page()).call("look");
    EXPECT_EQ(found, (std::vector<std::string>{
                         "#Page2.#Box3.#ovxTabs_02.#ovx502_01", "#Page2.#Box3.#ovxTabs_02.#ovx502_01",
                         "#Page2.#Box3.#ovxTabs_02.#ovx502_01", "#Page2.#Box3.#ovxTabs_02.#ovx502_01", "-", "-", "-"}));
}

// Neighbours are siblings under the same container: next skips the bitmap's own child #Text6, and
// prev is empty because the bitmap comes first in its box. containerName gives the full path, the
// others a bare name, and windowHandle is that of the form.
TEST_F(HandlesTest, NeighboursAndContainersByName) {
    FormInstance* form = openForm("f", treeForm());
    UIObject item = ObjectAccess::handle(*runtime_, &object(*form, "#ovx502_01"));
    EXPECT_EQ(item.containerName(), "#Page2.#Box3.#ovxTabs_02");
    EXPECT_EQ(item.first(), "#Text6");
    EXPECT_EQ(item.next(), "#ovx502_02");
    EXPECT_EQ(item.prev(), "");
    EXPECT_EQ(item.className(), "Bitmap");
    EXPECT_EQ(item.windowHandle(), 9100);
}

// Handles taken before the close notice that their object is gone. Queries then answer with an
// empty text, false or 0, setters do nothing, and closing the form a second time through its
// handle is harmless.
TEST_F(HandlesTest, AHandleWhoseFormHasClosedFailsQuietly) {
    FormInstance* form = openForm("f", treeForm());
    UIObject item = ObjectAccess::handle(*runtime_, &object(*form, "#ovx502_01"));
    Form formHandle = ObjectAccess::formHandle(*runtime_, &form->root());
    // Shows that the handle was attached to begin with, so the failures below come from closing
    // the form.
    ASSERT_TRUE(item.isAttached());
    runtime_->closeForm(*form);
    EXPECT_FALSE(item.isAttached());
    EXPECT_EQ(item.name(), "");
    EXPECT_FALSE(item.moveTo());
    EXPECT_FALSE(item.call("anything"));
    item.setText("ignored");
    item.setTimer(10);
    EXPECT_EQ(item.windowHandle(), 0);
    EXPECT_FALSE(formHandle.isAttached());
    EXPECT_EQ(formHandle.getTitle(), "");
    formHandle.close();
}

class LoaderTest : public RuntimeFixture {};

TEST_F(LoaderTest, BadDescriptionsAreRefusedNamingTheFileAndTheFault) {
    struct Case {
        const char* what;
        std::string description;
        const char* fault;
    };
    const json box = {{"class", "Box"}, {"rect", {0, 0, 10, 10}}};
    // The object is taken by value, so box stays unchanged for the other cases and calls can be
    // nested to set two keys.
    auto with = [](json object, const char* key, json value) {
        object[key] = std::move(value);
        return object;
    };
    auto formOf = [](json objects) {
        return json{{"title", "bad"}, {"objects", std::move(objects)}}.dump();
    };
    // Names clash regardless of letter case, so "#a" and "#A" are duplicates. A written name can
    // also clash with a default one: in "name taken by a default" the unnamed box is third in the
    // form and becomes #Box3, the name the second box asks for.
    const Case cases[] = {
        {"not JSON", "{ \"title\": ", "not valid JSON"},
        {"no title", json{{"objects", json::array()}}.dump(), "missing title"},
        {"no objects", json{{"title", "bad"}}.dump(), "missing \"objects\""},
        {"unknown class", formOf({with(box, "class", "Circle")}), "unknown class \"Circle\""},
        {"duplicate name", formOf({with(box, "name", "#a"), with(box, "name", "#A")}), "duplicate name or id \"#A\""},
        {"duplicate id", formOf({with(box, "id", "x"), with(box, "id", "x")}), "duplicate name or id \"x\""},
        {"name taken by a default", formOf({box, with(box, "name", "#Box3")}), "duplicate name \"#Box3\""},
        {"missing parent", formOf({with(box, "parent", "nowhere")}), "parent \"nowhere\" does not exist or comes later"},
        {"parent later", formOf({with(box, "parent", "#later"), with(box, "name", "#later")}), "comes later"},
        {"rect of three", formOf({with(box, "rect", {0, 0, 10})}), "malformed rect"},
        {"negative rect", formOf({with(box, "rect", {0, 0, -1, 10})}), "malformed rect"},
        {"rect of texts", formOf({with(box, "rect", {"0", 0, 1, 10})}), "malformed rect"},
        {"no rect", formOf({json{{"class", "Box"}}}), "missing rect"},
        {"missing picture", formOf({with(with(box, "class", "Bitmap"), "picture", "none.png")}), "missing picture"},
        {"bad colour", formOf({with(box, "fill", "red")}), "malformed colour"},
        {"record outside a frame", formOf({with(box, "class", "Record")}), "a Record must sit in a TableFrame"},
        {"dotted name", formOf({with(box, "name", "#a.b")}), "may not hold a dot"},
        {"missing module", json{{"title", "bad"}, {"module", "noSuchModule"}, {"objects", json::array()}}.dump(),
         "module not found"},
    };
    for (const Case& testCase : cases) {
        std::filesystem::path file = folder_ / "forms" / "bad.json";
        // The stream is a temporary that closes at the end of this statement, so the description
        // is fully written before the file is opened below. Each case overwrites the same file.
        std::ofstream(file) << testCase.description;
        std::string error;
        EXPECT_EQ(runtime_->openFormFile(file, error), nullptr) << testCase.what;
        EXPECT_NE(error.find(file.string()), std::string::npos) << testCase.what << ": " << error;
        EXPECT_NE(error.find(testCase.fault), std::string::npos) << testCase.what << ": " << error;
        // A refusal midway through loading must not leave a partly built form in the list.
        EXPECT_TRUE(runtime_->openForms().empty()) << testCase.what;
    }
}

// The description itself is valid; the fault appears when the program installs its methods and
// names an object the empty form doesn't have. The form is then refused as a whole, with the
// unknown name in the error.
TEST_F(LoaderTest, AProgramInstallingOnAnObjectTheFormLacksIsRefused) {
    // The program is registered under the name the description gives as its module, and this has
    // to happen before the form is opened.
    runtime_->provideProgram("wrong", [](Host&) {
        return std::make_unique<ProgramOfFunction>([](MethodTable& methods) {
            methods.onEvent("#typo", "mouseDown", [](Event&) {});
        });
    });
    writeForm("wrong", {{"title", "wrong"}, {"module", "wrong"}, {"objects", json::array()}});
    std::string error;
    EXPECT_EQ(runtime_->openForm("wrong", error), nullptr);
    EXPECT_NE(error.find("#typo"), std::string::npos) << error;
    EXPECT_TRUE(runtime_->openForms().empty());
}

}  // namespace
}  // namespace host::testing
