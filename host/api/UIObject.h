#pragma once
// Handles to the objects of open forms. A handle is bound ("attached") to one object and
// knows when that object is gone: every operation on a handle whose object has closed with
// its form fails quietly (false, empty text, zero).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "host/api/Arguments.h"
#include "host/api/Constants.h"
#include "host/api/Geometry.h"
#include "host/api/Picture.h"
#include "host/api/Value.h"

namespace host {

class Host;
class Object;  // the host's own object node

class UIObject {
public:
    UIObject() = default;
    explicit UIObject(Host& host) : host_(&host) {}

    // Binds to an object of the form whose method runs, by bare name or dotted path
    // ("#Page2.#Box3.#Group31"), without regard to letter case; an empty name fails.
    bool attach(std::string_view nameOrPath);
    bool attach(const UIObject& other);
    bool isAttached() const;  // bound, and the object still exists
    void detach();

    std::string name() const;           // given or default name ("#Box3"); empty when unbound
    std::string fullName() const;       // names from the page down, joined by dots
    std::string containerName() const;  // the container's fullName
    std::string className() const;      // "Bitmap", "Text", "Line", "Box", "Field", ...
    std::string first() const;          // name of the first object inside; empty when none
    std::string next() const;           // the neighbour in the container's order; empty past the end
    std::string prev() const;
    bool sameObject(const UIObject& other) const;
    std::uint16_t windowHandle() const;  // of the object's form

    // Gives the object the focus; its move events run before this returns. True when it has it.
    bool moveTo();

    // Bitmaps.
    void setPicture(const Picture& picture);
    Picture picture() const;
    Point fullSize() const;  // the whole picture, in pixels
    Point scroll() const;    // the picture's offset in the frame, in pixels
    void setScroll(Point offset);

    // Texts and fields. "\r" breaks a line. Assigning text resets colours to the font colour.
    void setText(std::string_view text);
    std::string text() const;
    Value value() const;  // a field's value
    void setValue(const Value& value);
    Color fontColor() const;
    void setFontColor(Color color);  // while a selection stands, colours only the selection
    std::int32_t cursorLine() const;  // from 1
    // Places count code points, lines break at "\r"; a place inside a character (a letter
    // with a combining accent, an emoji with its skin tone) is taken to its start.
    std::int32_t cursorColumn() const;  // code points before the cursor on its line
    std::int32_t cursorPos() const;     // place in the whole text, code points before the cursor
    std::int32_t markerPos() const;
    void setCursorLine(std::int32_t line);
    void setCursorColumn(std::int32_t column);
    void setCursorPos(std::int32_t position);
    void setMarkerPos(std::int32_t position);  // selects from the cursor to here

    // Size of the object, in twips.
    Point size() const;

    // Lines, in twips relative to the line's container.
    Point start() const;
    Point end() const;
    void setStart(Point point);
    void setEnd(Point point);

    // Runs the object's "timer" method every ms milliseconds; replaces an earlier setting.
    void setTimer(std::int32_t milliseconds, bool repeat = true);
    void killTimer();

    // Calls a custom method on this object; where the object lacks it, its containers' up to
    // the form. False when no object on the way has it.
    bool call(std::string_view method, Arguments& arguments);
    bool call(std::string_view method);

    // Runs an action on the object as if the host had raised it (moveEnd, editEnterMemoView, ...).
    void action(int command);

    // Table frames and fields bound to tables.
    bool empty();  // deletes every row of the table the frame shows
    // Shows the rows from low to high; false, with the reason on the status line, when the field
    // stays where it was (the edit of the row it shows could not be saved, for one).
    bool setFilter(const Value& low, const Value& high);
    bool editing() const;
    void setCompleteDisplay(bool complete);
    void edit();

    Host* host() const { return host_; }

private:
    friend class ObjectAccess;
    Host* host_ = nullptr;
    std::weak_ptr<Object> object_;
    // The same object, reached without taking a share of it; valid only while object_ has
    // not expired (everything runs on the one event thread).
    Object* bound_ = nullptr;
};

// A handle to a form.
class Form {
public:
    Form() = default;
    explicit Form(Host& host) : host_(&host) {}

    bool attach();  // the form whose method runs
    bool attach(std::string_view title);
    bool isAttached() const;
    std::string getTitle() const;
    std::uint16_t windowHandle() const;
    void close();  // closes the form; its close method runs

private:
    friend class ObjectAccess;
    Host* host_ = nullptr;
    std::weak_ptr<Object> form_;
};

}  // namespace host
