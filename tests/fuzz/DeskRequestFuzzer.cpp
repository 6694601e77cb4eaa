// The desk's requests come from any program that reaches its port: any bodies at all. Each
// input's first byte picks what reads it (the body of one of the page's requests, a key the
// page forwards, or the Host header and tokens the guard checks) and the rest is what is read.
// Every reading ends in a request or in a refusal that says what is wrong, and what a request
// carries keeps within what the host takes: points within the reach of a form, wheel turns
// bounded, typed text one printable character a key, pasted text valid UTF-8.
//   first byte's low four bits: 0 input, 1 open, 2 close, 3 dialog, 4 scale, 5 a key (Shift,
//   Ctrl and Alt in the top bits), 7 active, 8 record, any other the Host header and the tokens
//   (query, a line break, header)

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "fuzz/FuzzSupport.h"
#include "host/desk/PageCommands.h"
#include "host/desk/protocol/PageKeys.h"
#include "host/desk/protocol/PageRequests.h"
#include "host/desk/http/RequestGuard.h"
#include "host/runtime/text/UnicodeText.h"

namespace {

using olva::fuzz::require;

// Twips: a hundred thousand page pixels, farther than any form reaches.
constexpr std::int32_t farthestTwips = 100'000 * 15;
constexpr std::int32_t mostWheelLines = 10'000;

void requireWithinReach(const host::desk::PointerInput& pointer) {
    require(std::abs(pointer.point.x()) <= farthestTwips && std::abs(pointer.point.y()) <= farthestTwips,
            "a pointer's point lies within the reach of a form");
    require(std::abs(pointer.lines) <= mostWheelLines, "a wheel turns a bounded number of lines");
}

void requirePrintable(const host::desk::TextInput& typed) {
    require(!typed.strokes.empty(), "text types at least one key");
    for (const host::play::KeyStroke& stroke : typed.strokes)
        require(!stroke.character.empty() && host::isValidUtf8(stroke.character) &&
                    !host::desk::isControlCharacter(stroke.character),
                "each key of a text types one printable character");
}

void requireCarried(const host::desk::PageInput& input) {
    if (const auto* pointer = std::get_if<host::desk::PointerInput>(&input.input)) requireWithinReach(*pointer);
    if (const auto* typed = std::get_if<host::desk::TextInput>(&input.input)) requirePrintable(*typed);
    if (const auto* clipboard = std::get_if<host::desk::ClipboardInput>(&input.input))
        require(host::isValidUtf8(clipboard->text), "a paste's text is valid UTF-8");
    require(input.tag.page.size() <= 32, "a page name is short");
}

void requireComposable(const host::desk::ComposingRequest& composing) {
    const std::string& text = composing.text;
    require(host::isValidUtf8(text), "a composition is valid UTF-8");
    for (char byte : text)
        require(static_cast<unsigned char>(byte) >= 0x20 && byte != 0x7F, "a composition holds no control character");
    require(composing.cursor <= text.size() &&
                (composing.cursor == text.size() || (static_cast<unsigned char>(text[composing.cursor]) & 0xC0) != 0x80),
            "a composition's cursor stands at a character's start within it");
}

// The names the desk on 127.0.0.1:8080 answers to, in any letter case.
bool isDeskHost(std::string_view host) {
    std::string lower(host);
    for (char& character : lower)
        if (character >= 'A' && character <= 'Z') character = static_cast<char>(character - 'A' + 'a');
    return lower == "127.0.0.1:8080" || lower == "localhost:8080";
}

template <typename Reading>
void requireAnswer(const Reading& reading, const std::string& error) {
    require(reading.has_value() || !error.empty(), "a refused request says what is wrong");
}

void readRequest(std::uint8_t choice, std::string_view body) {
    std::string error;
    switch (choice & 0x0F) {
    case 0: {
        const auto input = host::desk::readInputRequest(body, error);
        requireAnswer(input, error);
        if (input) {
            requireCarried(*input);
            host::desk::coalescingKeyOf(*input);
            host::desk::answersWithSelection(*input);
        }
        return;
    }
    case 1: requireAnswer(host::desk::readOpenRequest(body, error), error); return;
    case 2: requireAnswer(host::desk::readCloseRequest(body, error), error); return;
    case 3: requireAnswer(host::desk::readDialogRequest(body, error), error); return;
    case 4: {
        const auto scale = host::desk::readScaleRequest(body, error);
        requireAnswer(scale, error);
        if (scale) require(*scale == 1 || *scale == 2, "a scale is 1 or 2");
        return;
    }
    case 5: {
        const auto stroke =
            host::desk::keyOfPage(body, {(choice & 0x80) != 0, (choice & 0x40) != 0, (choice & 0x20) != 0});
        // The page's keys come in JSON strings, which are valid UTF-8.
        if (stroke && host::isValidUtf8(body)) require(host::isValidUtf8(stroke->character), "a key types valid UTF-8");
        host::desk::isControlCharacter(body);
        return;
    }
    case 7: requireAnswer(host::desk::readActiveRequest(body, error), error); return;
    case 8: requireAnswer(host::desk::readRecordRequest(body, error), error); return;
    case 9: {
        const auto composing = host::desk::readComposingRequest(body, error);
        requireAnswer(composing, error);
        if (composing) requireComposable(*composing);
        return;
    }
    default: {
        constexpr std::string_view token = "token-of-the-desk";
        const host::desk::RequestGuard guard(std::string(token), 8080, "127.0.0.1");
        if (guard.isHostAllowed(body)) require(isDeskHost(body), "only the desk's own names pass as its Host");
        const auto split = body.find('\n');
        const std::string_view query = body.substr(0, split);
        const std::string_view header = split == std::string_view::npos ? std::string_view() : body.substr(split + 1);
        if (guard.isTokenValid(query, header)) require(query == token || header == token, "only the desk's token passes");
        require(guard.isTokenValid(std::nullopt, query) == (query == token), "only the desk's token passes, and it does");
        return;
    }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    readRequest(data[0], std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    return 0;
}
