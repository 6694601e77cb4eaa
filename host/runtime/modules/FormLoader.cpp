/*
 * Turns a JSON form description into a FormInstance and finds the description file for a title or
 * file name. loadForm parses the file, then readForm takes it through two stages: readObjects
 * checks the entries into a flat list of Placed records, and buildTree hands these to the form in
 * containment order. ObjectReader does the checked reading of members, and the readers of one
 * picture set share StoredPictures, so a file is decoded once and the pixel total covers the whole
 * form. A fault found on the way is thrown as DescriptionFault and ends the load, and loadForm
 * turns it into a DescriptionRefusal, so the caller gets either a whole form or none.
 */
#include "host/runtime/modules/FormLoader.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/api/DynArray.h"
#include "host/api/Text.h"
#include "host/runtime/objects/BitmapObject.h"
#include "host/runtime/objects/BoxObject.h"
#include "host/runtime/modules/DescriptionLimits.h"
#include "host/runtime/objects/FieldObject.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/modules/ItemNames.h"
#include "host/runtime/objects/LineObject.h"
#include "host/runtime/objects/TableFrameObject.h"
#include "host/runtime/modules/DescriptionLimits.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/modules/ItemNames.h"
#include "host/services/RegularFiles.h"

namespace host {

namespace {

using nlohmann::json;
namespace limits = descriptionLimits;

// A fault of a description; thrown inside the loader only and turned into its message.
struct DescriptionFault {
    std::string text;
    int objectIndex = -1;  // of the object at fault in "objects"; -1 for the description as a whole
    std::string reason;    // the text without the object's place; empty when it is the whole text
};

// Leaves the reason empty, which loadForm reads as "the text is the reason", so a fault of the
// whole description needs no second wording.
[[noreturn]] void refuse(std::string text) { throw DescriptionFault{std::move(text), -1, {}}; }
// Keeps the message twice: text with the object's place in front for a reader of the whole file,
// reason without it for a caller that already points at the object through index.
[[noreturn]] void refuseObject(int index, const std::string& where, const std::string& reason) {
    throw DescriptionFault{where + ": " + reason, index, reason};
}

// The class a description's "class" names; none for a text that names no class an object of
// a description can have.
std::optional<ObjectClass> describedClass(std::string_view text) {
    // A class the host knows can still be one that no description may ask for, so the name must
    // pass both tests; either failure gives the same empty result.
    std::optional<ObjectClass> named = classNamed(text);
    return named && isDescribable(*named) ? named : std::nullopt;
}

// Gives the parsed file, or nothing with error set. faultAt is written only for a syntax error
// with a known place; a file that can't be read or a number out of range leaves it as it was.
std::optional<json> readJson(const std::filesystem::path& file, std::string& error,
                             std::optional<std::size_t>* faultAt = nullptr) {
    std::optional<std::string> text = readRegularFile(file, limits::largestFileBytes, error);
    if (!text) return std::nullopt;
    try {
        return json::parse(*text);
    } catch (const json::parse_error& fault) {
        // The parser counts from 1 and the caller wants an offset from 0, so a fault at byte 1
        // becomes offset 0. The test for 0 also keeps the unsigned subtraction from wrapping.
        error = std::string("not valid JSON: ") + fault.what();
        // The byte after the one the reader stopped at, counted from 1; 0 for input it could not start on.
        if (faultAt != nullptr && fault.byte > 0) *faultAt = fault.byte - 1;
        return std::nullopt;
    } catch (const json::exception& fault) {
        // Numbers beyond what a double holds (1e999).
        error = std::string("not valid JSON: ") + fault.what();
        return std::nullopt;
    }
}

// The whole number a JSON value holds, when it holds one within 64 signed bits.
std::optional<std::int64_t> wholeNumberOf(const json& value) {
    // Unsigned values must be tested first: the library's is_number_integer is true for them as
    // well, and reading one above the signed maximum as int64 would wrap to a negative number.
    // 9223372036854775808 therefore gives nothing.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    return std::nullopt;
}

// A number as a message writes it: 1 and 5.5, not 1.000000.
std::string numberText(double number) {
    std::ostringstream text;
    text << number;
    return text.str();
}

// A closed range of whole numbers: both ends are allowed.
struct Range {
    std::int32_t lowest;
    std::int32_t highest;

    // The comparison is made in 64 bits, so a number too big for 32 bits is found outside instead
    // of being cut to fit. A value written with a decimal point, such as 5.0, is a floating number
    // to the parser and is not held.
    bool holds(const json& value) const {
        const auto number = wholeNumberOf(value);
        return number && *number >= lowest && *number <= highest;
    }
    std::string text() const { return std::to_string(lowest) + " to " + std::to_string(highest); }
};

constexpr Range coordinates{limits::smallestCoordinate, limits::largestCoordinate};
constexpr Range sizes{0, limits::largestSize};

// The pictures stored with the form, each file read once however many bitmaps show it, and
// their pixels together.
struct StoredPictures {
    std::filesystem::path folder;  // the description's: picture files are named relative to it
    // Keyed by folder and relative name joined as written, with no normalising: two spellings of
    // one file count as two pictures.
    std::map<std::filesystem::path, Picture> byFile;
    std::int64_t pixelCount = 0;
};

// Reads one object of the description; `where` names it in messages.
class ObjectReader {
public:
    // Keeps references to the entry and the pictures, so both must outlive the reader. Without an
    // index, faults are reported against the description as a whole.
    ObjectReader(const json& entry, std::string where, StoredPictures& pictures, int index = -1)
        : entry_(entry), where_(std::move(where)), pictures_(pictures), index_(index) {}

    [[noreturn]] void fault(const std::string& what) const {
        if (index_ < 0) refuse(where_ + ": " + what);
        refuseObject(index_, where_, what);
    }

    // Null means that the key is absent. A key written with a JSON null still gives a pointer, so
    // the typed readers below refuse it as the wrong type instead of treating it as left out.
    const json* member(const char* key) const {
        auto found = entry_.find(key);
        return found == entry_.end() ? nullptr : &*found;
    }

    // The typed readers share one contract: an absent key gives an empty result, for which the
    // caller picks the default, while a key of the wrong type ends the load.
    std::optional<std::string> text(const char* key) const {
        const json* value = member(key);
        if (value == nullptr) return std::nullopt;
        if (!value->is_string()) fault(std::string("\"") + key + "\" is not a text");
        return value->get<std::string>();
    }

    // A name, an id or a reference to one.
    std::optional<std::string> name(const char* key) const {
        std::optional<std::string> written = text(key);
        if (written && written->size() > limits::longestName)
            fault(std::string("\"") + key + "\" is longer than " + std::to_string(limits::longestName) + " bytes");
        return written;
    }

    std::optional<bool> logical(const char* key) const {
        const json* value = member(key);
        if (value == nullptr) return std::nullopt;
        if (!value->is_boolean()) fault(std::string("\"") + key + "\" is not true or false");
        return value->get<bool>();
    }

    // The type is tested before the range so that each fault gets its own message. The final cast
    // to 32 bits loses nothing, because the range's ends are 32-bit numbers and the value has been
    // found between them.
    std::optional<std::int32_t> whole(const char* key, Range range) const {
        const json* value = member(key);
        if (value == nullptr) return std::nullopt;
        if (!value->is_number_integer()) fault(std::string("\"") + key + "\" is not a whole number");
        if (!range.holds(*value))
            fault(std::string("\"") + key + "\" " + value->dump() + " is outside " + range.text());
        return static_cast<std::int32_t>(*wholeNumberOf(*value));
    }

    // Checks the shape of the list first and the size of its numbers second. [0, 0, 32768, 10] has
    // the right shape but is refused with "width 32768 is outside 0 to 32767"; a negative x is
    // accepted, a negative width is not.
    std::optional<Rect> rect(const char* key) const {
        const json* value = member(key);
        if (value == nullptr) return std::nullopt;
        const std::string malformed = std::string("malformed ") + key;
        bool wellFormed = value->is_array() && value->size() == 4;
        // wellFormed is tested before the element is read, so a list of the wrong length is never
        // indexed.
        for (std::size_t index = 0; wellFormed && index < 4; ++index) wellFormed = (*value)[index].is_number_integer();
        if (!wellFormed) fault(malformed + " (four whole numbers x, y, width, height)");
        constexpr const char* parts[] = {"x", "y", "width", "height"};
        for (std::size_t index = 0; index < 4; ++index) {
            const Range range = index < 2 ? coordinates : sizes;
            if (!range.holds((*value)[index]))
                fault(malformed + ": " + parts[index] + " " + (*value)[index].dump() + " is outside " + range.text());
        }
        return Rect{wholePart(*value, 0), wholePart(*value, 1), wholePart(*value, 2), wholePart(*value, 3)};
    }

    std::optional<Point> point(const char* key) const {
        const json* value = member(key);
        if (value == nullptr) return std::nullopt;
        const std::string malformed = std::string("malformed ") + key;
        if (!value->is_array() || value->size() != 2 || !(*value)[0].is_number_integer() ||
            !(*value)[1].is_number_integer())
            fault(malformed + " (two whole numbers x, y)");
        for (std::size_t index = 0; index < 2; ++index)
            if (!coordinates.holds((*value)[index]))
                fault(malformed + ": " + (index == 0 ? "x " : "y ") + (*value)[index].dump() + " is outside " +
                      coordinates.text());
        return Point{wholePart(*value, 0), wholePart(*value, 1)};
    }

    // Exactly seven characters, a # and six hex digits: "#FF8000" becomes 0xFF8000, red in the
    // highest byte of the three.
    std::optional<Color> color(const char* key) const {
        std::optional<std::string> written = text(key);
        if (!written) return std::nullopt;
        bool wellFormed = written->size() == 7 && (*written)[0] == '#';
        // Each digit is checked before the conversion because std::stoul would accept a sign,
        // spaces or a 0x prefix, and would throw an exception that loadForm doesn't catch. The
        // cast to unsigned char is needed because isxdigit is undefined for negative values, which
        // bytes above 127 can be.
        for (std::size_t index = 1; wellFormed && index < 7; ++index)
            wellFormed = std::isxdigit(static_cast<unsigned char>((*written)[index])) != 0;
        if (!wellFormed) fault(std::string("malformed colour \"") + *written + "\" (#RRGGBB)");
        return static_cast<Color>(std::stoul(written->substr(1), nullptr, 16));
    }

    // Whole numbers are tested before numbers in general, because is_number is true for both: 3
    // stays a whole number and 3.0 becomes a double. A whole number beyond 64 signed bits is
    // refused rather than rounded to a double.
    Value value(const json& written) const {
        if (written.is_null()) return Value();
        if (written.is_boolean()) return Value(written.get<bool>());
        if (written.is_number_integer()) {
            const auto number = wholeNumberOf(written);
            if (!number) fault("the value " + written.dump() + " is larger than a whole number can be");
            return Value(*number);
        }
        if (written.is_number()) return Value(written.get<double>());
        if (written.is_string()) return Value(written.get<std::string>());
        fault("a value is not a text, number or logical");
    }

    // Starts from the font passed in and replaces only the members that the description gives, so
    // {"bold": true} keeps the family, size and colour the object had.
    Font font(Font font) const {
        const json* written = member("font");
        if (written == nullptr) return font;
        if (!written->is_object()) fault("\"font\" is not an object");
        ObjectReader reader(*written, where_ + " font", pictures_);
        if (auto family = reader.text("family")) font.family = *family;
        if (const json* size = reader.member("size")) {
            // The comparisons are written as negations so that a value which compares false with
            // everything would be refused too. Both ends are allowed: 1 and 500 pass, 0.5 does
            // not.
            if (!size->is_number() || !(size->get<double>() >= limits::smallestFontSize) ||
                !(size->get<double>() <= limits::largestFontSize))
                reader.fault("\"size\" " + size->dump() + " is no number of points from " +
                             numberText(limits::smallestFontSize) + " to " + numberText(limits::largestFontSize));
            font.size = size->get<double>();
        }
        if (auto color = reader.color("color")) font.color = *color;
        if (auto bold = reader.logical("bold")) font.bold = *bold;
        return font;
    }

    // Gives the picture from the cache, or decodes it and adds it there. A picture that can't be
    // had ends the load; the file's existence is asked only after the failure, to choose between
    // the "missing" and "refused" messages.
    Picture picture(const std::string& relative) const {
        const std::filesystem::path file = pictures_.folder / relative;
        if (auto known = pictures_.byFile.find(file); known != pictures_.byFile.end()) return known->second;
        std::string why;
        std::optional<Picture> picture = Picture::fromPngFile(file.string(), why);
        if (!picture) {
            std::error_code ignored;
            if (!std::filesystem::exists(file, ignored)) fault("missing picture " + file.string());
            fault("picture " + file.string() + " refused: " + why);
        }
        // Counted only on the first read of a file, so ten bitmaps showing one picture of 1,000
        // pixels add 1,000 and not 10,000. A total exactly at the limit is accepted.
        pictures_.pixelCount += picture->pixelCount();
        if (pictures_.pixelCount > largestPictureSetPixels)
            fault("with picture " + file.string() + " the pictures of the form come to " +
                  std::to_string(pictures_.pixelCount) + " pixels, more than the " +
                  std::to_string(largestPictureSetPixels) + " a form may hold");
        // The tag is put on before the picture is stored, so later bitmaps that name the same file
        // get the tagged picture from the cache as well.
        return pictures_.byFile.emplace(file, picture->tagged("stored")).first->second;
    }

    bool pictureExists(const std::string& relative) const {
        std::error_code ignored;
        return std::filesystem::exists(pictures_.folder / relative, ignored);
    }

    const json& entry() const { return entry_; }

private:
    // The element must already have been checked as a whole number within a 32-bit range: the
    // optional is dereferenced and the result narrowed without a test.
    static std::int32_t wholePart(const json& list, std::size_t index) {
        return static_cast<std::int32_t>(*wholeNumberOf(list[index]));
    }

    const json& entry_;
    std::string where_;
    StoredPictures& pictures_;
    int index_;  // in "objects"; -1 for the form and the page
};

// Reads object.name(), so the object must have been made with its name before this is called, as
// readObject does.
void readBitmap(const ObjectReader& reader, BitmapObject& object) {
    // An item shows the looks of its code from the image tables: the picture it names is a
    // placeholder, shown only where no table has a look, and a missing one refuses nothing.
    if (auto picture = reader.text("picture")) {
        const bool placeholder = itemCodeOfName(object.name()).has_value();
        // For a name that holds an item code, a missing file is skipped before picture() can
        // refuse it. A file that exists is still read in full, so a damaged placeholder ends the
        // load.
        if (!placeholder || reader.pictureExists(*picture)) object.setPicture(reader.picture(*picture));
    }
    if (auto scroll = reader.point("scroll")) object.setScroll(*scroll);
}

void readText(const ObjectReader& reader, Object& object) {
    object.setFont(reader.font(object.font()));
    object.assignText(reader.text("text").value_or(""));
    if (auto align = reader.text("align")) {
        if (*align == "left")
            object.setAlignment(TextAlignment::left);
        else if (*align == "center")
            object.setAlignment(TextAlignment::center);
        else if (*align == "right")
            object.setAlignment(TextAlignment::right);
        else
            reader.fault("unknown align \"" + *align + "\" (left, center, right)");
    }
}

void readBox(const ObjectReader& reader, BoxObject& object) {
    object.setBox({reader.logical("frame").value_or(false), reader.color("fill")});
}

// Colour and width keep the defaults of LineData when not given, while an absent start or end
// becomes a default Point.
void readLine(const ObjectReader& reader, LineObject& object) {
    LineData line;
    line.start = reader.point("start").value_or(Point{});
    line.end = reader.point("end").value_or(Point{});
    if (auto color = reader.color("color")) line.color = *color;
    if (auto width = reader.whole("width", Range{0, limits::largestLineWidth})) line.width = *width;
    object.setLine(line);
    // A line may leave out its rect, which is then the box around its ends: from (300, 100) to
    // (100, 400) gives x 100, y 100, width 200, height 300. The ends have passed the coordinate
    // range, so a difference is at most 65,535 and can't overflow.
    if (!reader.member("rect")) {
        const Point& a = line.start;
        const Point& b = line.end;
        object.setRect({std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(a.x() - b.x()), std::abs(a.y() - b.y())});
    }
}

// Shared by fields and table frames. Without a "filter" the two bounds keep their default values;
// when given, it must have both, and each may be a text, a number, a logical or null.
FieldBinding readBinding(const ObjectReader& reader) {
    FieldBinding binding;
    binding.table = reader.text("table").value_or("");
    binding.fieldName = reader.text("fieldName").value_or("");
    binding.filterField = reader.text("filterField").value_or("");
    if (const json* filter = reader.member("filter")) {
        if (!filter->is_array() || filter->size() != 2) reader.fault("malformed filter ([low, high])");
        binding.filterLow = reader.value((*filter)[0]);
        binding.filterHigh = reader.value((*filter)[1]);
    }
    return binding;
}

void readField(const ObjectReader& reader, FieldObject& object) {
    object.setFont(reader.font(object.font()));
    object.setLabel(reader.text("label").value_or(""));
    object.setLabelRect(reader.rect("labelRect").value_or(Rect{}));
    object.setEditRect(reader.rect("editRect").value_or(Rect{}));
    object.setMemo(reader.logical("memo").value_or(false));
    object.tableState.binding = readBinding(reader);
    const json* value = reader.member("value");
    // An absent value and a written null both reach the field as an empty Value.
    object.showValue(value != nullptr ? reader.value(*value) : Value());
}

void readTableFrame(const ObjectReader& reader, TableFrameObject& object) {
    object.source.table = reader.text("table").value_or("");
    object.source.filter = readBinding(reader);
    object.source.filter.table = object.source.table;
}

// One object read, before it is placed in the tree.
struct Placed {
    std::shared_ptr<Object> object;
    // Less than the object's own index, since readObjects accepts only a parent it has already
    // read.
    int parent = -1;  // index of the parent; -1 for the page
    std::vector<int> children;
    int depth = 1;  // 1 on the page
};

// A name as messages quote it: a name too long for a form is cut short.
std::string shortened(const std::string& name) {
    constexpr std::size_t shown = 40;
    return name.size() <= shown ? name : name.substr(0, shown) + "...";
}

// Makes the object and reads what the classes share, then hands it to the reader of its class. The
// parent and the id are left to readObjects.
std::shared_ptr<Object> readObject(const ObjectReader& reader, ObjectClass objectClass) {
    auto object = makeObject(objectClass, reader.name("name").value_or(""));
    // Only a name that was written as empty is refused. An object without the key goes on unnamed
    // and gets its name in buildTree.
    if (object->name().empty() && reader.member("name")) reader.fault("empty name");
    if (object->name().find('.') != std::string::npos) reader.fault("a name may not hold a dot: " + object->name());
    object->setAccessibleName(reader.text("accessibleName").value_or(""));
    std::optional<Rect> rect = reader.rect("rect");
    // Lines are let through because readLine works out their rect from the two ends.
    if (!rect && objectClass != ObjectClass::line) reader.fault("missing rect");
    if (rect) object->setRect(*rect);
    // Fields and buttons are tab stops unless the description says otherwise; objects of other
    // classes are so only when it says so.
    object->setTabStop(reader.logical("tabStop").value_or(objectClass == ObjectClass::field || objectClass == ObjectClass::button));

    switch (objectClass) {
    case ObjectClass::bitmap: readBitmap(reader, *object->as<BitmapObject>()); break;
    case ObjectClass::text:
    case ObjectClass::button: readText(reader, *object); break;
    case ObjectClass::box: readBox(reader, *object->as<BoxObject>()); break;
    case ObjectClass::line: readLine(reader, *object->as<LineObject>()); break;
    case ObjectClass::field: readField(reader, *object->as<FieldObject>()); break;
    case ObjectClass::tableFrame: readTableFrame(reader, *object->as<TableFrameObject>()); break;
    case ObjectClass::form:
    case ObjectClass::page:
    case ObjectClass::record: break;
    }
    return object;
}

// Reads the entries in file order into a flat list. Since each entry adds exactly one element or
// ends the load, an object's index in placed equals its index in "objects", and parent, children
// and fault indexes can be used for either.
std::vector<Placed> readObjects(const json& objects, StoredPictures& pictures) {
    if (!objects.is_array()) refuse("\"objects\" is not a list");
    if (objects.size() > limits::largestObjectCount)
        refuse("\"objects\" holds " + std::to_string(objects.size()) + " objects, more than the " +
               std::to_string(limits::largestObjectCount) + " a form may hold");
    std::vector<Placed> placed;
    DynArray<int> references;  // names and ids of the objects read so far -> index
    for (std::size_t index = 0; index < objects.size(); ++index) {
        const json& entry = objects[index];
        // Messages count objects from 1, while the index kept in the fault counts from 0: the
        // first entry is "object 1" with index 0.
        std::string where = "object " + std::to_string(index + 1);
        if (!entry.is_object()) refuseObject(static_cast<int>(index), where, "not an object");
        if (auto name = entry.find("name"); name != entry.end() && name->is_string())
            where += " (" + shortened(name->get<std::string>()) + ")";
        else if (auto id = entry.find("id"); id != entry.end() && id->is_string())
            where += " (id " + shortened(id->get<std::string>()) + ")";
        ObjectReader reader(entry, where, pictures, static_cast<int>(index));

        const std::string classText = reader.text("class").value_or("");
        const std::optional<ObjectClass> objectClass = describedClass(classText);
        if (!objectClass) reader.fault("unknown class \"" + classText + "\"");

        int parent = -1;
        if (auto parentName = reader.name("parent")) {
            // The object's own name and id are registered further down, so an object can't name
            // itself or a later one as its parent. That rules out cycles and lets the parent's
            // depth and class be read from placed at once.
            const int* found = references.find(*parentName);
            if (found == nullptr) reader.fault("parent \"" + *parentName + "\" does not exist or comes later");
            parent = *found;
        }
        const int depth = parent < 0 ? 1 : placed[parent].depth + 1;
        if (depth > limits::deepestNesting)
            reader.fault("lies " + std::to_string(depth) + " objects deep, more than the " +
                         std::to_string(limits::deepestNesting) + " a form may nest");
        // An object without a parent counts as lying on the page, so a Record at the top level
        // fails the TableFrame test below.
        const ObjectClass parentClass = parent < 0 ? ObjectClass::page : placed[parent].object->objectClass();
        if (objectClass == ObjectClass::record) {
            if (parentClass != ObjectClass::tableFrame) reader.fault("a Record must sit in a TableFrame");
            // The parent's children so far are enough to look at: the current object joins them
            // only after it has been read.
            for (int sibling : placed[parent].children)
                if (placed[sibling].object->is(ObjectClass::record)) reader.fault("a TableFrame holds one Record");
        }

        auto object = readObject(reader, *objectClass);
        object->setDescriptionIndex(static_cast<int>(index));
        auto id = reader.name("id");
        // Name and id share one set of references, so an id may not repeat another object's name.
        // An id equal to its own object's name, ignoring case, is skipped; otherwise name "Total"
        // with id "Total" would be refused as a duplicate of itself.
        for (const std::string* reference : {&object->name(), id ? static_cast<const std::string*>(&*id) : nullptr}) {
            if (reference == nullptr || reference->empty()) continue;
            if (reference != &object->name() && equalsNoCase(*reference, object->name())) continue;
            if (references.contains(*reference)) reader.fault("duplicate name or id \"" + *reference + "\"");
            // The object is not in placed yet, so the current size is the index it is about to
            // get. This line and the one that adds it to its parent's children must stay before
            // the push_back.
            references.set(*reference, static_cast<int>(placed.size()));
        }
        if (parent >= 0) placed[parent].children.push_back(static_cast<int>(placed.size()));
        placed.push_back({std::move(object), parent, {}, depth});
    }
    return placed;
}

// Adds the objects to the form in containment order, naming unnamed ones "#" + class + their
// place in that order (the form is 1, the page 2).
void buildTree(FormInstance& form, std::vector<Placed>& placed) {
    int running = 2;
    // Calls itself through the self parameter, since a lambda can't name itself. The recursion is
    // bounded by the nesting limit that readObjects has enforced.
    auto place = [&](auto& self, Object& parent, int index) -> void {
        Placed& entry = placed[index];
        // Counts named objects too, and before the children are visited. The first object on the
        // page is 3, its first child 4, whether or not either needs a generated name.
        ++running;
        if (entry.object->name().empty()) entry.object->nameUnnamed("#" + std::string(entry.object->className()) + std::to_string(running));
        Object& object = *entry.object;
        // Generated names first exist here, after readObjects compared the written ones, so a
        // clash with one of them can only show when the form takes the object.
        if (!form.adopt(parent, entry.object))
            refuseObject(index, "object " + std::to_string(index + 1), "duplicate name \"" + object.name() + "\"");
        for (int child : entry.children) self(self, object, child);
    };
    // Starts only from the objects on the page; the others are reached through their parents'
    // children lists, which keep the order of the description.
    for (int index = 0; index < static_cast<int>(placed.size()); ++index)
        if (placed[index].parent < 0) place(place, form.page(), index);
}

// Checks the title, page and objects before it makes the form, so most refusals come before any
// form exists.
std::unique_ptr<FormInstance> readForm(const json& description, const std::filesystem::path& file) {
    if (!description.is_object()) refuse("the description is not an object");
    StoredPictures pictures{file.parent_path(), {}, 0};
    ObjectReader top(description, "form", pictures);
    std::string title = top.text("title").value_or("");
    if (title.empty()) refuse("missing title");
    Rect pageRect{0, 0, 0, 0};
    // The name used when the page gives none; its 2 is the page's place in the numbering that
    // buildTree continues from 3.
    std::string pageName = "#Page2";
    if (const json* page = top.member("page")) {
        if (!page->is_object()) refuse("\"page\" is not an object");
        ObjectReader pageReader(*page, "page", pictures);
        pageRect.width = pageReader.whole("width", sizes).value_or(0);
        pageRect.height = pageReader.whole("height", sizes).value_or(0);
        pageName = pageReader.name("name").value_or(pageName);
    }
    const json* objects = top.member("objects");
    if (objects == nullptr) refuse("missing \"objects\"");
    std::vector<Placed> placed = readObjects(*objects, pictures);

    auto form = std::make_unique<FormInstance>(title, file, pageName, pageRect);
    form->setModuleName(top.text("module").value_or(""));
    buildTree(*form, placed);
    return form;
}

}  // namespace

namespace {

// Looks in one folder in two passes: file names first, which needs no file to be opened, and
// titles only when no name fits. A file name therefore wins over another file's title.
std::optional<std::filesystem::path> findDescriptionIn(const std::filesystem::path& folder,
                                                       std::string_view titleOrFileName,
                                                       std::vector<std::string>& unreadable) {
    std::vector<std::filesystem::path> descriptions;
    std::error_code failure;
    // Both the opening and the stepping report through failure instead of throwing. A folder that
    // can't be opened gives an empty list, and an error midway ends the listing with what was
    // found so far.
    for (std::filesystem::directory_iterator entry(folder, failure), end; !failure && entry != end;
         entry.increment(failure)) {
        std::error_code ignored;
        if (entry->is_regular_file(ignored) && equalsNoCase(entry->path().extension().string(), ".json"))
            descriptions.push_back(entry->path());
    }
    // The order in which a folder lists its files is unspecified; sorting makes the choice between
    // two files with the same title the same on each run.
    std::sort(descriptions.begin(), descriptions.end());
    for (const auto& file : descriptions)
        if (equalsNoCase(file.stem().string(), titleOrFileName)) return file;
    // Every other description is read for its title; one that cannot be read is passed over,
    // so that it keeps no other form from opening.
    for (const auto& file : descriptions) {
        std::string fault;
        std::optional<json> description = readJson(file, fault);
        if (!description) {
            unreadable.push_back(file.string() + ": " + fault);
            continue;
        }
        // Valid JSON that is not an object has no title to compare; it is passed over without an
        // entry in unreadable.
        if (!description->is_object()) continue;
        auto title = description->find("title");
        if (title != description->end() && title->is_string() && equalsNoCase(title->get<std::string>(), titleOrFileName))
            return file;
    }
    return std::nullopt;
}

}  // namespace

// The folders are searched in order and each one completely, so a title match in the first folder
// wins over a file name match in the second.
std::optional<std::filesystem::path> findFormDescription(const SearchPath& formPath, std::string_view titleOrFileName,
                                                         std::vector<std::string>* unreadable) {
    std::vector<std::string> passedOver;
    for (const auto& folder : formPath.folders())
        if (auto description = findDescriptionIn(folder, titleOrFileName, passedOver)) return description;
    // Handed over only when nothing was found. On success the caller's list is left untouched,
    // even if files were passed over on the way.
    if (unreadable != nullptr) *unreadable = std::move(passedOver);
    return std::nullopt;
}

// For callers that want one line of text: puts the file's path before the fault and drops the
// offset and object index. error is not written when the form loads.
std::unique_ptr<FormInstance> loadForm(const std::filesystem::path& description, std::string& error) {
    DescriptionRefusal refusal;
    std::unique_ptr<FormInstance> form = loadForm(description, refusal);
    if (form == nullptr) error = description.string() + ": " + refusal.fault;
    return form;
}

std::unique_ptr<FormInstance> loadForm(const std::filesystem::path& description, DescriptionRefusal& refusal) {
    // byteOffset is filled in only when the JSON itself is broken; a description that parses but
    // breaks a rule is located by objectIndex instead.
    std::optional<json> parsed = readJson(description, refusal.fault, &refusal.byteOffset);
    if (!parsed) {
        refusal.reason = refusal.fault;
        return nullptr;
    }
    try {
        return readForm(*parsed, description);
    } catch (const DescriptionFault& fault) {
        refusal.fault = fault.text;
        refusal.objectIndex = fault.objectIndex;
        // An empty reason marks a fault of the description as a whole, whose text has no object's
        // place to leave out.
        refusal.reason = fault.reason.empty() ? fault.text : fault.reason;
    } catch (const json::exception& fault) {
        refusal.fault = refusal.reason = fault.what();
    }
    return nullptr;
}

}  // namespace host
