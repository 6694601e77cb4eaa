// A form module built again while the host runs: unloaded once no form runs its code, or loaded
// again as a new build beside the old, the next form that names it runs the new file; refused
// while a form could still be running the old. The module's file can be overwritten, truncated
// or replaced in place while its code runs: what runs is a private copy.

#include <fstream>

#include "host/RuntimeFixture.h"
#include "support/FormEditions.h"

namespace host::testing {
namespace {

class FormModuleReload : public RuntimeFixture {
protected:
    FormModuleReload() {
        writeForm("edited", {{"title", "Edited"}, {"module", "edition"}, {"page", {{"width", 600}, {"height", 600}}},
                             {"objects", nlohmann::json::array()}});
    }

    // The edition whose open ran last, by the status line it left.
    std::string openEdited() {
        observer_.lines.clear();
        std::string error;
        FormInstance* form = runtime_->openForm("Edited", error);
        EXPECT_NE(form, nullptr) << error;
        return observer_.lines.empty() ? "" : observer_.lines.front();
    }

    void closeEdited() { runtime_->closeForm(*runtime_->findForm("Edited")); }

    std::filesystem::path moduleFile() const { return folder_ / "modules" / "edition.so"; }
};

TEST_F(FormModuleReload, AModuleUnloadedOnceItsFormClosedRunsItsNewFileAtTheNextOpening) {
    olva::test::putEdition("first", moduleFile());
    EXPECT_EQ(openEdited(), "status first edition");
    EXPECT_EQ(runtime_->formModuleFile("edition"), moduleFile());
    EXPECT_FALSE(runtime_->unloadFormModule("edition")) << "its form is open";

    olva::test::putEdition("second", moduleFile());
    closeEdited();
    EXPECT_EQ(openEdited(), "status first edition") << "still loaded: the old code runs";

    closeEdited();
    EXPECT_TRUE(runtime_->unloadFormModule("edition"));
    EXPECT_EQ(runtime_->formModuleFile("edition"), std::nullopt);
    EXPECT_EQ(openEdited(), "status second edition");
}

TEST_F(FormModuleReload, OnlyALoadedModuleIsUnloaded) {
    EXPECT_FALSE(runtime_->unloadFormModule("edition"));
    olva::test::putEdition("first", moduleFile());
    openEdited();
    closeEdited();
    EXPECT_TRUE(runtime_->unloadFormModule("EDITION")) << "module names in any letter case";
    EXPECT_FALSE(runtime_->unloadFormModule("edition"));
}

// Every real module carries unique symbols, so the dynamic loader never unloads it and a
// second dlopen of the same file name gives back the old image: a module built again must
// still run its new code, whether it was unloaded first or loaded again beside the old build.
TEST_F(FormModuleReload, AModuleWithUniqueSymbolsBuiltAgainRunsItsNewCode) {
    const struct {
        const char* how;
        bool unloadFirst;
    } cases[] = {{"unloaded, then opened", true}, {"loaded again", false}};
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.how);
        olva::test::putEdition("first_pinned", moduleFile());
        std::string error;
        ASSERT_TRUE(runtime_->reloadFormModule("edition", error)) << error;
        EXPECT_EQ(openEdited(), "status first edition");
        const std::string firstBuild = runtime_->findForm("Edited")->moduleBuild();
        closeEdited();

        olva::test::putEdition("second_pinned", moduleFile());
        if (sample.unloadFirst) EXPECT_TRUE(runtime_->unloadFormModule("edition"));
        else ASSERT_TRUE(runtime_->reloadFormModule("edition", error)) << error;
        EXPECT_EQ(openEdited(), "status second edition");
        EXPECT_NE(runtime_->findForm("Edited")->moduleBuild(), firstBuild);
        EXPECT_EQ(runtime_->formModuleBuild("edition"), runtime_->findForm("Edited")->moduleBuild());
        closeEdited();
    }
}

TEST_F(FormModuleReload, AFormKeepsItsBuildWhileTheModuleIsLoadedAgain) {
    olva::test::putEdition("first_pinned", moduleFile());
    EXPECT_EQ(openEdited(), "status first edition");
    FormInstance* first = runtime_->findForm("Edited");
    const std::string firstBuild = first->moduleBuild();
    olva::test::putEdition("second_pinned", moduleFile());
    std::string error;
    ASSERT_TRUE(runtime_->reloadFormModule("edition", error)) << error;
    EXPECT_EQ(first->moduleBuild(), firstBuild) << "the open form runs what it ran";
    EXPECT_NE(runtime_->formModuleBuild("edition"), firstBuild);
    // Its code is still there: closing runs the program's own steps.
    closeEdited();
    EXPECT_EQ(openEdited(), "status second edition");
}

// A module file written over in place (cp, an install step) while its code runs must not
// reach the mapped code: a form made from it opens again and runs as before.
TEST_F(FormModuleReload, AModuleOverwrittenInPlaceWhileItRunsLeavesItsCodeAlone) {
    const std::string builtSecond = [] {
        std::ifstream input(olva::test::editionFile("second_pinned"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(input), {});
    }();
    const struct {
        const char* how;
        std::string content;
    } cases[] = {
        {"truncated", ""},
        {"half written", builtSecond.substr(0, builtSecond.size() / 2)},
        {"the next build written over it", builtSecond},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.how);
        olva::test::putEdition("first_pinned", moduleFile());
        std::string error;
        ASSERT_TRUE(runtime_->reloadFormModule("edition", error)) << error;
        EXPECT_EQ(openEdited(), "status first edition");
        {
            std::ofstream overwrite(moduleFile(), std::ios::binary | std::ios::trunc);  // the same file, in place
            overwrite << sample.content;
        }
        closeEdited();
        EXPECT_EQ(openEdited(), "status first edition") << "the build loaded runs on";
        closeEdited();
    }
    // What cannot be loaded leaves the build in use and says why.
    std::ofstream(moduleFile(), std::ios::binary | std::ios::trunc) << builtSecond.substr(0, 64);
    std::string error;
    EXPECT_FALSE(runtime_->reloadFormModule("edition", error));
    EXPECT_NE(error.find("module cannot be loaded: " + moduleFile().string()), std::string::npos) << error;
    EXPECT_EQ(openEdited(), "status first edition");
}

}  // namespace
}  // namespace host::testing
