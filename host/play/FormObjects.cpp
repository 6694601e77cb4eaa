/*
 * Finds the object a script means on an open form, and tells where to aim at it and what text it
 * holds. findObject tries the kinds of reference in turn; where nothing is found it returns
 * nullptr and fills problem. aimPoint then takes the same reference together with the object
 * found.
 */
#include "host/play/FormObjects.h"

#include "host/runtime/objects/FieldObject.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/objects/Object.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/objects/Object.h"

namespace host::play {

namespace {

// The text of the object's first child that is a text object: an item's or button's label.
const std::string* labelChildText(const Object& object) {
    for (const auto& child : object.children()) {
        if (child->is(ObjectClass::text)) return &child->text();
    }
    return nullptr;
}

// What counts as shown depends on the class: a text object's text, a field's label but not its
// value, a button's own text or its label child, a bitmap's label child. The comparison is exact,
// letter case included.
bool showsText(const Object& object, std::string_view text) {
    if (object.is(ObjectClass::text)) return object.text() == text;
    if (const auto* field = object.as<FieldObject>()) return field->field().label == text;
    if (object.is(ObjectClass::button) && object.text() == text) return true;
    if (object.is(ObjectClass::button) || object.is(ObjectClass::bitmap)) {
        const std::string* label = labelChildText(object);
        return label != nullptr && *label == text;
    }
    return false;
}

Object* named(FormInstance& form, const std::string& path, std::string& problem) {
    Object* object = form.find(path);
    if (object == nullptr) problem = "no object " + path + " on " + form.title();
    return object;
}

}  // namespace

Object* findObject(FormInstance& form, const ObjectReference& reference, std::string& problem) {
    if (const auto* name = std::get_if<NamedObject>(&reference)) return named(form, name->path, problem);

    if (const auto* label = std::get_if<FirstChildOf>(&reference)) {
        Object* object = named(form, label->path, problem);
        if (object == nullptr) return nullptr;
        if (object->children().empty()) {
            problem = label->path + " holds no label";
            return nullptr;
        }
        return object->children().front().get();
    }

    if (const auto* text = std::get_if<ObjectWithText>(&reference)) {
        // Where several objects show the text, the first in containment order wins.
        for (Object* object : form.objectsInContainmentOrder()) {
            if (showsText(*object, text->text)) return object;
        }
        problem = "no object shows \"" + text->text + "\" on " + form.title();
        return nullptr;
    }

    // Only a point is left here: a kind added to ObjectReference needs its own branch above, or
    // std::get throws.
    const Point point = std::get<ObjectAtPoint>(reference).point;
    Object* object = form.hitTest(point).object;
    if (object == nullptr)
        problem = "no object at " + std::to_string(point.x()) + "," + std::to_string(point.y()) + " on " + form.title();
    return object;
}

Point aimPoint(const ObjectReference& reference, const Object& object) {
    if (const auto* point = std::get_if<ObjectAtPoint>(&reference)) return point->point;
    return centreOf(object);
}

Point centreOf(const Object& object) {
    // A rectangle at 100,40 that is 60 wide and 20 high gives 130,50.
    const Rect rect = object.pageRect();
    return Point(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

std::optional<std::string> textOf(const Object& object) {
    if (object.is(ObjectClass::text)) return object.text();
    if (const auto* field = object.as<FieldObject>()) return field->value().toText();
    return std::nullopt;
}

}  // namespace host::play
