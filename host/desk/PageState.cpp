/*
 * Keeps the desk's current state behind one mutex and hands out copies of it. A writer changes the
 * state, stamps the part it touched with the version about to come, and calls changed, which moves
 * the version on and wakes the waiters. Readers wait in snapshotAfter for a version beyond the one
 * they saw and compare the stamps to find what is new. The same condition variable holds up
 * showDialogAndWait until closeDialog or stop releases it.
 */
#include "host/desk/PageState.h"

#include <algorithm>

#include "host/desk/AccessToken.h"

namespace host::desk {

namespace {
constexpr std::size_t startNameLength = 16;
}

// No lock is needed, as no other thread can reach the object while it is being built.
PageState::PageState() { state_.start = makeAccessToken().substr(0, startNameLength); }

// Stamps are set to version + 1 before this call, so they equal the new version: at version 7, a
// new status gets 8 and so does the state. All waiters are woken because readers and an open box
// wait on the same variable, and waking one could pick the wrong one.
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

// Clears everything kept under the handle, so that a later window with the same number does not
// inherit an old picture or selection.
void PageState::removeWindow(std::uint16_t handle) {
    std::lock_guard lock(mutex_);
    std::erase_if(state_.windows, [handle](const WindowView& window) { return window.handle == handle; });
    state_.frames.erase(handle);
    state_.accessible.erase(handle);
    state_.selections.erase(handle);
    state_.windowsVersion = state_.version + 1;
    // An empty statusWindow equals no handle, so a status without a writer outlasts every window.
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
    picture.input = std::move(input);
    // Older updates lead up to a frame this one replaces, so they cannot be applied to it.
    picture.updates.clear();
    changed();
}

// Expects a whole frame published before for the window, since the scale is kept from it and the
// update follows its number. If window A has frame 1 and window B frame 2, the next update of A is
// number 3 and follows 1.
void PageState::publishUpdate(std::uint16_t handle, std::shared_ptr<const render::Frame> pixels,
                              std::vector<FramePatch> patches, InputTag input) {
    std::lock_guard lock(mutex_);
    WindowPicture& picture = state_.frames[handle];
    // Frame numbers run over every window, so each update says which frame it follows.
    FrameUpdate update{nextFrameNumber_++, picture.number, std::move(patches), input};
    picture.number = update.number;
    picture.pixels = std::move(pixels);
    picture.input = std::move(input);
    picture.updates.push_back(std::move(update));
    // The 33rd update pushes out the oldest; a page that has not seen the frame the oldest
    // remaining one follows needs the whole picture.
    if (picture.updates.size() > updatesKept) picture.updates.pop_front();
    changed();
}

void PageState::setAccessibleDescription(std::uint16_t handle, std::string json) {
    std::lock_guard lock(mutex_);
    AccessibleDescription& description = state_.accessible[handle];
    if (description.json != nullptr && *description.json == json) return;
    // A new string is made and the old one left untouched, because snapshots already handed out
    // may still share it.
    description.json = std::make_shared<const std::string>(std::move(json));
    description.version = state_.version + 1;
    changed();
}

void PageState::repeatAccessibleDescription(std::uint16_t handle) {
    std::lock_guard lock(mutex_);
    auto description = state_.accessible.find(handle);
    if (description == state_.accessible.end()) return;
    description->second.version = state_.version + 1;
    changed();
}

void PageState::setSelection(std::uint16_t handle, std::string text, InputTag input, bool answersInput) {
    std::lock_guard lock(mutex_);
    SelectionView& selection = state_.selections[handle];
    // An unchanged text still goes through when it answers an input, as the new tag tells the page
    // which input it belongs to.
    if (selection.text == text && !answersInput) return;
    selection.text = std::move(text);
    selection.input = std::move(input);
    selection.version = state_.version + 1;
    changed();
}

void PageState::setStatus(std::string text, std::optional<std::uint16_t> writer) {
    std::lock_guard lock(mutex_);
    state_.status = std::move(text);
    // Clearing the status also forgets its writer, so closing that window later does not announce
    // a status change.
    state_.statusWindow = state_.status.empty() ? std::nullopt : writer;
    state_.statusVersion = state_.version + 1;
    changed();
}

void PageState::beep() {
    std::lock_guard lock(mutex_);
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

bool PageState::showDialogAndWait(std::string title, std::string text, std::optional<std::uint16_t> window) {
    std::unique_lock lock(mutex_);
    if (state_.stopping) return false;
    const std::uint64_t id = nextDialogId_++;
    state_.dialog = DialogView{id, std::move(title), std::move(text), window};
    state_.dialogVersion = state_.version + 1;
    changed();
    // Waiting releases the mutex, so other threads can go on. The id is compared because box 4 may
    // already be open by the time the waiter for box 3 runs; testing only for no box would keep it
    // waiting.
    changed_.wait(lock, [&] { return state_.stopping || !state_.dialog || state_.dialog->id != id; });
    return !state_.stopping;
}

bool PageState::closeDialog(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    if (!state_.dialog || state_.dialog->id != id) return false;
    state_.dialog.reset();
    state_.dialogVersion = state_.version + 1;
    changed();
    return true;
}

PageSnapshot PageState::snapshotAfter(std::uint64_t seenVersion, std::chrono::milliseconds wait) const {
    std::unique_lock lock(mutex_);
    // The result is returned on a timeout too, so its version may equal seenVersion. Once stopping
    // is set the call no longer waits.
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

BoxCount PageState::boxes() const {
    std::lock_guard lock(mutex_);
    // Ids start at 1 and go up by one a box, so with 3 as the next id, two have been opened.
    return {nextDialogId_ - 1, state_.dialog.has_value()};
}

bool PageState::isOpenable(const std::string& title) const {
    std::lock_guard lock(mutex_);
    return std::find(state_.openableForms.begin(), state_.openableForms.end(), title) != state_.openableForms.end();
}

int PageState::scale() const {
    std::lock_guard lock(mutex_);
    return scale_;
}

// The scale is not part of the snapshot, so setting it moves no version and wakes no reader.
void PageState::setScale(int scale) {
    std::lock_guard lock(mutex_);
    scale_ = scale;
}

void PageState::stop() {
    std::lock_guard lock(mutex_);
    state_.stopping = true;
    changed();
}

bool PageState::isStopping() const {
    std::lock_guard lock(mutex_);
    return state_.stopping;
}

}  // namespace host::desk
