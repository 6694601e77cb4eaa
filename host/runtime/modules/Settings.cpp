#include "host/runtime/modules/Settings.h"

#include <dlfcn.h>

#include <cstdlib>
#include <string_view>

namespace host {

namespace {

const char* environment(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

SearchPath fromEnvironment(const char* variable, std::filesystem::path fallback) {
    const char* value = environment(variable);
    return value != nullptr ? SearchPath::fromList(value) : SearchPath(std::move(fallback));
}

// The tree around the host library this code was loaded from: lib/libolva_host.so lies in
// lib/ of the build tree and of every installation, so the installation can be moved.
std::filesystem::path treeOfHostLibrary() {
    Dl_info library{};
    if (dladdr(reinterpret_cast<const void*>(&treeOfHostLibrary), &library) == 0 || library.dli_fname == nullptr)
        return OLVA_DEFAULT_HOME;
    std::error_code failure;
    const auto file = std::filesystem::canonical(library.dli_fname, failure);
    if (failure) return OLVA_DEFAULT_HOME;
    return file.parent_path().parent_path();
}

}  // namespace

std::filesystem::path Settings::home() {
    if (const char* value = environment("OLVA_HOME")) return value;
    static const std::filesystem::path tree = treeOfHostLibrary();
    return tree;
}

Settings Settings::installed(std::filesystem::path workingDirectory,
                             const std::vector<std::filesystem::path>& formFolders) {
    // Made absolute now: the folders were named relative to where the command was given.
    SearchPath own;
    auto addOwn = [&own](const SearchPath& folders) {
        for (const auto& folder : folders.folders()) own.append(std::filesystem::absolute(folder));
    };
    addOwn(SearchPath(formFolders));
    if (const char* folders = environment("OLVA_FORMS_PATH")) addOwn(SearchPath::fromList(folders));

    const std::filesystem::path base = home();
    Settings settings;
    settings.formPath = own;
    settings.formPath.append(fromEnvironment("OLVA_FORM_PATH", base / "share" / "olva" / "forms"));
    settings.modulePath = own;
    settings.modulePath.append(fromEnvironment("OLVA_MODULE_PATH", base / "lib" / "olva"));
    settings.workingDirectory = std::move(workingDirectory);
    return settings;
}

}  // namespace host
