// A form module built again while the host runs: unloaded once no form runs its code, the next
// form that names it runs the new file; refused while a form could still be running the old.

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

}  // namespace
}  // namespace host::testing
