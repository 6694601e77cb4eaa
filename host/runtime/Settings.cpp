/*
 * Builds a host's settings from environment variables with fallbacks; the home directory is worked
 * out first because the default form and module paths lie beneath it.
 */
#include "host/runtime/Settings.h"

#include <cstdlib>

namespace host {

namespace {
std::filesystem::path fromEnvironment(const char* variable, std::filesystem::path fallback) {
    const char* value = std::getenv(variable);
    // A variable set to an empty string counts as unset and takes the fallback.
    return value != nullptr && *value != '\0' ? std::filesystem::path(value) : fallback;
}
}  // namespace

std::filesystem::path Settings::home() { return fromEnvironment("OLVA_HOME", OLVA_DEFAULT_HOME); }

Settings Settings::installed(std::filesystem::path workingDirectory) {
    std::filesystem::path base = home();
    Settings settings;
    settings.formPath = fromEnvironment("OLVA_FORM_PATH", base / "share" / "olva" / "forms");
    settings.modulePath = fromEnvironment("OLVA_MODULE_PATH", base / "lib" / "olva");
    settings.workingDirectory = std::move(workingDirectory);
    return settings;
}

}  // namespace host
