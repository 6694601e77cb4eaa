// olva check FORM|FILE.json: everything in a form description that breaks the rules of items,
// groups and labels, that the loader would refuse, a module that cannot be found, and every
// look its items would not find in the image table, each at FILE:LINE:COLUMN of its object,
// with the object's name and what to do. Exit status 0 when the form is clean, 1 otherwise.

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Commands.h"
#include "app/SessionOptions.h"
#include "app/check/ImageRules.h"
#include "app/check/ItemRules.h"
#include "app/check/SourcePositions.h"
#include "app/check/TabNames.h"
#include "host/api/Text.h"
#include "host/runtime/modules/DescriptionLimits.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/modules/FormLoader.h"
#include "host/runtime/modules/Settings.h"
#include "host/services/RegularFiles.h"
#include "host/services/WorkingFiles.h"
#include "library/items/Lifecycle.h"

namespace app {

namespace {

constexpr std::string_view commandName = "olva check";
constexpr int clean = 0;
constexpr int notClean = 1;

struct CheckOptions {
    std::string form;
    std::string imageTable;
    std::string directory;
    bool json = false;
    std::vector<std::filesystem::path> formFolders;
};

struct CheckResult {
    std::filesystem::path description;
    std::filesystem::path imageTable;
    std::string text;  // the description as written
    nlohmann::json written;
    check::SourcePositions positions;
    std::vector<check::Breach> breaches;
};

// The size test comes first because substr throws when size() - 5 wraps round below zero; it also
// keeps a bare ".json" from counting by its ending, while "a.json", with six characters, does. A
// name with that ending counts even if no such file exists, so a mistyped path is reported by the
// loader and not as an unknown form. The error_code overload makes a failed lookup answer false,
// not throw.
bool namesAFile(const std::string& form) {
    std::error_code failure;
    return (form.size() > 5 && host::equalsNoCase(std::string_view(form).substr(form.size() - 5), ".json")) ||
           std::filesystem::is_regular_file(form, failure);
}

// Gives back the path as typed when the argument names a file; otherwise looks the form up along
// the installed form path, extended by the --forms folders. Empty means the reason is already on
// stderr, so the caller prints nothing more.
std::optional<std::filesystem::path> descriptionOf(const CheckOptions& options) {
    if (namesAFile(options.form)) return std::filesystem::path(options.form);
    const auto settings = host::Settings::installed(std::filesystem::current_path(), options.formFolders);
    auto found = host::findFormDescription(settings.formPath, options.form);
    if (!found)
        std::cerr << commandName << ": no form \"" << options.form << "\" in " << settings.formPath.text() << "\n";
    return found;
}

// The table the items paint from: the one given, or the working directory's, or that of the
// demonstration data, which olva play and olva shot work on unless told otherwise.
std::filesystem::path imageTableOf(const CheckOptions& options) {
    // The order decides: an explicit --icons file wins, then --dir, then the demonstration table.
    // The path is not tested here; checkForm finds out when it lists the table.
    if (!options.imageTable.empty()) return options.imageTable;
    const std::string fileName = std::string(host::imageTableName) + ".db";
    if (!options.directory.empty()) return std::filesystem::path(options.directory) / fileName;
    return host::Settings::home() / "share" / "olva" / "demo" / fileName;
}

void append(std::vector<check::Breach>& to, std::vector<check::Breach> more) {
    to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

// A name as it can be printed: a NUL shown as \0, and no more than a line of it.
std::string printable(const std::string& name) {
    constexpr std::size_t shown = 60;
    std::string text;
    for (char c : name.substr(0, shown)) text += c == '\0' ? std::string("\\0") : std::string(1, c);
    return name.size() > shown ? text + "..." : text;
}

// The module the description names: a plain file name, found where the host looks for modules
// (the description's own folder first, as a project's build puts both in one folder).
std::optional<check::Breach> checkModule(const CheckResult& result, const CheckOptions& options) {
    auto module = result.written.find("module");
    if (module == result.written.end() || !module->is_string()) return std::nullopt;
    const std::string name = module->get<std::string>();
    std::optional<std::size_t> at;
    if (auto place = result.positions.topLevel.find("module"); place != result.positions.topLevel.end())
        at = place->second;
    if (name.empty()) return std::nullopt;
    if (!host::isPlainFileName(name) || !host::isPlainFileName(name + ".so"))
        return check::Breach{"module", "module-name",
                             "the module name \"" + printable(name) + "\" is not a plain file name",
                             "name the module by its file name without \".so\", with no folder, \"..\" or NUL in it "
                             "(the form's CMake target: olva_add_form(NAME ...) builds NAME.so)",
                             -1, at};
    std::vector<std::filesystem::path> folders = options.formFolders;
    folders.insert(folders.begin(), std::filesystem::absolute(result.description).parent_path());
    const auto settings = host::Settings::installed(std::filesystem::current_path(), folders);
    if (settings.modulePath.find(name + ".so")) return std::nullopt;
    return check::Breach{"module", "module-missing",
                         "the module " + name + ".so is not in " + settings.modulePath.text(),
                         "build the form (cmake --build) and give its folder with --forms, or name the module the "
                         "form's CMake target builds",
                         -1, at};
}

// The folders of forms a session of this form searches (--forms, the description's own folder
// when it is named as a file), and the image table each holds, in that order.
std::vector<std::filesystem::path> formImageTables(const std::filesystem::path& description,
                                                   const CheckOptions& options) {
    std::vector<std::filesystem::path> folders = options.formFolders;
    folders.push_back(std::filesystem::absolute(description).parent_path());
    std::vector<std::filesystem::path> tables;
    const std::string fileName = std::string(host::imageTableName) + ".db";
    for (const std::filesystem::path& folder : folders) {
        const std::filesystem::path table = std::filesystem::absolute(folder) / fileName;
        std::error_code failure;
        if (std::filesystem::is_regular_file(table, failure) &&
            std::find(tables.begin(), tables.end(), table) == tables.end())
            tables.push_back(table);
    }
    return tables;
}

CheckResult checkForm(const std::filesystem::path& description, const std::filesystem::path& imageTable,
                      const CheckOptions& options) {
    CheckResult result{description, imageTable, {}, nlohmann::json(), {}, {}};
    olva::Settings settings;
    olva::setLibrarySettings(settings);

    std::string fault;
    if (auto text = host::readRegularFile(description, host::descriptionLimits::largestFileBytes, fault)) {
        result.text = std::move(*text);
        result.written = nlohmann::json::parse(result.text, nullptr, false);
        result.positions = check::positionsOf(result.text);
    }
    // Tabs of one name stop the loader; said in the words of the tabs, they are the whole answer.
    if (!result.written.is_discarded()) {
        result.breaches = check::checkTabNames(result.written, settings);
        if (!result.breaches.empty()) return result;
    }
    host::DescriptionRefusal refusal;
    std::unique_ptr<host::FormInstance> form = host::loadForm(description, refusal);
    if (form == nullptr) {
        result.breaches.push_back({"", "description", refusal.reason,
                                   "mend the description as the message says (olva help description)",
                                   refusal.objectIndex, refusal.byteOffset});
        return result;
    }
    if (auto module = checkModule(result, options)) result.breaches.push_back(std::move(*module));
    append(result.breaches, check::checkItemRules(*form, settings));

    const auto items = check::itemsOf(*form, settings);
    if (items.empty()) return result;
    // The tables in the order the host searches them: those of the folders of forms, then the
    // working directory's.
    std::vector<check::ImageTableRows> tables;
    for (const std::filesystem::path& formTable : formImageTables(description, options)) {
        std::error_code failure;
        if (std::filesystem::equivalent(formTable, imageTable, failure)) continue;  // named with --icons or --dir
        std::string tableError;
        const auto rows = host::listImageTable(formTable, tableError);
        if (!rows) {
            result.breaches.push_back({formTable.string(), "image-table", tableError,
                                       "build the form's looks again (cmake --build), or take the broken table away"});
            return result;
        }
        tables.push_back({formTable, *rows});
    }
    std::string tableError;
    const auto rows = host::listImageTable(imageTable, tableError);
    if (!rows) {
        result.breaches.push_back({imageTable.string(), "image-table", tableError,
                                   "name the image table the form paints from with --icons or --dir, or make one "
                                   "(olva icons build)"});
        return result;
    }
    tables.push_back({imageTable, *rows});
    append(result.breaches, check::checkImageCodes(items, settings, tables));
    return result;
}

// Where a finding stands: its object's "{", or the byte it names, or the start.
check::LineColumn placeOf(const CheckResult& result, const check::Breach& breach) {
    std::size_t offset = 0;
    if (breach.objectIndex >= 0 && static_cast<std::size_t>(breach.objectIndex) < result.positions.objects.size())
        offset = result.positions.objects[breach.objectIndex];
    else if (breach.offset)
        offset = *breach.offset;
    return check::lineColumnOf(result.text, offset);
}

// The object as the designer wrote it: its name, else its id, else what the host calls it.
std::string objectOf(const CheckResult& result, const check::Breach& breach) {
    if (breach.objectIndex >= 0 && result.written.is_object()) {
        auto objects = result.written.find("objects");
        if (objects != result.written.end() && objects->is_array() &&
            static_cast<std::size_t>(breach.objectIndex) < objects->size()) {
            const nlohmann::json& entry = (*objects)[breach.objectIndex];
            for (const char* key : {"name", "id"})
                if (auto given = entry.find(key); entry.is_object() && given != entry.end() && given->is_string())
                    return printable(given->get<std::string>());
        }
    }
    return breach.object;
}

void printText(const CheckResult& result) {
    const std::string file = result.description.string();
    for (const auto& breach : result.breaches) {
        const check::LineColumn place = placeOf(result, breach);
        const std::string object = objectOf(result, breach);
        std::cout << file << ":" << place.line << ":" << place.column << ": " << (object.empty() ? "" : object + ": ")
                  << breach.problem << "\n";
        std::cout << "    " << breach.remedy << "\n";
    }
    if (result.breaches.empty())
        std::cout << file << ": clean\n";
    else
        std::cout << result.breaches.size() << (result.breaches.size() == 1 ? " finding" : " findings") << "\n";
}

void printJson(const CheckResult& result) {
    nlohmann::json breaches = nlohmann::json::array();
    for (const auto& breach : result.breaches) {
        const check::LineColumn place = placeOf(result, breach);
        breaches.push_back({{"file", result.description.string()},
                            {"line", place.line},
                            {"column", place.column},
                            {"object", objectOf(result, breach)},
                            {"rule", breach.rule},
                            {"problem", breach.problem},
                            {"remedy", breach.remedy}});
    }
    nlohmann::json report{{"description", result.description.string()},
                          {"imageTable", result.imageTable.string()},
                          {"clean", result.breaches.empty()},
                          {"breaches", breaches}};
    std::cout << report.dump(2) << "\n";
}

int runCheck(const CheckOptions& options) {
    const auto description = descriptionOf(options);
    if (!description) return notClean;
    const CheckResult result = checkForm(*description, imageTableOf(options), options);
    if (options.json)
        printJson(result);
    else
        printText(result);
    return result.breaches.empty() ? clean : notClean;
}

}  // namespace

void addCheckCommand(CLI::App& olva) {
    // Parsing fills these fields after this function has returned, so they live on the heap and
    // the callback's copy of the pointer keeps them alive.
    auto options = std::make_shared<CheckOptions>();
    auto* command = olva.add_subcommand("check", "check a form against the rules of items, groups, labels and pictures");
    command->add_option("FORM", options->form, "the form by title or file name, or a description FILE.json")->required();
    auto* icons = command->add_option("--icons", options->imageTable,
                                      "the image table the form paints from (default: the demonstration data's)");
    command->add_option("--dir", options->directory, "the working directory whose ovxIcons.db the form paints from")
        ->excludes(icons);
    command->add_flag("--json", options->json, "print the findings as JSON, for tools");
    addFormsOption(*command, options->formFolders);
    // Leaves the process from inside the parse, carrying the status out; code after the parse does
    // not run for this command.
    command->callback([options] { std::exit(runCheck(*options)); });
}

}  // namespace app
