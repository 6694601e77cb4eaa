/*
 * Makes a new form's project by copying the installed template with its names replaced.
 * makeProject checks the target folder, reads which pictures the template needs, writes the
 * project into a scratch folder beside the target and renames that into place as the last step.
 * The helpers report trouble by throwing Failure, which makeProject turns into its error text
 * after removing the scratch folder. The form's name is used for file names, the module and,
 * through className, the class, so it should have passed whyNameIsRefused before makeProject is
 * called.
 */
#include "app/project/TemplateProject.h"

#include <unistd.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <set>

#include <nlohmann/json.hpp>

namespace app::project {

namespace {

namespace fs = std::filesystem;

// The template as it is installed, and the words in it that become the new form's.
constexpr const char* templateName = "ovx_Base";
constexpr const char* templateClass = "TemplateForm";
// Both a prefix to be replaced in the description and the part cut off to get a picture's file
// name, so the closing slash matters.
constexpr const char* templatePictureFolder = "pictures/";

// Carries a message from any helper up to the catch in makeProject, where it becomes the caller's
// error.
struct Failure {
    std::string text;
};

[[noreturn]] void fail(std::string text) { throw Failure{std::move(text)}; }

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) fail(file.string() + ": cannot be read (is olva installed whole?)");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& file, const std::string& text) {
    std::error_code failure;
    fs::create_directories(file.parent_path(), failure);
    // The result of making the folders is not looked at: if that failed, opening the file fails
    // too. The stream is tested after close, because closing flushes and a full disk may show only
    // then.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) fail(file.string() + ": cannot be written");
}

// Every place of `from` in text replaced; the template must hold it at least once, so that a
// template changed out of step with this code is found out rather than copied unchanged.
std::string replaceAll(std::string text, const std::string& from, const std::string& to, const fs::path& source) {
    std::size_t at = text.find(from);
    if (at == std::string::npos) fail(source.string() + ": the template holds no " + from);
    // The search goes on behind the inserted text, so a replacement that itself contains the
    // sought words is not replaced again and the loop ends.
    for (; at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
    return text;
}

// The text as a JSON string, quotes and escapes included, so that a title such as Say "hi" still
// leaves the description valid JSON.
std::string jsonText(const std::string& text) { return nlohmann::json(text).dump(); }

// The description with the new title and module, its pictures in a folder named after the form.
std::string description(const ProjectRequest& request, const fs::path& source) {
    std::string text = readFile(source);
    // Key and value are matched together, so the template's name elsewhere in the description
    // stays. The match is on plain text: the template must have exactly one space after the colon.
    text = replaceAll(text, "\"title\": " + jsonText(templateName), "\"title\": " + jsonText(request.title), source);
    text = replaceAll(text, "\"module\": " + jsonText(templateName), "\"module\": " + jsonText(request.name), source);
    // Only the start of the string is replaced: for the form parts_list, "pictures/x.png" becomes
    // "parts_list/x.png", which is where makeProject copies the file, relative to the description.
    return replaceAll(text, std::string("\"picture\": \"") + templatePictureFolder,
                      "\"picture\": \"" + request.name + "/", source);
}

// The pictures the template's bitmaps store, by their file names.
std::set<std::string> picturesOf(const fs::path& source) {
    // With exceptions turned off, a text that is not JSON comes back as a discarded value, so it
    // ends in the same Failure as a description without "objects".
    const auto parsed = nlohmann::json::parse(readFile(source), nullptr, false);
    if (parsed.is_discarded() || !parsed.contains("objects")) fail(source.string() + ": not a form description");
    std::set<std::string> pictures;
    for (const auto& object : parsed["objects"]) {
        auto picture = object.find("picture");
        if (picture == object.end() || !picture->is_string()) continue;
        const std::string file = picture->get<std::string>();
        if (file.rfind(templatePictureFolder, 0) != 0) fail(source.string() + ": a picture outside pictures/: " + file);
        // "pictures/x.png" is kept as "x.png". Being a set, it holds a picture shared by several
        // bitmaps once, so it is copied once.
        pictures.insert(file.substr(std::string(templatePictureFolder).size()));
    }
    return pictures;
}

std::string moduleSource(const ProjectRequest& request, const fs::path& source) {
    std::string text = readFile(source);
    text = replaceAll(text, std::string("// The template form ") + templateName,
                      "// The form " + request.name + ", made from the template form " + templateName, source);
    return replaceAll(text, templateClass, className(request.name), source);
}

// Serves the build file, the README and the test files alike. Unlike replaceAll it accepts a text
// without some placeholder, since not each of these need use all three.
std::string projectFile(const ProjectRequest& request, const fs::path& source, const fs::path& olvaPrefix) {
    std::string text = readFile(source);
    auto fill = [&](const std::string& placeholder, const std::string& value) {
        for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
            text.replace(at, placeholder.size(), value);
    };
    fill("@FORM_NAME@", request.name);
    fill("@FORM_TITLE@", request.title);
    fill("@OLVA_PREFIX@", olvaPrefix.string());
    return text;
}

// A new empty folder beside target, for the project until it is whole.
fs::path scratchFolderBeside(const fs::path& target) {
    // Made absolute first, because a bare relative name such as "parts" has no parent path. A
    // scratch folder beside the target can normally be renamed to it, which would fail across file
    // systems.
    const fs::path parent = fs::absolute(target).parent_path();
    std::error_code failure;
    fs::create_directories(parent, failure);
    std::string pattern = (parent / ("." + target.filename().string() + ".new-XXXXXX")).string();
    // mkdtemp writes the name it chose over the X's in pattern, so from here on pattern is the
    // path of the new folder.
    if (mkdtemp(pattern.data()) == nullptr) fail(parent.string() + ": cannot make a folder there");
    // mkdtemp makes the folder for its owner alone; the project is as open as any folder made.
    using fs::perms;
    fs::permissions(pattern, perms::owner_all | perms::group_read | perms::group_exec | perms::others_read | perms::others_exec,
                    failure);
    return pattern;
}

// The rename also refuses a folder that was filled after makeProject looked at it, so nothing put
// there meanwhile is overwritten.
void moveIntoPlace(const fs::path& scratch, const fs::path& target) {
    std::error_code failure;
    // An empty folder of the name is replaced, as rename does; a folder with anything in it is not.
    fs::rename(scratch, target, failure);
    if (failure) fail(target.string() + ": " + failure.message());
}

}  // namespace

// Underscores are dropped and the letter after them is raised; other letters keep their case.
// "order_form" gives OrderForm with nothing added, but "platform" gives PlatformForm, as the
// ending is compared with its capital F.
std::string className(const std::string& name) {
    std::string joined;
    bool startOfWord = true;
    for (char c : name) {
        if (c == '_') {
            startOfWord = true;
            continue;
        }
        joined += startOfWord ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        startOfWord = false;
    }
    const std::string ending = "Form";
    // The length is tested first because the subtraction would wrap around for a name shorter than
    // the ending.
    if (joined.size() < ending.size() || joined.compare(joined.size() - ending.size(), ending.size(), ending) != 0)
        joined += ending;
    return joined;
}

std::string whyNameIsRefused(const std::string& name) {
    constexpr std::size_t longest = 64;
    // Must come before front(), which may not be called on an empty string.
    if (name.empty()) return "the form needs a name";
    const bool letterFirst = std::isalpha(static_cast<unsigned char>(name.front())) != 0;
    // The letters are spelled out so that the locale has no say, and "/" and "." are kept out of a
    // name that becomes part of file paths. A name of 64 characters passes, one of 65 does not.
    const bool plain = name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_") ==
                       std::string::npos;
    if (!letterFirst || !plain || name.size() > longest)
        return "a form's name is a letter followed by letters, digits and \"_\", at most " + std::to_string(longest) +
               " in all (it names the module, the description and a CMake target): " + name;
    return {};
}

// Puts paths together without looking at the disk; a missing template shows when makeProject reads
// it.
InstalledTemplate installedTemplate(const fs::path& olvaPrefix) {
    return {olvaPrefix, olvaPrefix / "share" / "olva" / "template", olvaPrefix / "share" / "olva" / "forms" / "pictures"};
}

std::optional<std::vector<fs::path>> makeProject(const ProjectRequest& request, const InstalledTemplate& source,
                                                 std::string& error) {
    const fs::path& templateFolder = source.folder;
    std::error_code failure;
    // The project is moved into place whole, by a rename that cannot go through a link.
    if (fs::is_symlink(request.folder, failure)) {
        const fs::path target = fs::read_symlink(request.folder, failure);
        error = request.folder.string() + ": a symbolic link (to " + target.string() +
                "); olva new makes a project in a new or empty folder itself: name the folder it leads to";
        return std::nullopt;
    }
    // is_directory and is_empty follow links, which is why links were turned away above. A folder
    // that does not exist yet passes.
    if (fs::exists(request.folder, failure) &&
        (!fs::is_directory(request.folder, failure) || !fs::is_empty(request.folder, failure))) {
        error = request.folder.string() + ": not an empty folder; olva new makes a project in a new or empty one";
        return std::nullopt;
    }
    fs::path scratch;
    try {
        const fs::path templateDescription = templateFolder / (std::string(templateName) + ".json");
        // Read before the scratch folder is made, so a missing or broken template fails with
        // nothing written.
        const std::set<std::string> pictures = picturesOf(templateDescription);
        scratch = scratchFolderBeside(request.folder);

        // Paths relative to the project, used below the scratch folder now and returned to the
        // caller later. The writes that follow rely on this order. For parts_list the last two are
        // form/parts_list.json and form/PartsListForm.cpp.
        std::vector<fs::path> written{"CMakeLists.txt", "README.md", fs::path("form") / (request.name + ".json"),
                                      fs::path("form") / (className(request.name) + ".cpp")};
        writeFile(scratch / written[0], projectFile(request, templateFolder / "CMakeLists.txt.in", source.olvaPrefix));
        writeFile(scratch / written[1], projectFile(request, templateFolder / "README.md.in", source.olvaPrefix));
        writeFile(scratch / written[2], description(request, templateDescription));
        writeFile(scratch / written[3], moduleSource(request, templateFolder / (std::string(templateClass) + ".cpp")));
        for (const char* kind : {"play", "expected"}) {
            written.push_back(fs::path("tests") / (request.name + "." + kind));
            writeFile(scratch / written.back(),
                      projectFile(request, templateFolder / (std::string("test.") + kind + ".in"), source.olvaPrefix));
        }
        for (const std::string& picture : pictures) {
            const fs::path copy = fs::path("form") / request.name / picture;
            fs::create_directories((scratch / copy).parent_path(), failure);
            // Sets failure anew, so the test after it is about the copy; a folder that could not
            // be made shows here as well.
            fs::copy_file(source.pictureFolder / picture, scratch / copy, failure);
            if (failure) fail((source.pictureFolder / picture).string() + ": " + failure.message());
            written.push_back(copy);
        }
        moveIntoPlace(scratch, request.folder);
        return written;
    } catch (const Failure& fault) {
        error = fault.text;
    }
    // scratch is still empty if the failure came before the folder was made. The error code form
    // keeps a failed removal from throwing, so the caller gets the first error.
    if (!scratch.empty()) fs::remove_all(scratch, failure);
    return std::nullopt;
}

}  // namespace app::project
