#include "host/desk/protocol/EventStream.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/desk/protocol/AccessibleJson.h"
#include "host/desk/protocol/Base64.h"
#include "host/render/FormRenderer.h"

namespace host::desk {

namespace {

// Texts of forms are bytes and may hold broken UTF-8: such bytes are replaced, never thrown on.
constexpr int reconnectMilliseconds = 1000;

std::string jsonText(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string event(std::string_view name, const std::string& data) {
    std::string text;
    text.reserve(name.size() + data.size() + 16);
    text.append("event: ").append(name).append("\ndata: ").append(data).append("\n\n");
    return text;
}

// Names this start of the desk, and has the page try again a second after the stream ends
// (the desk stopped, or restarted) rather than the browser's three.
std::string startEvent(const PageSnapshot& snapshot) {
    return "retry: " + std::to_string(reconnectMilliseconds) + "\n" +
           event("desk", jsonText(nlohmann::json{{"start", snapshot.start}}));
}

std::string windowsEvent(const PageSnapshot& snapshot) {
    nlohmann::json windows = nlohmann::json::array();
    for (const WindowView& window : snapshot.windows)
        windows.push_back({{"window", window.handle},
                           {"title", window.title},
                           {"width", window.width},
                           {"height", window.height},
                           {"build", window.build}});
    return event("windows", jsonText(nlohmann::json{{"windows", windows}}));
}

struct PatchText {
    render::PixelRect area;
    const std::string* encoded;
    PatchEncoding encoding;
};

// The milliseconds from the desk's receiving the input to now, as the frame's text is complete.
double millisecondsSince(std::chrono::steady_clock::time_point received) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - received).count();
}

bool wasReceived(const InputTag& input) { return input.received != std::chrono::steady_clock::time_point{}; }

// Written by hand around the pictures, which are long and need no escaping (base64).
std::string frameEvent(std::uint16_t handle, std::uint64_t number, std::optional<std::uint64_t> follows,
                       int scale, const InputTag& input, const std::vector<PatchText>& patches) {
    nlohmann::json head{{"window", handle}, {"frame", number}, {"scale", scale}, {"whole", !follows},
                        {"page", input.page}, {"input", input.sequence}};
    if (follows) head["follows"] = *follows;
    std::string data = jsonText(head);
    data.pop_back();  // the closing brace
    data.append(",\"patches\":[");
    for (std::size_t index = 0; index < patches.size(); ++index) {
        const PatchText& patch = patches[index];
        if (index > 0) data.push_back(',');
        if (patch.encoding == PatchEncoding::png) {
            data.append(jsonText({{"x", patch.area.x}, {"y", patch.area.y}}));
            data.pop_back();
            data.append(",\"png\":\"").append(*patch.encoded).append("\"}");
        } else {
            data.append(jsonText(
                {{"x", patch.area.x}, {"y", patch.area.y}, {"width", patch.area.width}, {"height", patch.area.height}}));
            data.pop_back();
            data.append(",\"rgba\":\"").append(*patch.encoded).append("\"}");
        }
    }
    data.push_back(']');
    // Last, so that it counts the making of the text too.
    if (wasReceived(input)) data.append(",\"desk\":").append(jsonText(millisecondsSince(input.received)));
    data.push_back('}');
    return event("frame", data);
}

// The whole picture, for a page that has none of the frames its updates follow.
std::string wholeFrameEvent(std::uint16_t handle, const WindowPicture& picture) {
    if (picture.pixels == nullptr) return {};
    const std::string png = base64Of(render::encodePng(*picture.pixels));
    return frameEvent(handle, picture.number, std::nullopt, picture.scale, picture.input,
                      {{picture.pixels->bounds(), &png, PatchEncoding::png}});
}

// The updates after the frame the page has, when it has one they follow.
std::optional<std::string> updateEvents(std::uint16_t handle, const WindowPicture& picture, std::uint64_t sent) {
    auto first = std::find_if(picture.updates.begin(), picture.updates.end(),
                              [sent](const FrameUpdate& update) { return update.follows == sent; });
    if (sent == 0 || first == picture.updates.end()) return std::nullopt;
    std::string text;
    for (auto update = first; update != picture.updates.end(); ++update) {
        std::vector<PatchText> patches;
        for (const FramePatch& patch : update->patches) patches.push_back({patch.area, patch.encoded.get(), patch.encoding});
        text += frameEvent(handle, update->number, update->follows, picture.scale, update->input, patches);
    }
    return text;
}

// The patches from the description the page holds (sent) to the latest, or the latest whole
// when the page holds none of those the patches follow.
std::string accessibleEvents(std::uint16_t handle, const AccessibleDescription& description, std::uint64_t sent) {
    const auto first = std::find_if(description.patches.begin(), description.patches.end(),
                                    [sent](const AccessiblePatch& patch) { return patch.follows == sent; });
    if (sent == 0 || first == description.patches.end()) {
        std::string whole;
        writeAccessibleTree(handle, *description.tree, whole);
        return event("access", whole);
    }
    std::string text;
    for (auto patch = first; patch != description.patches.end(); ++patch) text += event("access", *patch->json);
    return text;
}

std::string dialogEvent(const PageSnapshot& snapshot) {
    nlohmann::json dialog = nullptr;
    if (snapshot.dialog)
        dialog = {{"id", snapshot.dialog->id},
                  {"title", snapshot.dialog->title},
                  {"text", snapshot.dialog->text},
                  {"window", snapshot.dialog->window ? nlohmann::json(*snapshot.dialog->window) : nlohmann::json()}};
    return event("dialog", jsonText(nlohmann::json{{"dialog", dialog}}));
}

}  // namespace

std::string EventStream::eventsFor(const PageSnapshot& snapshot) {
    std::string text;
    const bool first = !started_;
    started_ = true;
    seenVersion_ = snapshot.version;

    if (first) text += startEvent(snapshot);
    if (first || snapshot.formsVersion > formsVersion_) {
        formsVersion_ = snapshot.formsVersion;
        text += event("forms", jsonText(nlohmann::json{{"forms", snapshot.openableForms}}));
    }
    if (first || snapshot.windowsVersion > windowsVersion_) {
        windowsVersion_ = snapshot.windowsVersion;
        text += windowsEvent(snapshot);
        std::erase_if(framesSent_, [&](const auto& sent) { return !snapshot.frames.contains(sent.first); });
        std::erase_if(accessibleSent_, [&](const auto& sent) { return !snapshot.accessible.contains(sent.first); });
    }
    if (snapshot.layoutVersion > layoutVersion_) {
        layoutVersion_ = snapshot.layoutVersion;
        text += event("layout", snapshot.layout);
    }
    for (const auto& [handle, picture] : snapshot.frames) {
        std::uint64_t& sent = framesSent_[handle];
        if (sent >= picture.number) continue;
        std::optional<std::string> updates = updateEvents(handle, picture, sent);
        text += updates ? *updates : wholeFrameEvent(handle, picture);
        sent = picture.number;
    }
    std::erase_if(selectionsSent_, [&](const auto& sent) { return !snapshot.selections.contains(sent.first); });
    for (const auto& [handle, selection] : snapshot.selections) {
        std::uint64_t& sent = selectionsSent_[handle];
        if (sent >= selection.version) continue;
        sent = selection.version;
        text += event("selection", jsonText(nlohmann::json{{"window", handle}, {"text", selection.text},
                                                           {"page", selection.input.page}, {"input", selection.input.sequence}}));
    }
    for (const auto& [handle, description] : snapshot.accessible) {
        std::uint64_t& sent = accessibleSent_[handle];
        if (sent >= description.version || description.tree == nullptr) continue;
        text += accessibleEvents(handle, description, sent);
        sent = description.version;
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
    if (first || snapshot.recordingVersion > recordingVersion_) {
        recordingVersion_ = snapshot.recordingVersion;
        nlohmann::json file = snapshot.recording.empty() ? nlohmann::json() : nlohmann::json(snapshot.recording);
        text += event("recording", jsonText(nlohmann::json{{"file", file}}));
    }
    if (snapshot.inspectionVersion > inspectionVersion_) {
        inspectionVersion_ = snapshot.inspectionVersion;
        text += event("inspect", snapshot.inspection);
    }
    if (snapshot.beeps > beeps_) {
        if (!first) text += event("beep", "{}");
        beeps_ = snapshot.beeps;
    }
    return text;
}

std::string EventStream::keepAlive() { return ": idle\n\n"; }

}  // namespace host::desk
