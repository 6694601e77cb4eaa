/*
 * Walks a JSON text once, front to back, and notes byte offsets as it goes. positionsOf runs a
 * Scanner whose topObject handles the outermost object, while nested content is passed over by
 * value, object and array calling each other. These share one cursor, at_, which moves forward
 * only. Running out of text or meeting an unexpected character throws Stop, which run catches, so
 * the offsets gathered by then are still returned. lineColumnOf then turns such an offset into a
 * line and column.
 */
#include "app/check/SourcePositions.h"

#include <stdexcept>

namespace app::check {

namespace {

struct Stop {};  // the text ends or is not JSON: what was read so far stands

// Holds a reference to the text, so the text must outlive it. run moves the positions out, so a
// Scanner serves for one run.
class Scanner {
public:
    explicit Scanner(const std::string& text) : text_(text) {}

    SourcePositions run() {
        try {
            skipSpace();
            if (peek() == '{') topObject();
        } catch (const Stop&) {
        }
        return std::move(positions_);
    }

private:
    char peek() {
        if (at_ >= text_.size()) throw Stop{};
        return text_[at_];
    }
    void expect(char wanted) {
        if (peek() != wanted) throw Stop{};
        ++at_;
    }
    void skipSpace() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }
    // Leaves the cursor after the closing quote. A backslash takes the next character with it, so
    // an escaped quote does not end the string.
    std::string string() {
        expect('"');
        std::string read;
        for (char c = peek(); c != '"'; c = peek()) {
            ++at_;
            if (c == '\\') {
                const char escaped = peek();
                ++at_;
                read += escaped == 'u' ? '?' : escaped;  // keys of interest are plain ASCII
                // This may carry the cursor past the end of the text; the next peek then throws
                // Stop.
                if (escaped == 'u') at_ += 4;
            } else {
                read += c;
            }
        }
        ++at_;
        return read;
    }
    void value() {
        skipSpace();
        // A description nests a few levels; a text nested deeper is read no further, so that no
        // text can run the scanner out of stack.
        if (depth_ >= deepestNesting) throw Stop{};
        ++depth_;
        // Gives the level back on return and on Stop alike, so siblings do not add up: depth_
        // counts open values, not values read.
        struct Leave {
            int& depth;
            ~Leave() { --depth; }
        } leave{depth_};
        switch (peek()) {
        case '{':
            object([this](const std::string&) { value(); });
            break;
        case '[':
            array([this] { value(); });
            break;
        case '"':
            string();
            break;
        default:
            // A number, true, false or null is passed over up to the next delimiter, which is left
            // for the caller to read.
            while (at_ < text_.size() && text_[at_] != ',' && text_[at_] != '}' && text_[at_] != ']' &&
                   text_[at_] != ' ' && text_[at_] != '\n' && text_[at_] != '\r' && text_[at_] != '\t')
                ++at_;
        }
    }
    template <typename Member>
    void object(Member member) {
        expect('{');
        skipSpace();
        if (peek() == '}') {
            ++at_;
            return;
        }
        for (;;) {
            skipSpace();
            const std::string key = string();
            skipSpace();
            expect(':');
            member(key);
            skipSpace();
            if (peek() == ',') {
                ++at_;
                continue;
            }
            expect('}');
            return;
        }
    }
    template <typename Element>
    void array(Element element) {
        expect('[');
        skipSpace();
        if (peek() == ']') {
            ++at_;
            return;
        }
        for (;;) {
            element();
            skipSpace();
            if (peek() == ',') {
                ++at_;
                continue;
            }
            expect(']');
            return;
        }
    }
    void topObject() {
        object([this](const std::string& key) {
            skipSpace();
            // Noted before the value is read, so a value that breaks off still has its place. For
            // {"objects": [{}]} this stores 12, the offset of the "[", and the entry is stored as
            // 13. A repeated key keeps its last offset.
            positions_.topLevel[key] = at_;
            if (key == "objects" && peek() == '[') {
                array([this] {
                    skipSpace();
                    positions_.objects.push_back(at_);
                    value();
                });
            } else {
                value();
            }
        });
    }

    static constexpr int deepestNesting = 64;

    const std::string& text_;
    std::size_t at_ = 0;
    int depth_ = 0;
    SourcePositions positions_;
};

}  // namespace

SourcePositions positionsOf(const std::string& text) { return Scanner(text).run(); }

// An offset beyond the text gives the place after its last character. With "é{" in UTF-8 and
// offset 2, the first byte of é moves the column to 2 and the second does not count, so the brace
// stands at column 2.
LineColumn lineColumnOf(const std::string& text, std::size_t offset) {
    LineColumn place;
    for (std::size_t at = 0; at < offset && at < text.size(); ++at) {
        if (text[at] == '\n') {
            ++place.line;
            place.column = 1;
        } else if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
            ++place.column;  // continuation bytes belong to the character before
        }
    }
    return place;
}

}  // namespace app::check
