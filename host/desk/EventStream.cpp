/*
 * Turns a snapshot of the page's state into the text of server-sent events, holding what one
 * stream has already sent. The versions, frame numbers and beep count kept from call to call are
 * compared with the snapshot's, so that a later call gives just what has changed. The first call
 * sends the lists, status and dialog whatever their versions, which lets a newly connected page
 * start from nothing.
 */
#include "host/desk/EventStream.h"

#include <nlohmann/json.hpp>

namespace host::desk {

namespace {

// Texts of forms are bytes and may hold broken UTF-8: such bytes are replaced, never thrown on.
std::string jsonText(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The 16 spare characters are the fixed text: 7 for "event: ", 7 for the line break and "data: ",
// 2 for the closing blank line. The data must be a single line, since a line break would end its
// field; JSON dumped without indentation escapes those in its strings.
std::string event(std::string_view name, const std::string& data) {
    std::string text;
    text.reserve(name.size() + data.size() + 16);
    text.append("event: ").append(name).append("\ndata: ").append(data).append("\n\n");
    return text;
}

std::string windowsEvent(const PageSnapshot& snapshot) {
    nlohmann::json windows = nlohmann::json::array();
    for (const WindowView& window : snapshot.windows)
        windows.push_back(
            {{"window", window.handle}, {"title", window.title}, {"width", window.width}, {"height", window.height}});
    return event("windows", jsonText(nlohmann::json{{"windows", windows}}));
}

// Written by hand around the picture, which is long and needs no escaping (base64).
std::string frameEvent(std::uint16_t handle, const FrameView& frame) {
    nlohmann::json head{{"window", handle},
                        {"frame", frame.number},
                        {"scale", frame.scale},
                        {"page", frame.input.page},
                        {"input", frame.input.sequence}};
    std::string data = jsonText(head);
    // The brace is taken off so that the picture can be added as a last member, and is put back
    // after it.
    data.pop_back();  // the closing brace
    data.append(",\"png\":\"").append(frame.pngBase64 ? *frame.pngBase64 : std::string()).append("\"}");
    return event("frame", data);
}

std::string dialogEvent(const PageSnapshot& snapshot) {
    // Stays null when no box is open, so that closing one also reaches the page, as
    // {"dialog":null}.
    nlohmann::json dialog = nullptr;
    if (snapshot.dialog)
        dialog = {{"id", snapshot.dialog->id}, {"title", snapshot.dialog->title}, {"text", snapshot.dialog->text}};
    return event("dialog", jsonText(nlohmann::json{{"dialog", dialog}}));
}

}  // namespace

std::string EventStream::eventsFor(const PageSnapshot& snapshot) {
    std::string text;
    const bool first = !started_;
    started_ = true;
    seenVersion_ = snapshot.version;

    if (first) text += event("forms", jsonText(nlohmann::json{{"forms", snapshot.openableForms}}));
    if (first || snapshot.windowsVersion > windowsVersion_) {
        windowsVersion_ = snapshot.windowsVersion;
        text += windowsEvent(snapshot);
        // Forgets windows that are gone: a later window with the same handle, whose frames count
        // from a lower number, would otherwise be skipped below.
        std::erase_if(framesSent_, [&](const auto& sent) { return !snapshot.frames.contains(sent.first); });
    }
    for (const auto& [handle, frame] : snapshot.frames) {
        auto sent = framesSent_.find(handle);
        // Only a newer frame goes out. If 5 was sent and the snapshot holds 7, then 7 is sent and
        // 6 is left out.
        if (sent != framesSent_.end() && sent->second >= frame.number) continue;
        framesSent_[handle] = frame.number;
        text += frameEvent(handle, frame);
    }
    if (first || snapshot.statusVersion > statusVersion_) {
        statusVersion_ = snapshot.statusVersion;
        text += event("status", jsonText(nlohmann::json{{"text", snapshot.status}}));
    }
    if (first || snapshot.dialogVersion > dialogVersion_) {
        dialogVersion_ = snapshot.dialogVersion;
        text += dialogEvent(snapshot);
    }
    if (snapshot.noticeVersion > noticeVersion_) {
        noticeVersion_ = snapshot.noticeVersion;
        text += event("notice", jsonText(nlohmann::json{{"text", snapshot.notice}}));
    }
    if (snapshot.beeps > beeps_) {
        // Beeps from before the stream began are counted but not sounded, and several since the
        // last call make one event: from 2 to 5 is a single beep.
        if (!first) text += event("beep", "{}");
        beeps_ = snapshot.beeps;
    }
    return text;
}

// A line that starts with a colon is a comment in an event stream: it puts traffic on the
// connection without raising an event in the page.
std::string EventStream::keepAlive() { return ": idle\n\n"; }

}  // namespace host::desk
