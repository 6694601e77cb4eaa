#pragma once
// Where a host finds its forms and modules and which directory it works in.

#include <filesystem>

namespace host {

struct Settings {
    std::filesystem::path formPath;          // form descriptions (*.json) and their pictures
    std::filesystem::path modulePath;        // library and form modules (*.so)
    std::filesystem::path workingDirectory;  // tables and files the forms use

    // The installed layout around OLVA_HOME (default: the build or install tree):
    // share/olva/forms, lib/olva; OLVA_FORM_PATH and OLVA_MODULE_PATH override either.
    static Settings installed(std::filesystem::path workingDirectory);
    static std::filesystem::path home();  // OLVA_HOME, or the tree the host was built in
};

}  // namespace host
