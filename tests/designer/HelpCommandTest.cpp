// olva help: each topic prints the reference installed with olva, and the references name what
// they must: every operation a form can call and every field of the operate record, every
// property the loader reads from a description.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "designer/OlvaCommand.h"
#include "support/ScratchDirectory.h"

namespace olva::test {
namespace {

namespace fs = std::filesystem;


// The macro names a folder directly below the root of the sources, so one step up lets the paths
// be given from the root, such as docs/module-api.md.
fs::path sourceFile(const std::string& relative) { return fs::path(OLVA_TEST_SOURCE_DIR).parent_path() / relative; }

// The words of the pattern's first group, everywhere it matches in text.
std::set<std::string> namesIn(const std::string& text, const std::string& pattern) {
    std::set<std::string> names;
    // Held in a variable because sregex_iterator keeps a pointer to the expression, which
    // therefore has to outlive the loop.
    const std::regex expression(pattern);
    for (auto match = std::sregex_iterator(text.begin(), text.end(), expression); match != std::sregex_iterator(); ++match)
        names.insert((*match)[1].str());
    // A set, so a name that matches several times is looked up once.
    return names;
}

class HelpCommand : public ::testing::Test {
protected:
    ScratchDirectory folder_{"help"};
};

TEST_F(HelpCommand, EachTopicPrintsItsReferenceAndAnUnknownOneNamesTheTopics) {
    const struct {
        const char* topic;
        const char* file;
    } cases[] = {{"module", "docs/module-api.md"}, {"description", "docs/form-description.md"}, {"play", "docs/play-language.md"}};
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.topic);
        const CommandRun run = runOlva(std::string("help ") + sample.topic, folder_.path());
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        // The whole output is compared with the reference in the source tree, so an outdated
        // installed copy fails as well.
        EXPECT_EQ(run.out, readWhole(sourceFile(sample.file)));
    }
    const CommandRun list = runOlva("help", folder_.path());
    EXPECT_EQ(list.exitCode, 0);
    // The blanks on both sides find the topic as an entry of the list, not as a word in a
    // sentence.
    for (const auto& sample : cases) EXPECT_NE(list.out.find(std::string("  ") + sample.topic + "  "), std::string::npos);

    const CommandRun unknown = runOlva("help modules", folder_.path());
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_EQ(unknown.errors, "olva help: no topic \"modules\"; the topics are: module description play\n");
}

TEST(References, TheModuleApiNamesEveryOperationAndRecordField) {
    const std::string header = readWhole(sourceFile("library/OvxLib.h"));
    const std::string reference = readWhole(sourceFile("docs/module-api.md"));
    // Captures the word before the bracket, after a return type written without blanks. A virtual
    // destructor does not match, as its tilde stands where a return type must begin.
    const std::set<std::string> operations = namesIn(header, R"(virtual [\w:<>]+[&*]? (\w+)\()");
    const std::set<std::string> fields = namesIn(header, R"(std::optional<[^>]*>\s+(ovx\w+);)");
    // If the pattern stopped matching the header, the loops below would have nothing to look up
    // and would pass; this count prevents that.
    ASSERT_GT(operations.size(), 10u) << "the header's operations are read";
    // An exact count: a field added to the record fails here until the number is raised.
    ASSERT_EQ(fields.size(), 7u);
    for (const std::string& name : operations) EXPECT_NE(reference.find("`" + name + "("), std::string::npos) << name;
    for (const std::string& name : fields) EXPECT_NE(reference.find("`" + name + "`"), std::string::npos) << name;
}

TEST(References, TheDescriptionFormatNamesEveryPropertyTheLoaderReads) {
    const std::string loader = readWhole(sourceFile("host/runtime/modules/FormLoader.cpp"));
    const std::string reference = readWhole(sourceFile("docs/form-description.md"));
    // Finds a property only where its name is written as a literal right after the bracket of a
    // call on reader.
    const std::set<std::string> properties = namesIn(loader, R"(reader\.\w+\("(\w+)\")");
    ASSERT_GT(properties.size(), 20u) << "the loader's properties are read";
    for (const std::string& name : properties) EXPECT_NE(reference.find("`" + name + "`"), std::string::npos) << name;
}

}  // namespace
}  // namespace olva::test
