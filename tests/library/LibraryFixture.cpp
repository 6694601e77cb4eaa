/*
 * Builds a host runtime with a library instance on it, opens forms from JSON descriptions written
 * into the scratch directory, and runs library steps inside form methods. openForm installs the
 * ovxOperate and ovxRightClick handlers that fill operated and rightClicked, so a form has to be
 * open before those lists can grow. inForm carries a step into a method of the form or of one of
 * its objects, and object relies on it to attach handles. batchText and shownCode only read state
 * back for comparison.
 */
#include "LibraryFixture.h"

#include <fstream>
#include <ostream>
#include <stdexcept>

#include <algorithm>

#include "host/api/Arguments.h"
#include "host/api/Text.h"
#include "host/runtime/input/Dispatcher.h"
#include "library/items/Lifecycle.h"
#include "support/ObjectOfClass.h"

namespace olva::test {

std::ostream& operator<<(std::ostream& out, const OperateCall& call) {
    return out << "operate item=" << call.item << " group=" << call.group << " type=" << call.type
               << " status=" << call.status << " level=" << call.level << " level1=" << call.level1
               << " level2=" << call.level2;
}

LibraryFixture::LibraryFixture() {
    host::Settings settings;
    settings.formPath = directory();
    settings.modulePath = directory();
    settings.workingDirectory = directory();
    runtime = std::make_unique<host::Runtime>(settings, clock, observer);
    lib = std::make_unique<Instance>(*runtime);
    setLibrarySettings(lib->settings);
    // Appends to the value setLibrarySettings has just stored, so this has to come after that
    // call.
    lib->settings.ovxImagesDb += ".db";
}

LibraryFixture::~LibraryFixture() {
    // The instance was constructed on *runtime, so it has to go before the runtime does.
    lib.reset();
    runtime.reset();
}

host::FormInstance& LibraryFixture::openForm(const std::string& title, const std::string& objectsJson) {
    const auto description = directory_ / (title + ".json");
    // The unnamed stream closes at the end of this statement, so the text is on disk before
    // openFormFile reads it. The title serves both as the file name and, unescaped, as a JSON
    // string.
    std::ofstream(description) << R"({"title": ")" << title << R"(", "page": {"width": 6000, "height": 4000},)"
                               << R"( "objects": [)" << objectsJson << "]}";
    std::string error;
    host::FormInstance* form = runtime->openFormFile(description, error);
    if (form == nullptr) throw std::runtime_error("cannot open the test form: " + error);

    form->methods().onCustom("", "ovxOperate", [this](host::Arguments& arguments) {
        const OvxRecord& record = host::argument<OvxRecord>(arguments, 0);
        // A field the library left unset is recorded as -1 and a missing item as an empty name,
        // which keeps unset apart from a real 0.
        operated.push_back({record.ovxUio ? record.ovxUio->name() : "", record.ovxGroupId.value_or(-1),
                            record.ovxType.value_or(-1), record.ovxStatus.value_or(-1),
                            record.ovxLevelId.value_or(-1), record.ovxLevel1.value_or(-1),
                            record.ovxLevel2.value_or(-1)});
        if (duringOperate) duringOperate();
    });
    form->methods().onCustom("", "ovxRightClick", [this](host::Arguments& arguments) {
        rightClicked.push_back(host::argument<host::UIObject>(arguments, 0).name());
    });
    // Drops what opening the form recorded, so a test sees only the lines of its own steps.
    observer.lines.clear();
    return *form;
}

void LibraryFixture::inForm(host::FormInstance& form, const std::function<void()>& step, const std::string& ownerName) {
    host::Object* owner = ownerName.empty() ? &form.root() : form.find(ownerName);
    if (owner == nullptr) throw std::runtime_error("no object " + ownerName + " for the test step");
    // The handler holds step by reference, so it is valid only while this inForm call runs.
    form.methods().onCustom(ownerName, "libraryTestStep", [&step](host::Arguments&) { step(); });
    host::Arguments none;
    host::Runtime::Step outer(*runtime);
    if (!runtime->dispatcher().callCustom(*owner, "libraryTestStep", none))
        throw std::runtime_error("the test step did not run");
}

std::string LibraryFixture::batchText() const {
    std::vector<std::pair<std::string, std::int16_t>> entries;
    tables().bmpArray.forEach([&](const std::string& name, std::int16_t state) { entries.emplace_back(name, state); });
    // Sorting makes the text independent of the order in which the table yields its entries.
    std::sort(entries.begin(), entries.end(),
              [](const auto& left, const auto& right) { return host::lower(left.first) < host::lower(right.first); });
    std::string text;
    for (const auto& [name, state] : entries) text += (text.empty() ? "" : " ") + name + "=" + std::to_string(state);
    return text;
}

host::UIObject LibraryFixture::object(host::FormInstance& form, const std::string& nameOrPath) {
    host::UIObject handle(*runtime);
    inForm(form, [&] { handle.attach(nameOrPath); });
    return handle;
}

std::string LibraryFixture::shownCode(host::FormInstance& form, const std::string& name) {
    host::Object* found = form.find(name);
    if (found == nullptr) return "no such object";
    return olva::test::objectAs<host::BitmapObject>(*found).picture().tag();
}

}  // namespace olva::test
