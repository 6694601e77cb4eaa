// Demo #2, the notebook: three top tabs and six side tabs, linked as main group and sub-group,
// choose one of eighteen notes, which the memo field #notes shows for editing. Each top tab
// gives the side tabs labels of its own. Neither tab group is a tab stop, so the text cursor
// stays in the note while the user turns the pages with the mouse.

#include <string>
#include <vector>

#include "forms/glue/ItemForm.h"
#include "host/api/Constants.h"

namespace forms {

class NotebookForm final : public ItemForm {
public:
    explicit NotebookForm(host::Host& services) : ItemForm(services, {"#ovxTabs_01", "#ovxTabs_02"}) {}

private:
    // True once #notes has made its first-edit set-up.
    bool initialised = false;
    // The side tab labels of each top tab, split at the commas.
    std::vector<std::string> labelString;
    // The note #notes shows: its stored definition starts it on note 11.
    int shownNote = 11;

    void setUpCalls() override {
        lib().ovxInit(object("#ovxTabs_01"), 1);
        labelString = {"Colours,Values, Uses", "Edge,Top,Bottom,Behind,Imaginary", "This,That,& the other,don't forget"};
        lib().ovxInit(object("#ovxTabs_02"), 1);
        lib().ovxRelabelGroup(object("#ovxTabs_02"), labelString.front());
        lib().ovxSetProperty(object("#ovxTabs_01"), "tabStop", host::Value(false));
        lib().ovxSetProperty(object("#ovxTabs_02"), "tabStop", host::Value(false));
        lib().ovxLinkAttach(object("#ovxTabs_01"), object("#ovxTabs_02"));
    }

    void installFormMethods(host::MethodTable& methods) override {
        methods.on<host::EventKind::open>("#notes", [this](host::Event&) { initialised = false; });
        methods.on<host::EventKind::setFocus>("#notes", [this](host::Event& eventInfo) { notesSetFocus(eventInfo); });
    }

    // Whichever tab was operated, the library reports the top tab in ovxLevel1 and the side tab
    // in ovxLevel2, so the note number is top tab + 10 x side tab.
    void ovxOperate(olva::OvxRecord& ovxData) override {
        const int topTab = ovxData.ovxLevel1.value_or(0);
        const int noteNumber = topTab + 10 * ovxData.ovxLevel2.value_or(0);
        // The new labels and the new note appear together.
        hostServices.delayScreenUpdates(true);
        if (ovxData.ovxGroupId == 1) relabelSideTabs(topTab);
        if (object("#notes").setFilter(host::Value(noteNumber), host::Value(noteNumber)))
            shownNote = noteNumber;
        else
            showTabsOf(shownNote);
        hostServices.delayScreenUpdates(false);
    }

    void relabelSideTabs(int topTab) {
        if (topTab >= 1 && topTab <= static_cast<int>(labelString.size()))
            lib().ovxRelabelGroup(object("#ovxTabs_02"), labelString[topTab - 1]);
    }

    // The note stayed (its edit could not be saved, and stays in the field for another try, the
    // status line says why): the tabs go back to it, so that they name the note the field holds.
    void showTabsOf(int noteNumber) {
        const int topTab = noteNumber % 10;
        const int sideTab = noteNumber / 10;
        lib().ovxInit(object("#ovxTabs_01"), static_cast<std::int16_t>(topTab));
        relabelSideTabs(topTab);
        lib().ovxInit(object("#ovxTabs_02"), static_cast<std::int16_t>(sideTab));
    }

    // Every focus on the notes opens the memo for editing in place; the first one also puts the
    // cursor at the end of the note and locks the note's row.
    void notesSetFocus(host::Event& eventInfo) {
        hostServices.delayScreenUpdates(true);
        eventInfo.doDefault();
        host::UIObject notes = object("#notes");
        if (notes.editing()) {
            notes.setCompleteDisplay(true);
            notes.action(host::editEnterMemoView);
            if (!initialised) {
                notes.action(host::moveEnd);
                notes.edit();
                notes.action(host::dataLockRecord);
                initialised = true;
            }
        }
        hostServices.delayScreenUpdates(false);
    }
};

}  // namespace forms

extern "C" host::FormProgram* olva_create_form_program(host::Host& host) { return new forms::NotebookForm(host); }
