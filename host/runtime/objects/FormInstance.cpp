/*
 * Builds a form's tree of objects and finds objects in it by name or by point. The tree belongs to
 * root_; page_ and the name table hold plain pointers into it, so adopt adds to both together. A
 * hit test asks the grid index first and walks the children itself just for table frames, whose
 * rows the index does not know. Objects are to be adopted before the first hitTest, because the
 * index is built then and kept. The text being composed belongs to the focus field and remembers
 * that field's scroll position.
 */
#include "host/runtime/objects/FormInstance.h"

#include "host/api/Text.h"
#include "host/runtime/objects/FieldObject.h"
#include "host/runtime/objects/TableFrameObject.h"
#include "host/runtime/text/UnicodeText.h"

namespace host {

namespace {

// The deepest, last-in-order object under the point inside container, whose top left corner
// is at origin on the page.
void hitWithin(const Object& container, Point origin, Point point, HitResult& result);

// An object's rect is relative to its container, so the container's corner on the page is added
// before the test.
bool contains(const Object& object, Point origin, Point point) {
    Rect onPage{origin.x() + object.rect().x, origin.y() + object.rect().y, object.rect().width, object.rect().height};
    return onPage.contains(point.x(), point.y());
}

// A table frame repeats its record downwards, one copy per row shown from the top row on.
// A point on copy k falls on the record as the point k rows higher.
bool hitTableRow(const TableFrameObject& frame, const Object& record, Point frameOrigin, Point point, HitResult& result) {
    std::int32_t rowHeight = record.rect().height;
    // Guards the division below against a zero height.
    if (rowHeight <= 0) return false;
    std::int32_t recordTop = frameOrigin.y() + record.rect().y;
    if (point.y() < recordTop) return false;
    // With rows 300 high, the record's top at 1000 and the point at 1650, copy is 650 / 300 = 2.
    // With topRow 5 that is row 7, and the point is tested on the record at 1650 - 600 = 1050.
    std::int32_t copy = (point.y() - recordTop) / rowHeight;
    std::int32_t row = frame.tableFrame().topRow + copy;
    bool rowExists = row < static_cast<std::int32_t>(frame.tableFrame().rows.size());
    // Copy 0 counts even without a row behind it, so the record of an empty table can still be
    // hit, with tableRow -1.
    if (copy > 0 && !rowExists) return false;
    Point onTemplate{point.x(), point.y() - copy * rowHeight};
    if (!contains(record, frameOrigin, onTemplate)) return false;
    result.object = const_cast<Object*>(&record);
    result.tableRow = rowExists ? row : -1;
    hitWithin(record, {frameOrigin.x() + record.rect().x, frameOrigin.y() + record.rect().y}, onTemplate, result);
    return true;
}

void hitWithin(const Object& container, Point origin, Point point, HitResult& result) {
    // Later children lie on top, so the walk runs backwards and the first child that holds the
    // point ends it.
    for (auto child = container.children().rbegin(); child != container.children().rend(); ++child) {
        const Object& object = **child;
        if (object.is(ObjectClass::line)) continue;  // lines are drawn, not hit
        if (const auto* frame = container.as<TableFrameObject>(); frame != nullptr && object.is(ObjectClass::record)) {
            if (hitTableRow(*frame, object, origin, point, result)) return;
            // A point that misses the record's copies may still fall on another child of the
            // frame.
            continue;
        }
        if (!contains(object, origin, point)) continue;
        // The child stands as the answer unless the walk inside it finds something deeper.
        result.object = const_cast<Object*>(&object);
        hitWithin(object, {origin.x() + object.rect().x, origin.y() + object.rect().y}, point, result);
        return;
    }
}

}  // namespace

FormInstance::FormInstance(std::string title, std::filesystem::path description, std::string pageName, Rect pageRect)
    : title_(std::move(title)), description_(std::move(description)), methods_(*this) {
    root_ = makeObject(ObjectClass::form, "#Form1");
    root_->setForm(this);
    auto page = makeObject(ObjectClass::page, std::move(pageName));
    page->setRect(pageRect);
    // The plain pointer is taken before the page is moved into the tree, which then keeps it
    // alive.
    page_ = page.get();
    byName_.set(root_->name(), root_.get());
    byName_.set(page_->name(), page_);
    root_->addChild(std::move(page));
}

FormInstance::~FormInstance() {
    // Handles may keep single objects alive a little longer; they must not reach a freed form.
    root_->setForm(nullptr);
}

bool FormInstance::adopt(Object& parent, std::shared_ptr<Object> child) {
    // Names are unique across the whole form, not per container. Checking first leaves the tree
    // and the table untouched when the child is refused.
    if (byName_.contains(child->name())) return false;
    Object& added = parent.addChild(std::move(child));
    byName_.set(added.name(), &added);
    return true;
}

Object* FormInstance::find(std::string_view nameOrPath) const {
    if (nameOrPath.empty()) return nullptr;
    // The last name finds the object; the path's earlier names, read from the right, must be
    // its containers, nearest first.
    std::size_t dot = nameOrPath.rfind('.');
    const std::string_view name = dot == std::string_view::npos ? nameOrPath : nameOrPath.substr(dot + 1);
    Object* const* found = byName_.find(name);
    if (found == nullptr) return nullptr;
    Object* container = (*found)->parent();
    // For "#Page2.#Box3" the table gives #Box3, and one pass compares its parent with #Page2. Just
    // the containers named are checked, so a path may start at any level.
    while (dot != std::string_view::npos) {
        const std::string_view path = nameOrPath.substr(0, dot);
        dot = path.rfind('.');
        const std::string_view containerName = dot == std::string_view::npos ? path : path.substr(dot + 1);
        if (container == nullptr || !equalsNoCase(container->name(), containerName)) return nullptr;
        container = container->parent();
    }
    return *found;
}

void FormInstance::setPreEdit(std::string text, std::size_t cursor) {
    const FieldObject* field = focus_ != nullptr ? focus_->as<FieldObject>() : nullptr;
    if (field == nullptr) return;
    // The scroll position is taken at the first call of a composition; later calls change the text
    // and keep it.
    if (!preEdit_) preEdit_ = PreEdit{{}, 0, field->field().firstLine, field->field().firstCharacter};
    preEdit_->text = isValidUtf8(text) ? std::move(text) : validUtf8(text);
    // The cursor is measured against the repaired text, which may differ in length from what was
    // passed. A cursor of 9 in a text of 3 bytes is first cut to 3.
    preEdit_->cursor = characterStartAtOrBefore(preEdit_->text, std::min(cursor, preEdit_->text.size()));
    focus_->setCursorToReveal(true);
    focus_->markChanged();
}

void FormInstance::dropPreEdit() {
    if (!preEdit_) return;
    // setFocus calls this before it changes focus_, so the field scrolled back here is the one
    // that showed the composition.
    if (FieldObject* field = focus_ != nullptr ? focus_->as<FieldObject>() : nullptr) {
        field->setFirstLine(preEdit_->firstLine);
        field->setFirstCharacter(preEdit_->firstCharacter);
        field->markChanged();
    }
    preEdit_.reset();
}

void FormInstance::collect(const Object& object, std::vector<Object*>& into) const {
    into.push_back(const_cast<Object*>(&object));
    for (const auto& child : object.children()) collect(*child, into);
}

std::vector<Object*> FormInstance::objectsInContainmentOrder() const {
    std::vector<Object*> objects;
    collect(*page_, objects);
    return objects;
}

HitResult FormInstance::hitTest(Point pagePoint) const {
    HitResult result;
    // A page with neither width nor height accepts every point; HitIndex::build follows the same
    // rule.
    if (!page_->rect().contains(pagePoint.x(), pagePoint.y()) && !(page_->rect().width == 0 && page_->rect().height == 0))
        return result;
    result.object = page_;
    if (!hitIndex_.isBuilt()) hitIndex_.build(*page_);
    const Object* topmost = hitIndex_.topmostAt(pagePoint);
    if (topmost == nullptr) return result;
    result.object = const_cast<Object*>(topmost);
    // The index files a frame without its contents. The frame stays the result when none of its
    // children is hit.
    if (topmost->is(ObjectClass::tableFrame)) hitWithin(*topmost, topmost->pagePosition(), pagePoint, result);
    return result;
}

HitResult FormInstance::hitUnderPointer() {
    if (!pointer_.overForm) return {};
    // The stored hit is returned without a look at the position, so whoever moves the pointer must
    // clear hitKnown.
    if (pointer_.hitKnown) return pointer_.hit;
    const HitResult hit = hitTest(pointer_.position);
    pointer_.hit = hit;
    pointer_.hitKnown = hit.object == nullptr || enclosing(*hit.object, ObjectClass::tableFrame) == nullptr;
    return hit;
}

}  // namespace host
