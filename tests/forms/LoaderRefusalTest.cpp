// The host refuses a bad form description with a message that names the file and the fault,
// and opens nothing.

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/forms/FormsFixture.h"

namespace forms::testing {
namespace {

using nlohmann::json;

struct BadDescription {
    std::string fault;    // what is wrong
    json objects;         // the form's objects
    std::string message;  // what the refusal must say
    std::string module = "";
};

json box(const std::string& name, json extra = json::object()) {
    json object{{"class", "Box"}, {"name", name}, {"rect", {0, 0, 300, 300}}};
    object.update(extra);
    return object;
}

const std::vector<BadDescription> badDescriptions{
    {"unknown class", json::array({{{"class", "Widget"}, {"rect", {0, 0, 10, 10}}}}), "unknown class \"Widget\""},
    {"duplicate name", json::array({box("#twice"), box("#twice")}), "duplicate name"},
    {"duplicate name in other letter case", json::array({box("#group_01"), box("#GROUP_01")}), "duplicate name"},
    {"missing picture",
     json::array({{{"class", "Bitmap"}, {"name", "#ovx502_01"}, {"rect", {0, 0, 1245, 240}},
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
};

class LoaderRefusalTest : public FormsFixture, public ::testing::WithParamInterface<BadDescription> {};

TEST_P(LoaderRefusalTest, RefusesWithAMessageNamingTheFileAndTheFault) {
    const auto file = folder_ / "bad" / "bad_form.json";
    std::filesystem::create_directories(file.parent_path());
    json description{{"title", "Bad form"}, {"page", {{"width", 1000}, {"height", 1000}}}, {"objects", GetParam().objects}};
    if (!GetParam().module.empty()) description["module"] = GetParam().module;
    std::ofstream(file) << description.dump(2);

    std::string error;
    EXPECT_EQ(runtime_->openFormFile(file, error), nullptr);
    EXPECT_TRUE(error.starts_with(file.string())) << error;
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    EXPECT_TRUE(runtime_->openForms().empty());
}

INSTANTIATE_TEST_SUITE_P(Descriptions, LoaderRefusalTest, ::testing::ValuesIn(badDescriptions),
                         [](const ::testing::TestParamInfo<BadDescription>& info) {
                             std::string name;
                             for (char c : info.param.fault)
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

TEST_F(FormsFixture, RefusesAFileThatIsNoJson) {
    const auto file = folder_ / "broken.json";
    std::ofstream(file) << "{ \"title\": \"Broken\", \"objects\": [ ";
    std::string error;
    EXPECT_EQ(runtime_->openFormFile(file, error), nullptr);
    EXPECT_TRUE(error.starts_with(file.string())) << error;
    EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
}

}  // namespace
}  // namespace forms::testing
