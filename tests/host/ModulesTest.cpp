// Form modules and library modules loaded from files.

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
    EXPECT_EQ(observer.lines, (std::vector<std::string>{"library open", "open user", "open user", "close user", "-",
                                                        "library close", "close user"}));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace host::testing
