// The host refuses a bad form description with a message that names the file and the fault,
// and opens nothing.

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/PlainPicture.h"
#include "tests/forms/FormsFixture.h"
#include "support/ObjectOfClass.h"

namespace forms::testing {
namespace {

using nlohmann::json;

// One row of the refusal table. Rows are filled by position, and the last three members have
// defaults, so a row that needs its own page must first give an empty module, and one that needs
// files must give module and page too.
struct BadDescription {
    // Also becomes the name of the test case once everything but letters and digits is dropped, so
    // two rows must still differ after that.
    std::string fault;    // what is wrong
    json objects;         // the form's objects
    // Looked for anywhere in the error text, so a fragment is enough; that the error begins with
    // the file's path is checked separately for each row.
    std::string message;  // what the refusal must say
    // Empty means that the description gets no "module" key at all, not a key with an empty name.
    std::string module = "";
    json page = {{"width", 1000}, {"height", 1000}};
    // Files beside the description that it names (pictures).
    std::function<void(const std::filesystem::path& folder)> files = [](const std::filesystem::path&) {};
};

// A failing case names its fault.
void PrintTo(const BadDescription& description, std::ostream* out) { *out << description.fault; }

// A valid box to which a row adds its one fault. Keys in extra replace those already set:
// box("#short", {{"rect", {0, 0, 10}}}) keeps the class and the name but ends up with the rect of
// three numbers.
json box(const std::string& name, json extra = json::object()) {
    json object{{"class", "Box"}, {"name", name}, {"rect", {0, 0, 300, 300}}};
    object.update(extra);
    return object;
}

// The picture is named relative to the description's folder, which is why the tests write their
// picture files beside the JSON file.
json bitmapShowing(const std::string& name, const std::string& picture) {
    return {{"class", "Bitmap"}, {"name", name}, {"rect", {0, 0, 300, 300}}, {"picture", picture}};
}

// Unlike box and line, this returns the whole objects array, holding one Text, so a row can use it
// directly as its objects.
json text(json font) {
    return json::array({{{"class", "Text"}, {"rect", {0, 0, 300, 300}}, {"text", "x"}, {"font", std::move(font)}}});
}

// The names run from #box1 upwards and are all different, so boxes(2001) breaks the limit on the
// count and not the rule against duplicate names.
json boxes(int count) {
    json objects = json::array();
    for (int index = 1; index <= count; ++index) objects.push_back(box("#box" + std::to_string(index)));
    return objects;
}

// Each box inside the one before: the last lies depth objects deep.
json nestedBoxes(int depth) {
    // The nesting is expressed in a flat list by parent names. Outer boxes are added first because
    // a parent must come before its child; in the other order the parent would be refused before
    // the depth mattered.
    json objects = json::array();
    for (int level = 1; level <= depth; ++level) {
        json object = box("#level" + std::to_string(level));
        // Level 1 gets no parent and lies directly on the form, so #level33 of nestedBoxes(33) is
        // the 33rd object deep, one more than the 32 allowed.
        if (level > 1) object["parent"] = "#level" + std::to_string(level - 1);
        objects.push_back(object);
    }
    return objects;
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before a form that names it is opened. Binary mode keeps them unchanged.
void writeBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// Has a start but no end unless extra gives one, so the row about the line's width leaves the end
// out altogether.
json line(json extra) {
    json object{{"class", "Line"}, {"start", {0, 0}}};
    object.update(extra);
    return object;
}

// Each row should hold a single fault, or another refusal may come first and hide the expected
// message. Several numbers are picked to look harmless if cut down: 4294967301 is 2^32 + 5 and
// would become a width of 5 in 32 bits, and 18446744073709551615 would become -1 as a signed
// 64-bit number. The LL and ULL suffixes carry them whole into the JSON. Limits are passed by one
// where possible: "#" and 255 letters make a name of 256 bytes.
const std::vector<BadDescription> badDescriptions{
    {"unknown class", json::array({{{"class", "Widget"}, {"rect", {0, 0, 10, 10}}}}), "unknown class \"Widget\""},
    {"class named in other letter case", json::array({{{"class", "field"}, {"rect", {0, 0, 10, 10}}}}),
     "unknown class \"field\""},
    {"class of the form itself", json::array({{{"class", "Form"}, {"rect", {0, 0, 10, 10}}}}), "unknown class \"Form\""},
    {"class of the page", json::array({{{"class", "Page"}, {"rect", {0, 0, 10, 10}}}}), "unknown class \"Page\""},
    {"object without a class", json::array({{{"rect", {0, 0, 10, 10}}}}), "unknown class \"\""},
    {"duplicate name", json::array({box("#twice"), box("#twice")}), "duplicate name"},
    {"duplicate name in other letter case", json::array({box("#group_01"), box("#GROUP_01")}), "duplicate name"},
    // (An item's picture is a placeholder, which refuses nothing: LoaderPlaceholderTest.)
    {"missing picture",
     json::array({{{"class", "Bitmap"}, {"name", "#photo"}, {"rect", {0, 0, 1245, 240}},
                   {"picture", "pictures/noSuchPicture.png"}}}),
     "missing picture"},
    {"parent that does not exist", json::array({box("#child", {{"parent", "#nowhere"}})}),
     "parent \"#nowhere\" does not exist"},
    {"parent that comes after its child", json::array({box("#child", {{"parent", "#later"}}), box("#later")}),
     "parent \"#later\" does not exist or comes later"},
    {"rect of three numbers", json::array({box("#short", {{"rect", {0, 0, 10}}})}), "malformed rect"},
    {"rect of negative size", json::array({box("#negative", {{"rect", {0, 0, -10, 10}}})}), "malformed rect"},
    {"record outside a table frame", json::array({{{"class", "Record"}, {"rect", {0, 0, 100, 20}}}}),
     "a Record must sit in a TableFrame"},
    {"missing module", json::array({box("#alone")}), "module not found", "no_such_form_module"},

    // Numbers: within 16 bits for positions and sizes, never cut down to fit.
    {"page width beyond 32 bits", json::array(), "page: \"width\" 4294967301 is outside 0 to 32767", "",
     {{"width", 4294967301LL}, {"height", 1000}}},
    {"page height below 0", json::array(), "page: \"height\" -1 is outside 0 to 32767", "",
     {{"width", 1000}, {"height", -1}}},
    {"page of 99999999 twips", json::array(), "\"width\" 99999999 is outside 0 to 32767", "",
     {{"width", 99999999}, {"height", 99999999}}},
    {"rect x beyond 32 bits", json::array({box("#far", {{"rect", {2147483648LL, 0, 10, 10}}})}),
     "malformed rect: x 2147483648 is outside -32768 to 32767"},
    {"rect y below the coordinates", json::array({box("#far", {{"rect", {0, -2147483648LL, 10, 10}}})}),
     "malformed rect: y -2147483648 is outside -32768 to 32767"},
    {"rect wider than a page can be", json::array({box("#wide", {{"rect", {0, 0, 32768, 10}}})}),
     "malformed rect: width 32768 is outside 0 to 32767"},
    {"rect height beyond 64 bits", json::array({box("#high", {{"rect", {0, 0, 10, 18446744073709551615ULL}}})}),
     "malformed rect: height 18446744073709551615 is outside 0 to 32767"},
    {"rect of numbers with fractions", json::array({box("#odd", {{"rect", {0.5, 0, 10, 10}}})}), "malformed rect"},
    {"field label rect of negative width",
     json::array({{{"class", "Field"}, {"rect", {0, 0, 100, 100}}, {"labelRect", {0, 0, -5, 10}}}}),
     "malformed labelRect: width -5 is outside 0 to 32767"},
    {"line end near the 32-bit limit", json::array({line({{"end", {2147483647, 0}}})}),
     "malformed end: x 2147483647 is outside -32768 to 32767"},
    {"line width of 2147483647 pixels", json::array({line({{"width", 2147483647}})}),
     "\"width\" 2147483647 is outside 0 to 100"},
    {"scroll beyond the coordinates",
     json::array({{{"class", "Bitmap"}, {"rect", {0, 0, 100, 100}}, {"scroll", {-2147483648LL, 0}}}}),
     "malformed scroll: x -2147483648 is outside -32768 to 32767"},
    {"font size of 0", text({{"size", 0}}), "\"size\" 0 is no number of points from 1 to 500"},
    {"font size of 1e300", text({{"size", 1e300}}), "\"size\" 1e+300 is no number of points from 1 to 500"},
    {"field value beyond 64 bits",
     json::array({{{"class", "Field"}, {"rect", {0, 0, 100, 100}}, {"value", 18446744073709551615ULL}}}),
     "the value 18446744073709551615 is larger than a whole number can be"},

    // Counts and lengths.
    {"more objects than a form may hold", boxes(2001), "\"objects\" holds 2001 objects, more than the 2000"},
    {"objects nested too deep", nestedBoxes(33), "lies 33 objects deep, more than the 32 a form may nest"},
    {"name of 256 bytes", json::array({box("#" + std::string(255, 'n'))}), "\"name\" is longer than 255 bytes"},
    {"module name longer than a file name", json::array(), "module name refused", std::string(300, 'm')},

    // Pictures: what a form can show, read from regular files only.
    {"picture of 8192 x 8192 pixels in a few bytes", json::array({bitmapShowing("#big", "big.png")}),
     "big.png refused: a picture of 8192 x 8192 pixels, more than a form can show", "",
     {{"width", 1000}, {"height", 1000}},
     [](const std::filesystem::path& folder) { writeBytes(folder / "big.png", olva::test::pngHeaderOfSize(8192, 8192)); }},
    {"pictures that together are more than a form may hold",
     [] {
         // Nine is the smallest count that goes over the total: one picture has 2048 x 2048 =
         // 4194304 pixels, eight come to exactly 33554432, which is the limit, and the ninth
         // brings 37748736. Each bitmap names a file of its own, because a picture shared by
         // several bitmaps counts once.
         json objects = json::array();
         for (int n = 1; n <= 9; ++n) objects.push_back(bitmapShowing("#b" + std::to_string(n), std::to_string(n) + ".png"));
         return objects;
     }(),
     "the pictures of the form come to 37748736 pixels, more than the 33554432 a form may hold", "",
     {{"width", 1000}, {"height", 1000}},
     [](const std::filesystem::path& folder) {
         // The file names must match those the objects above were given, 1.png to 9.png; a name
         // without its file would be refused as a missing picture instead.
         for (int n = 1; n <= 9; ++n)
             writeBytes(folder / (std::to_string(n) + ".png"), olva::test::pngHeaderOfSize(2048, 2048));
     }},
    {"picture that is a FIFO", json::array({bitmapShowing("#pipe", "pipe.png")}),
     "pipe.png refused: is a FIFO, not a regular file", "", {{"width", 1000}, {"height", 1000}},
     [](const std::filesystem::path& folder) { mkfifo((folder / "pipe.png").c_str(), 0600); }},
    {"picture that is a folder", json::array({bitmapShowing("#folder", "pictures")}),
     "pictures refused: is a folder, not a regular file", "", {{"width", 1000}, {"height", 1000}},
     [](const std::filesystem::path& folder) { std::filesystem::create_directory(folder / "pictures"); }},
};

// The parameter comes in through WithParamInterface because FormsFixture is already a test class;
// each row runs as a test of its own with a fresh fixture.
class LoaderRefusalTest : public FormsFixture, public ::testing::WithParamInterface<BadDescription> {};

// Writes the row out as a real file and opens it through the runtime, so that reading, parsing and
// checking are all covered. A refusal means four things together: no form, an error that starts
// with the path, the row's message in it, and no form left open.
TEST_P(LoaderRefusalTest, RefusesWithAMessageNamingTheFileAndTheFault) {
    const auto file = folder_ / "bad" / "bad_form.json";
    std::filesystem::create_directories(file.parent_path());
    // The row's files must be in place before the form is opened, and in the description's own
    // folder, where its picture names are looked up.
    GetParam().files(file.parent_path());
    json description{{"title", "Bad form"}, {"page", GetParam().page}, {"objects", GetParam().objects}};
    // Written only for rows that name a module, so that the others cannot be refused on account of
    // one.
    if (!GetParam().module.empty()) description["module"] = GetParam().module;
    std::ofstream(file) << description.dump(2);

    std::string error;
    EXPECT_EQ(runtime_->openFormFile(file, error), nullptr);
    EXPECT_TRUE(error.starts_with(file.string())) << error;
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    // A null result alone would not show that a form begun before the fault was found has been
    // taken away again.
    EXPECT_TRUE(runtime_->openForms().empty());
}

INSTANTIATE_TEST_SUITE_P(Descriptions, LoaderRefusalTest, ::testing::ValuesIn(badDescriptions),
                         [](const ::testing::TestParamInfo<BadDescription>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs them to be unique. "rect of -5" would become
                             // "rectof5".
                             std::string name;
                             for (char c : info.param.fault)
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

// Descriptions that are not JSON an object can be read from, or no file to read at all.
TEST_F(FormsFixture, RefusesWhatIsNoDescriptionToRead) {
    // These cases make the file itself, since a json value cannot express text that breaks off, a
    // number out of range, or something that is no regular file.
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path& file)> make;
        const char* message;
    };
    // The FIFO has no writer, so simply opening it to read would wait without end; the case passes
    // only if the kind of file is checked first.
    const Case cases[] = {
        {"text cut short", [](const auto& file) { std::ofstream(file) << "{ \"title\": \"Broken\", \"objects\": [ "; },
         "not valid JSON"},
        {"a number no double holds",
         [](const auto& file) { std::ofstream(file) << R"({"title": "Huge", "page": {"width": 1e999}, "objects": []})"; },
         "not valid JSON: [json.exception.out_of_range.406] number overflow parsing '1e999'"},
        {"more bytes than a description may have",
         [](const auto& file) {
             // The run of x alone is 4 * 1024 * 1024 = 4194304 bytes, exactly the limit, and the
             // JSON around it takes the file over. The text is otherwise well formed, so its size
             // is the only fault.
             std::ofstream(file) << R"({"title": "Long", "objects": [], "note": ")" << std::string(4 * 1024 * 1024, 'x')
                                 << "\"}";
         },
         "holds more than 4194304 bytes"},
        {"a FIFO", [](const auto& file) { mkfifo(file.c_str(), 0600); }, "is a FIFO, not a regular file"},
        {"a folder", [](const auto& file) { std::filesystem::create_directory(file); }, "is a folder, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = folder_ / "unreadable.json";
        // All cases use the same path. What the last one left must go first, since neither mkfifo
        // nor create_directory can replace an existing file; on the first pass there is nothing to
        // remove, which is no error.
        std::filesystem::remove_all(file);
        c.make(file);
        std::string error;
        EXPECT_EQ(runtime_->openFormFile(file, error), nullptr);
        EXPECT_TRUE(error.starts_with(file.string())) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_TRUE(runtime_->openForms().empty());
    }
}

// Opening by title reads every description of the form path: one that cannot be read is passed
// over, so that the others still open, and is named when the form asked for is not found.
TEST_F(FormsFixture, OneUnreadableDescriptionKeepsNoOtherFormFromOpening) {
    const auto forms = folder_ / "forms";
    // The broken description is added to a copy, so the form folder that other tests read stays as
    // it is.
    std::filesystem::copy(formPath, forms, std::filesystem::copy_options::recursive);
    std::ofstream(forms / "aa_huge.json") << R"({"title": "Huge", "page": {"width": 1e999}, "objects": []})";
    host::Settings settings;
    settings.formPath = forms;
    settings.modulePath = modulePath;
    settings.workingDirectory = workingDirectory();
    // A runtime of its own is needed because the form path is part of the settings it is built
    // with; it shares the fixture's clock and observer.
    host::Runtime runtime(settings, clock_, observer_);

    std::string error;
    EXPECT_NE(runtime.openForm("Demo #2", error), nullptr) << error;
    // The title stands in the file's text, but the text cannot be parsed, so no title can be
    // matched. The error therefore says both that the form was not found and which file was passed
    // over.
    EXPECT_EQ(runtime.openForm("Huge", error), nullptr);
    EXPECT_NE(error.find("no form \"Huge\""), std::string::npos) << error;
    EXPECT_NE(error.find("passed over " + (forms / "aa_huge.json").string() + ": not valid JSON"), std::string::npos)
        << error;
    // Asked for by its file name without the extension, the description is found, so the error
    // begins with that file and its fault instead of "no form".
    EXPECT_EQ(runtime.openForm("aa_huge", error), nullptr);
    EXPECT_TRUE(error.starts_with((forms / "aa_huge.json").string() + ": not valid JSON")) << error;
}

// A picture shown by many bitmaps is read once and counts once.
TEST_F(FormsFixture, APictureShownByManyBitmapsIsReadOnce) {
    const auto file = folder_ / "many" / "many.json";
    std::filesystem::create_directories(file.parent_path());
    writeBytes(file.parent_path() / "large.png", olva::test::pngHeaderOfSize(2048, 2048));
    json objects = json::array();
    // Counted for each bitmap, 2000 times 4194304 pixels would be far beyond the 33554432 a form
    // may hold, so the form opens only if the shared file counts once. 2000 is also the largest
    // number of objects allowed.
    for (int n = 1; n <= 2000; ++n) objects.push_back(bitmapShowing("#b" + std::to_string(n), "large.png"));
    std::ofstream(file) << json{{"title", "Many"}, {"page", {{"width", 1000}, {"height", 1000}}}, {"objects", objects}}.dump();

    std::string error;
    host::FormInstance* form = runtime_->openFormFile(file, error);
    // Stops the test here on a refusal, because the form is dereferenced below.
    ASSERT_NE(form, nullptr) << error;
    EXPECT_EQ(pictureOf(*form, "#b1"), pictureOf(*form, "#b2000"));
}

// An item shows the looks of its code from the image tables: the picture it names is a
// placeholder, and one that is not there refuses nothing; a plain bitmap's picture is what it
// shows, and a missing one is refused (the table above).
TEST_F(FormsFixture, AnItemsMissingPlaceholderPictureRefusesNothing) {
    const auto file = folder_ / "placeholder" / "placeholder.json";
    std::filesystem::create_directories(file.parent_path());
    // No gone.png is ever written. The two names differ in letter case to show that the prefix
    // marks an item either way; taken for a plain bitmap, the second would be refused for its
    // missing picture.
    const json objects = json::array({bitmapShowing("#ovx502_01", "gone.png"), bitmapShowing("#OVX001", "gone.png")});
    std::ofstream(file) << json{{"title", "Placeholder"}, {"page", {{"width", 1000}, {"height", 1000}}}, {"objects", objects}}.dump();

    std::string error;
    host::FormInstance* form = runtime_->openFormFile(file, error);
    ASSERT_NE(form, nullptr) << error;
    EXPECT_TRUE(pictureOf(*form, "#ovx502_01").isEmpty());
    // Looked up in lower case although the description says #OVX001, so finding the object also
    // depends on names being matched without regard to case.
    EXPECT_TRUE(pictureOf(*form, "#ovx001").isEmpty()) << "the prefix in any letter case";
}

}  // namespace
}  // namespace forms::testing
