#pragma once
// Where a host finds its forms and modules and which directory it works in.

#include <filesystem>
#include <memory>
#include <vector>

#include "host/services/Durability.h"
#include "host/services/SearchPath.h"

namespace host {

class TableStore;

struct Settings {
    SearchPath formPath;                     // form descriptions (*.json) and their pictures
    SearchPath modulePath;                   // library and form modules (*.so)
    std::filesystem::path workingDirectory;  // tables and files the forms use
    // Where the forms' tables live; the ".db" files of workingDirectory when none.
    std::shared_ptr<TableStore> tableStore{};
    // How far the tables of workingDirectory and the kept edits are written before a write
    // counts as done: on the disk unless the directory does not outlive the session.
    Durability durability = Durability::onDisk;

    // The installed layout around home(): share/olva/forms, lib/olva; OLVA_FORM_PATH and
    // OLVA_MODULE_PATH (folders separated by ":") replace either. Folders of forms of one's own,
    // each holding descriptions beside their modules, are searched first for both: formFolders
    // (the --forms options) in order, then the folders of OLVA_FORMS_PATH.
    static Settings installed(std::filesystem::path workingDirectory,
                              const std::vector<std::filesystem::path>& formFolders = {});
    // OLVA_HOME, or the tree that holds the host library (its lib/ folder's parent): the build
    // tree or wherever the installation was put.
    static std::filesystem::path home();
};

}  // namespace host
