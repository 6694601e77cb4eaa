// Form modules and library modules loaded from files.

#include "host/api/FormProgram.h"
#include "host/api/Library.h"
#include "host/api/UIObject.h"
#include "host/services/ModuleRegistry.h"
#include "tests/host/CallingBackModule.h"
#include "tests/host/RuntimeFixture.h"

namespace host::testing {
namespace {

class JournalObserver : public RecordingObserver {
public:
    void journal(std::string_view line) override { lines.push_back(std::string(line)); }
};

TEST(ModulesTest, FormsOfAModuleShareOneLibraryInstanceOpenedOnceAndClosedAfterTheLast) {
    auto folder = std::filesystem::temp_directory_path() / ("olva_modules_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "user.json")
        << nlohmann::json{{"title", "user"}, {"module", "host_test_module"}, {"objects", nlohmann::json::array()}}.dump();
    Settings settings{folder, std::filesystem::path(OLVA_TEST_BUILD_DIR) / "lib" / "olva", folder};
    VirtualClock clock(0);
    JournalObserver observer;
    {
        Runtime runtime(settings, clock, observer);
        std::string error;
        FormInstance* first = runtime.openForm("user", error);
        ASSERT_NE(first, nullptr) << error;
        FormInstance* second = runtime.openForm("user", error);
        ASSERT_NE(second, nullptr) << error;
        runtime.closeForm(*first);
        observer.lines.push_back("-");
        runtime.closeForm(*second);
    }
    // The last release happens inside the closing form's close method: the library closes
    // when that step ends.
    EXPECT_EQ(observer.lines, (std::vector<std::string>{"library open", "open user", "open user", "close user", "-",
                                                        "close user", "library close"}));
    std::filesystem::remove_all(folder);
}

// A form that opens the test library, and whose #area, when pressed, calls into the library,
// which calls the form's closeTheForm back. That method closes the form (its close method
// closes the library handle, the form's last) and, when asked, opens another form that opens
// the library again.
class ClosingFromInsideTheLibrary : public FormProgram {
public:
    ClosingFromInsideTheLibrary(Host& host, std::function<void()> afterClosing)
        : host_(host), library_(host), afterClosing_(std::move(afterClosing)) {}

    void install(MethodTable& methods) override {
        methods.onEvent("", "open", [this](Event&) { library_.open("host_test_module"); });
        methods.onEvent("", "close", [this](Event&) { library_.close(); });
        methods.onEvent("#area", "mouseDown", [this](Event&) {
            if (auto* module = library_.as<CallingBackModule>()) module->callBack("closeTheForm");
        });
        methods.onCustom("", "closeTheForm", [this](Arguments&) {
            Form form(host_);
            if (form.attach()) form.close();
            if (afterClosing_) afterClosing_();
        });
    }

private:
    Host& host_;
    Library library_;
    std::function<void()> afterClosing_;
};

class ModuleUnloadingTest : public RuntimeFixture {
protected:
    ModuleUnloadingTest() {
        settings_.modulePath = std::filesystem::path(OLVA_TEST_BUILD_DIR) / "lib" / "olva";
        runtime_ = std::make_unique<Runtime>(settings_, clock_, journal_);
    }
    ~ModuleUnloadingTest() override { runtime_.reset(); }  // it reports to journal_ while it ends

    FormInstance* openCloser(const std::string& name, std::function<void()> afterClosing = {}) {
        runtime_->provideProgram("module_" + name, [afterClosing](Host& host) {
            return std::make_unique<ClosingFromInsideTheLibrary>(host, afterClosing);
        });
        writeForm(name, {{"title", name},
                         {"module", "module_" + name},
                         {"page", {{"width", 6000}, {"height", 4000}}},
                         {"objects", {{{"class", "Box"}, {"name", "#area"}, {"rect", {300, 300, 1500, 900}}}}}});
        std::string error;
        FormInstance* form = runtime_->openForm(name, error);
        EXPECT_NE(form, nullptr) << error;
        return form;
    }

    JournalObserver journal_;
};

// The library's call is still running when its last handle is closed: its close step waits
// until the press has been handled, and a form that opens the library again meanwhile gets
// the same instance, still open.
TEST_F(ModuleUnloadingTest, ALibraryReleasedWhileItsCallRunsClosesWhenTheStepEnds) {
    struct Case {
        const char* what;
        bool reopenInTheSameStep;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"the form closes", false,
         {"library open", "open closer", "call closeTheForm", "close closer", "back from closeTheForm 1",
          "library close"}},
        {"the form closes and another opens the library", true,
         {"library open", "open closer", "call closeTheForm", "close closer", "open second",
          "back from closeTheForm 1"}},
    };
    for (const Case& testCase : cases) {
        runtime_ = std::make_unique<Runtime>(settings_, clock_, journal_);
        journal_.lines.clear();
        std::function<void()> afterClosing;
        if (testCase.reopenInTheSameStep) afterClosing = [this] { openCloser("second"); };
        FormInstance* form = openCloser("closer", afterClosing);
        ASSERT_NE(form, nullptr);
        runtime_->pointerMove(*form, centreOf(object(*form, "#area")));
        runtime_->buttonDown(*form, MouseButton::left);
        EXPECT_EQ(journal_.lines, testCase.expected) << testCase.what;
        EXPECT_EQ(runtime_->modules().useCount("host_test_module"), testCase.reopenInTheSameStep ? 1 : 0)
            << testCase.what;
    }
}

}  // namespace
}  // namespace host::testing
