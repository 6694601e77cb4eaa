/*
 * Keeps one snapshot of what the page shows behind one mutex. A writer takes the mutex, alters its
 * part, stamps that part with the version about to come and then calls changed(), which moves the
 * version on and wakes whoever waits. Readers leave with a copy of the snapshot, in which pictures
 * and object trees are shared by pointer, so a picture a reader may hold is replaced and not
 * written to. An open dialog waits on the same condition variable as the readers.
 */
#include "host/desk/protocol/PageState.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "host/desk/http/AccessToken.h"
#include "host/desk/protocol/AccessibleJson.h"

namespace host::desk {

namespace {

constexpr std::size_t startNameLength = 16;

// The areas of the patches from drawn into a picture of its size, row by row.
void copyAreas(const render::Frame& drawn, const std::vector<FramePatch>& patches, render::Frame& into) {
    // Strides count 32-bit words, not bytes. With 10 words a row, an area at x 3, y 2 starts at
    // word 23. Both frames must have the same size, since areas are clipped to drawn alone.
    const auto fromStride = static_cast<std::size_t>(drawn.wordsPerRow());
    const auto intoStride = static_cast<std::size_t>(into.wordsPerRow());
    for (const FramePatch& patch : patches) {
        const render::PixelRect area = patch.area.intersection(drawn.bounds());
        if (area.isEmpty()) continue;
        const std::uint32_t* from = drawn.pixels.data() + static_cast<std::size_t>(area.y) * fromStride + area.x;
        std::uint32_t* to = into.pixels.data() + static_cast<std::size_t>(area.y) * intoStride + area.x;
        const std::size_t rowBytes = static_cast<std::size_t>(area.width) * sizeof(std::uint32_t);
        for (int row = area.y; row < area.bottom(); ++row, from += fromStride, to += intoStride) std::memcpy(to, from, rowBytes);
    }
}

}  // namespace

PageState::PageState() { state_.start = makeAccessToken().substr(0, startNameLength); }

// Setters stamp version + 1 before calling this, so the stamp equals the version readers then see:
// at version 7 a part is stamped 8, and 8 is what this makes current. Calling it first would leave
// the stamp one ahead.
void PageState::changed() {
    ++state_.version;
    changed_.notify_all();
}

void PageState::setOpenableForms(std::vector<std::string> titles) {
    std::lock_guard lock(mutex_);
    state_.openableForms = std::move(titles);
    state_.formsVersion = state_.version + 1;
    changed();
}

void PageState::addWindow(WindowView window) {
    std::lock_guard lock(mutex_);
    state_.windows.push_back(std::move(window));
    state_.windowsVersion = state_.version + 1;
    changed();
}

void PageState::removeWindow(std::uint16_t handle) {
    std::lock_guard lock(mutex_);
    std::erase_if(state_.windows, [handle](const WindowView& window) { return window.handle == handle; });
    state_.frames.erase(handle);
    // The state's own reference must go too, or the closed window's pixels would stay in memory.
    drawnHere_.erase(handle);
    state_.accessible.erase(handle);
    state_.selections.erase(handle);
    rememberClosed(handle);
    state_.windowsVersion = state_.version + 1;
    // An empty statusWindow equals no handle, so a status line that no form wrote outlives every
    // window. Both stamps here get the same version, as changed() runs once.
    if (state_.statusWindow == handle) {
        state_.status.clear();
        state_.statusWindow.reset();
        state_.statusVersion = state_.version + 1;
    }
    changed();
}

void PageState::publishWholeFrame(std::uint16_t handle, int scale, std::shared_ptr<const render::Frame> pixels,
                                  InputTag input) {
    std::lock_guard lock(mutex_);
    WindowPicture& picture = state_.frames[handle];
    picture.number = nextFrameNumber_++;
    picture.scale = scale;
    picture.pixels = std::move(pixels);
    // The new pixels belong to the caller and are const. Forgetting the state's own picture makes
    // the next publishPatches copy them before it writes.
    drawnHere_.erase(handle);
    picture.input = std::move(input);
    // Earlier patches lead up to a picture that has been replaced, so a page that is behind must
    // take the whole frame.
    picture.updates.clear();
    changed();
}

void PageState::publishPatches(std::uint16_t handle, const render::Frame& drawn, std::vector<FramePatch>& patches,
                               const InputTag& input) {
    std::lock_guard lock(mutex_);
    WindowPicture& picture = state_.frames[handle];
    // The window's picture is brought up to date in place when the state made it and no reader
    // holds it; otherwise the state makes its own copy once, and a reader keeps what it has.
    std::shared_ptr<render::Frame>& own = drawnHere_[handle];
    // The two owners are drawnHere_ and the window's picture; a snapshot still held makes it three
    // or more. New snapshots need the mutex, so the count cannot rise after this test. If a reader
    // lets go just afterwards, the only cost is a copy that was not needed.
    const bool inPlace = own != nullptr && own == picture.pixels && own.use_count() == 2 && own->width == drawn.width &&
                         own->height == drawn.height;
    if (!inPlace) {
        const bool sameSize =
            picture.pixels != nullptr && picture.pixels->width == drawn.width && picture.pixels->height == drawn.height;
        // A picture of the same size is copied as it was, for the patches to be laid over it. With
        // no picture yet, or another size, drawn is copied whole.
        own = std::make_shared<render::Frame>(sameSize ? *picture.pixels : drawn);
        picture.pixels = own;
    }
    copyAreas(drawn, patches, *own);
    addUpdate(picture, patches, input);
    changed();
}

void PageState::addUpdate(WindowPicture& picture, std::vector<FramePatch>& patches, const InputTag& input) {
    // The oldest update, when it makes room, gives its patches' room back to the caller.
    FrameUpdate& update = picture.updates.pushOverOldest();
    // Frame numbers run over every window, so each update says which frame it follows.
    update.number = nextFrameNumber_++;
    // Must be read before picture.number moves on below. If this window is at 7 and another window
    // took 8, the update is number 9 and follows 7.
    update.follows = picture.number;
    // The swap hands the caller the replaced update's list; clearing it below drops its patches
    // but keeps its capacity.
    update.patches.swap(patches);
    update.input = input;
    picture.number = update.number;
    picture.input = input;
    patches.clear();
}

void PageState::setAccessibleDescription(std::uint16_t handle, std::shared_ptr<const AccessibleTree>& tree,
                                         std::shared_ptr<const std::string>& patch) {
    std::lock_guard lock(mutex_);
    AccessibleDescription& description = state_.accessible[handle];
    const std::uint64_t version = state_.version + 1;
    std::shared_ptr<const std::string> released;
    // Without a patch, or with no earlier tree for it to change, the chain is broken: the kept
    // patches go and pages need the whole tree.
    if (patch == nullptr || description.tree == nullptr) {
        description.patches.clear();
    } else {
        AccessiblePatch& newest = description.patches.pushOverOldest();
        // Taken out before the slot is overwritten, so the caller can get the oldest text back. A
        // slot never used before gives nullptr.
        released = std::move(newest.json);
        // Follows the description's old version, so this must come before that version is updated.
        // With the description at 12 and the state at 20, the patch is version 21 and follows 12.
        newest = {version, description.version, std::move(patch)};
    }
    description.version = version;
    description.tree.swap(tree);
    patch = std::move(released);
    changed();
}

void PageState::repeatAccessibleDescription(std::uint16_t handle) {
    std::lock_guard lock(mutex_);
    auto found = state_.accessible.find(handle);
    if (found == state_.accessible.end() || found->second.tree == nullptr) return;
    AccessibleDescription& description = found->second;
    auto repeat = std::make_shared<std::string>();
    writeFocusRepeat(handle, *description.tree, *repeat);
    const std::uint64_t version = state_.version + 1;
    // The tree stays as it is, but the version still moves on, so the repeat joins the chain like
    // any other patch.
    description.patches.pushOverOldest() = {version, description.version, std::move(repeat)};
    description.version = version;
    changed();
}

void PageState::setSelection(std::uint16_t handle, std::string text, InputTag input, bool answersInput) {
    std::lock_guard lock(mutex_);
    SelectionView& selection = state_.selections[handle];
    // Returning here leaves the version alone and wakes nobody. An answering input passes even
    // with the same text, so its tag gets published.
    if (selection.text == text && !answersInput) return;
    selection.text = std::move(text);
    selection.input = std::move(input);
    selection.version = state_.version + 1;
    changed();
}

void PageState::setStatus(std::string text, std::optional<std::uint16_t> writer) {
    std::lock_guard lock(mutex_);
    state_.status = std::move(text);
    // An empty line has no writer, so closing that window later does not publish the status again.
    state_.statusWindow = state_.status.empty() ? std::nullopt : writer;
    state_.statusVersion = state_.version + 1;
    changed();
}

void PageState::beep() {
    std::lock_guard lock(mutex_);
    // A running count, not a flag: two beeps between two snapshots show as a rise of two.
    ++state_.beeps;
    changed();
}

void PageState::setNotice(std::string text) {
    std::lock_guard lock(mutex_);
    state_.notice = std::move(text);
    state_.noticeVersion = state_.version + 1;
    changed();
}

void PageState::setRecording(std::string file) {
    std::lock_guard lock(mutex_);
    state_.recording = std::move(file);
    state_.recordingVersion = state_.version + 1;
    changed();
}

void PageState::setLayout(std::string json) {
    std::lock_guard lock(mutex_);
    state_.layout = std::move(json);
    state_.layoutVersion = state_.version + 1;
    changed();
}

void PageState::setInspection(std::string json) {
    std::lock_guard lock(mutex_);
    state_.inspection = std::move(json);
    state_.inspectionVersion = state_.version + 1;
    changed();
}

bool PageState::showDialogAndWait(std::string title, std::string text, std::optional<std::uint16_t> window) {
    std::unique_lock lock(mutex_);
    if (state_.stopping) return false;
    const std::uint64_t id = nextDialogId_++;
    state_.dialog = DialogView{id, std::move(title), std::move(text), window};
    state_.dialogVersion = state_.version + 1;
    changed();
    // Waiting releases the mutex, which lets closeDialog in. Every change wakes this wait, so the
    // id is checked again each time; a different id means this box is no longer the one shown.
    changed_.wait(lock, [&] { return state_.stopping || !state_.dialog || state_.dialog->id != id; });
    return !state_.stopping;
}

bool PageState::closeDialog(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    // A late close for an earlier box fails here and leaves the box now open alone.
    if (!state_.dialog || state_.dialog->id != id) return false;
    state_.dialog.reset();
    state_.dialogVersion = state_.version + 1;
    changed();
    return true;
}

PageSnapshot PageState::snapshotAfter(std::uint64_t seenVersion, std::chrono::milliseconds wait) const {
    std::unique_lock lock(mutex_);
    // When the wait runs out the state is copied all the same, so the caller may get a version it
    // has already seen. Once stopping is set, this returns without waiting.
    changed_.wait_for(lock, wait, [&] { return state_.stopping || state_.version > seenVersion; });
    return state_;
}

PageSnapshot PageState::snapshot() const {
    std::lock_guard lock(mutex_);
    return state_;
}

bool PageState::hasWindow(std::uint16_t handle) const {
    std::lock_guard lock(mutex_);
    return std::any_of(state_.windows.begin(), state_.windows.end(),
                       [handle](const WindowView& window) { return window.handle == handle; });
}

bool PageState::closedLately(std::uint16_t handle) const {
    std::lock_guard lock(mutex_);
    return std::find(closedLately_.begin(), closedLately_.end(), handle) != closedLately_.end();
}

void PageState::rememberClosed(std::uint16_t handle) {
    // Enough for every window a page can have had on screen when a reload or a rebuild closed them.
    constexpr std::size_t remembered = 64;
    // Handles are added one at a time, so testing for equality is enough to hold the list at 64.
    if (closedLately_.size() == remembered) closedLately_.pop_front();
    closedLately_.push_back(handle);
}

BoxCount PageState::boxes() const {
    std::lock_guard lock(mutex_);
    // Ids start at 1 and go up by one for each box, so a next id of 4 means three were opened.
    return {nextDialogId_ - 1, state_.dialog.has_value()};
}

bool PageState::isOpenable(const std::string& title) const {
    std::lock_guard lock(mutex_);
    return std::find(state_.openableForms.begin(), state_.openableForms.end(), title) != state_.openableForms.end();
}

int PageState::scale() const { return scale_.load(); }

// Moves no version and wakes no reader; the scale takes effect when it is next read.
void PageState::setScale(int scale) { scale_.store(scale); }

void PageState::stop() {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so a waiter cannot check its condition, miss this and then sleep
    // through the wake-up. Nothing here sets it back.
    state_.stopping = true;
    stopping_.store(true);
    changed();
}

bool PageState::isStopping() const { return stopping_.load(); }

}  // namespace host::desk
