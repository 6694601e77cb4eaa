// olva check FORM|FILE.json: everything in a form description that breaks the rules of items,
// groups and labels, and every look its items would not find in the image table, each with the
// object's name and what to do. Exit status 0 when the form is clean, 1 otherwise.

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
#include "app/check/TabNames.h"
#include "host/api/Text.h"
#include "host/runtime/DescriptionLimits.h"
#include "host/runtime/FormInstance.h"
#include "host/runtime/FormLoader.h"
#include "host/runtime/Settings.h"
#include "host/services/RegularFiles.h"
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
    std::vector<check::Breach> breaches;
};

bool namesAFile(const std::string& form) {
    std::error_code failure;
    return (form.size() > 5 && host::equalsNoCase(std::string_view(form).substr(form.size() - 5), ".json")) ||
           std::filesystem::is_regular_file(form, failure);
}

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
    if (!options.imageTable.empty()) return options.imageTable;
    const std::string fileName = std::string(host::imageTableName) + ".db";
    if (!options.directory.empty()) return std::filesystem::path(options.directory) / fileName;
    return host::Settings::home() / "share" / "olva" / "demo" / fileName;
}

// The description as written, when it is a regular file within the size a description may
// have; the loader says what is wrong with any other.
std::optional<nlohmann::json> readDescription(const std::filesystem::path& file) {
    std::string fault;
    const auto text = host::readRegularFile(file, host::descriptionLimits::largestFileBytes, fault);
    if (!text) return std::nullopt;
    return nlohmann::json::parse(*text, nullptr, false);
}

void append(std::vector<check::Breach>& to, std::vector<check::Breach> more) {
    to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

CheckResult checkForm(const std::filesystem::path& description, const std::filesystem::path& imageTable) {
    CheckResult result{description, imageTable, {}};
    olva::Settings settings;
    olva::setLibrarySettings(settings);

    // Tabs of one name stop the loader; said in the words of the tabs, they are the whole answer.
    if (auto written = readDescription(description); written && !written->is_discarded()) {
        result.breaches = check::checkTabNames(*written, settings);
        if (!result.breaches.empty()) return result;
    }
    std::string error;
    std::unique_ptr<host::FormInstance> form = host::loadForm(description, error);
    if (form == nullptr) {
        result.breaches.push_back({description.string(), "description", error,
                                   "mend the description as the message says (docs/form-description.md)"});
        return result;
    }
    append(result.breaches, check::checkItemRules(*form, settings));

    const auto items = check::itemsOf(*form, settings);
    if (items.empty()) return result;
    std::string tableError;
    const auto rows = host::listImageTable(imageTable, tableError);
    if (!rows) {
        result.breaches.push_back({imageTable.string(), "image-table", tableError,
                                   "name the image table the form paints from with --icons or --dir, or make one "
                                   "(olva icons build)"});
        return result;
    }
    append(result.breaches, check::checkImageCodes(items, settings, *rows, imageTable));
    return result;
}

void printText(const CheckResult& result) {
    const std::string file = result.description.string();
    for (const auto& breach : result.breaches) {
        std::cout << file << ": " << breach.object << ": " << breach.problem << "\n";
        std::cout << "    " << breach.remedy << "\n";
    }
    if (result.breaches.empty())
        std::cout << file << ": clean\n";
    else
        std::cout << file << ": " << result.breaches.size() << (result.breaches.size() == 1 ? " breach" : " breaches")
                  << " of the item rules\n";
}

void printJson(const CheckResult& result) {
    nlohmann::json breaches = nlohmann::json::array();
    for (const auto& breach : result.breaches)
        breaches.push_back(
            {{"object", breach.object}, {"rule", breach.rule}, {"problem", breach.problem}, {"remedy", breach.remedy}});
    nlohmann::json report{{"description", result.description.string()},
                          {"imageTable", result.imageTable.string()},
                          {"clean", result.breaches.empty()},
                          {"breaches", breaches}};
    std::cout << report.dump(2) << "\n";
}

int runCheck(const CheckOptions& options) {
    const auto description = descriptionOf(options);
    if (!description) return notClean;
    const CheckResult result = checkForm(*description, imageTableOf(options));
    if (options.json)
        printJson(result);
    else
        printText(result);
    return result.breaches.empty() ? clean : notClean;
}

}  // namespace

void addCheckCommand(CLI::App& olva) {
    auto options = std::make_shared<CheckOptions>();
    auto* command = olva.add_subcommand("check", "check a form against the rules of items, groups, labels and pictures");
    command->add_option("FORM", options->form, "the form by title or file name, or a description FILE.json")->required();
    auto* icons = command->add_option("--icons", options->imageTable,
                                      "the image table the form paints from (default: the demonstration data's)");
    command->add_option("--dir", options->directory, "the working directory whose ovxIcons.db the form paints from")
        ->excludes(icons);
    command->add_flag("--json", options->json, "print the findings as JSON, for tools");
    addFormsOption(*command, options->formFolders);
    command->callback([options] { std::exit(runCheck(*options)); });
}

}  // namespace app
