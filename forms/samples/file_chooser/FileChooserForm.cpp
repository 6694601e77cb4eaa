// Demo #1, the file chooser: six side tabs choose a kind of file, the list shows the files of
// that kind in the working directory, and Ok, Cancel and Help act on the list. While the focus
// is in the list, Ok is the default push button. The form's action pre-filter joins the list,
// the side tabs and the buttons into one keyboard cycle.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "forms/glue/ItemForm.h"
#include "host/api/Constants.h"
#include "host/api/Text.h"

namespace forms {

namespace {

// One row of the keyboard cycle: an action aimed at `from` moves the focus to `to`. A row with
// `onlyFor` applies to that action alone, otherwise to every action of its direction.
struct Redirection {
    bool forward;
    std::string_view from;
    int onlyFor;  // 0: any action of the direction
    std::string_view to;
};

constexpr std::array<Redirection, 6> keyboardCycle{{
    {true, "Namex", host::fieldForward, "#ovx502_01"},
    {true, "#ovx502_06", 0, "#ovx001"},
    {true, "#ovx004", 0, "Namex"},
    {false, "Namex", host::fieldBackward, "#ovx004"},
    {false, "#ovx001", 0, "#ovx502_06"},
    {false, "#ovx502_01", 0, "Namex"},
}};

bool isForwardAction(int id) { return id == host::fieldForward || id == host::moveRight || id == host::moveDown; }
bool isBackwardAction(int id) { return id == host::fieldBackward || id == host::moveLeft || id == host::moveUp; }

// The destination for an action aimed at the object of that name; empty when the cycle has no
// row for it.
std::string_view redirectionFor(int actionId, std::string_view targetName) {
    const bool forward = isForwardAction(actionId);
    if (!forward && !isBackwardAction(actionId)) return {};
    for (const auto& row : keyboardCycle) {
        if (row.forward != forward || !host::equalsNoCase(row.from, targetName)) continue;
        if (row.onlyFor != 0 && row.onlyFor != actionId) continue;
        return row.to;
    }
    return {};
}

}  // namespace

class FileChooserForm final : public ItemForm {
public:
    explicit FileChooserForm(host::Host& services) : ItemForm(services, {"#edgeTabs_02", "#btnBox_01"}) {}

private:
    // The file kinds in side tab order: forms, libraries, queries, reports, scripts, tables.
    std::vector<std::string> fileSpec;

    void setUpCalls() override {
        lib().ovxInit(object("#edgeTabs_02"), 1);
        lib().ovxInit(object("#btnBox_01"), 1);
        lib().ovxDefaultAttach(object("#ovx001"));
        fileSpec = {"f?l", "l?l", "qbe", "r?l", "s?l", "db"};
        fillFileTable(fileSpec.front());
    }

    void installFormMethods(host::MethodTable& methods) override {
        methods.on<host::EventKind::action>("", [this](host::ActionEvent& eventInfo) { redirect(eventInfo); });
        // Entering the list makes Enter push Ok; leaving it takes the default look away.
        methods.on<host::EventKind::arrive>("#fileList",
                                            [this](host::MoveEvent&) { hostServices.self().call("setDefault"); });
        methods.on<host::EventKind::depart>("#fileList",
                                            [this](host::MoveEvent&) { hostServices.self().call("resetDefault"); });
    }

    // The list is emptied first, so that a kind without files shows an empty list.
    void fillFileTable(const std::string& newFileSpec) {
        object("#fileList").empty();
        hostServices.enumFileList("*." + newFileSpec, "file_db");
    }

    void ovxOperate(olva::OvxRecord& ovxData) override {
        if (ovxData.ovxType == 1) {
            operatePushButton(ovxData.ovxLevel1.value_or(0));
            return;
        }
        if (ovxData.ovxGroupId == 2) {
            const int sideTab = ovxData.ovxLevel1.value_or(0);
            if (sideTab >= 1 && sideTab <= static_cast<int>(fileSpec.size())) fillFileTable(fileSpec[sideTab - 1]);
        }
    }

    void operatePushButton(int button) {
        switch (button) {
            case 1:  // Ok names the chosen file; it opens nothing.
                hostServices.message("open up " + object("Namex").value().toText());
                break;
            case 2: {  // Cancel closes the form; its close closes the library.
                host::Form form(hostServices);
                if (form.attach()) form.close();
                break;
            }
            case 4:
                hostServices.msgInfo("Help", "Not available");
                break;
            default:
                break;
        }
    }

    // Works whether or not the library is open: the cycle is the form's own.
    void redirect(host::ActionEvent& eventInfo) {
        if (!eventInfo.isPreFilter()) return;
        const std::string_view destination = redirectionFor(eventInfo.id(), eventInfo.getTarget().name());
        if (destination.empty()) return;
        object(destination).moveTo();
        eventInfo.disableDefault();
    }
};

}  // namespace forms

extern "C" host::FormProgram* olva_create_form_program(host::Host& host) { return new forms::FileChooserForm(host); }
