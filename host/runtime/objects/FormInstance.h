#pragma once
// An open form: its title and window handle, its tree of objects under the root (class
// "Form"; the page is the root's child and full names start at the page), the index that
// finds objects by name, the host's focus, the pointer's state, the form's program and its
// methods.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/api/DynArray.h"
#include "host/api/FormProgram.h"
#include "host/api/Geometry.h"
#include "host/runtime/objects/FormMethods.h"
#include "host/runtime/objects/HitIndex.h"
#include "host/runtime/objects/Object.h"

namespace host {

// Where a point falls: the topmost object, and for a point on a table frame's rows the row
// (index into the frame's rows) whose copy of the record it falls on.
struct HitResult {
    Object* object = nullptr;
    std::int32_t tableRow = -1;
};

// What the pointer does over the form.
struct PointerState {
    bool overForm = false;  // a position is known (the pointer is over the form)
    Point position;         // on the page, in twips
    // The object under the pointer and its containers up to the page, deepest first.
    std::vector<std::weak_ptr<Object>> chain;
    bool leftDown = false;
    bool rightDown = false;
    bool shiftDown = false;  // Shift was held at the last press
    std::weak_ptr<Object> leftCapture;   // the object that received the left press
    // The left press may still end in a click: no key has been pressed on the form since.
    bool clickPending = false;
    std::weak_ptr<Object> rightCapture;  // the object that received the right press
    // The text whose selection follows the pointer while the left button is held.
    std::weak_ptr<Object> selecting;
    // The memo whose scroll bar's thumb follows the pointer, held thumbGrip form pixels below its top.
    std::weak_ptr<Object> thumbDrag;
    double thumbGrip = 0;
    // What the pointer's position hits, once found; a table frame's rows change, so a hit on
    // one is found anew each time.
    bool hitKnown = false;
    HitResult hit;
};

// The text an input method is composing in the focus field, shown there at the cursor until
// it is committed (it then arrives as typed text) or dropped. It is no part of the field's
// value: the form's methods, the field's undo history, its table row and the edit journal
// never see it.
struct PreEdit {
    std::string text;        // valid UTF-8
    std::size_t cursor = 0;  // the input method's cursor in text: a byte offset at a character start
    // How the field stood scrolled as the composition began: dropping it scrolls back there,
    // so that a composition given up leaves the field as it was.
    std::int32_t firstLine = 0;
    std::size_t firstCharacter = 0;
};

class FormInstance {
public:
    FormInstance(std::string title, std::filesystem::path description, std::string pageName, Rect pageRect);
    ~FormInstance();
    FormInstance(const FormInstance&) = delete;
    FormInstance& operator=(const FormInstance&) = delete;

    const std::string& title() const { return title_; }
    const std::filesystem::path& descriptionPath() const { return description_; }
    std::uint16_t windowHandle() const { return windowHandle_; }
    void setWindowHandle(std::uint16_t handle) { windowHandle_ = handle; }
    const std::string& moduleName() const { return module_; }
    void setModuleName(std::string module) { module_ = std::move(module); }
    // Which build of its module the form runs (ModuleCopies::Copy::build); empty for a form
    // without a module or with a program the driver provides.
    const std::string& moduleBuild() const { return moduleBuild_; }
    void setModuleBuild(std::string build) { moduleBuild_ = std::move(build); }

    Object& root() { return *root_; }
    const Object& root() const { return *root_; }
    Object& page() { return *page_; }
    const Object& page() const { return *page_; }

    // Adds an object under parent and files it under its name; false when the name is taken.
    bool adopt(Object& parent, std::shared_ptr<Object> child);
    // By bare name or dotted path ("#Page2.#Box3"), without regard to letter case.
    Object* find(std::string_view nameOrPath) const;
    // Every object from the page down, in containment order (a container before its contents).
    std::vector<Object*> objectsInContainmentOrder() const;
    // The topmost object at a point of the page: the last in child order, the deepest.
    HitResult hitTest(Point pagePoint) const;
    // What the pointer's position hits (nothing while the pointer is off the form), found once
    // for each position.
    HitResult hitUnderPointer();

    Object* focus() const { return focus_; }
    // A composition shown in the focus field goes with the focus.
    void setFocus(Object* object) {
        if (object != focus_) dropPreEdit();
        focus_ = object;
    }
    // The composition shown in the focus field; none while nothing is composed there.
    const std::optional<PreEdit>& preEdit() const { return preEdit_; }
    // Shows text composed in the focus field (there must be one), or shows it changed.
    void setPreEdit(std::string text, std::size_t cursor);
    // The focus field shows no composition, scrolled as it was before one began.
    void dropPreEdit();
    PointerState& pointer() { return pointer_; }
    const PointerState& pointer() const { return pointer_; }

    FormMethods& methods() { return methods_; }
    void setProgram(std::unique_ptr<FormProgram> program) { program_ = std::move(program); }

    // A closed form stays in memory until the outermost event that closed it has finished;
    // handles on its objects fail from the moment it is closed.
    bool isClosed() const { return closed_; }
    void markClosed() { closed_ = true; }
    // The close methods are running.
    bool isClosing() const { return closing_; }
    void markClosing() { closing_ = true; }

    // Something on the form changed since the last frame.
    bool changed = true;
    // The objects whose mark was set since the list was last emptied, each once: markChanged
    // lists an object whose mark was clear (a painter that clears the marks empties the list).
    void noteChanged(Object& object) { changedObjects_.push_back(&object); }
    std::vector<Object*>& changedObjects() { return changedObjects_; }

private:
    void collect(const Object& object, std::vector<Object*>& into) const;

    std::string title_;
    std::filesystem::path description_;
    std::string module_;
    std::string moduleBuild_;
    std::uint16_t windowHandle_ = 0;
    std::shared_ptr<Object> root_;
    Object* page_ = nullptr;
    DynArray<Object*> byName_;
    mutable HitIndex hitIndex_;
    std::vector<Object*> changedObjects_;
    Object* focus_ = nullptr;
    std::optional<PreEdit> preEdit_;
    PointerState pointer_;
    // The methods capture the program: declared after it, they are destroyed before it.
    std::unique_ptr<FormProgram> program_;
    FormMethods methods_;
    bool closed_ = false;
    bool closing_ = false;
};

}  // namespace host
