#pragma once
// What the page shows, shared between the event thread, which writes it, and the server's
// threads, which read it for the page: the open windows and their latest frames, the status
// line, the information box, the forms that can be opened, and notes of the desk itself.
// Every change moves a version on and wakes the readers; a reader sends the page only what
// is newer than what it sent before, so a slow page skips stale frames and never falls behind.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/desk/protocol/AccessibleTree.h"
#include "host/render/Frame.h"

namespace host::desk {

// The input that a frame answers: the page's own name for itself and its running number for
// the input, so that the page can tell how long its input took to show, and when the desk
// received it, so that the desk can tell its own share of that.
struct InputTag {
    std::string page;
    std::uint64_t sequence = 0;
    std::chrono::steady_clock::time_point received{};  // none for input the page did not send
};

struct WindowView {
    std::uint16_t handle = 0;
    std::string title;
    std::int32_t width = 0;  // page pixels at scale 1
    std::int32_t height = 0;
    std::string build{};  // which build of its module the form runs ("NAME.so 0123456789ab"); empty without one
};

// How a patch's pixels travel: a PNG picture, or the area's pixels as they are (red, green,
// blue and alpha bytes, row by row), which the page draws without decoding a picture.
enum class PatchEncoding { png, rgba };

// Part of a window's picture drawn again: its place in the frame's pixels and its pixels, in
// base64.
struct FramePatch {
    render::PixelRect area;
    std::shared_ptr<const std::string> encoded;
    PatchEncoding encoding = PatchEncoding::png;
};

// The last few of a window's updates, oldest first, in a ring of room made once: the newest
// takes the place of the oldest when the ring is full, so that filing one moves none of the
// others.
template <typename Entry, std::size_t capacity>
class KeptRing {
public:
    template <typename Ring, typename Value>
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = Value*;
        using reference = Value&;

        Iterator() = default;
        Iterator(Ring* ring, std::size_t index) : ring_(ring), index_(index) {}
        reference operator*() const { return (*ring_)[index_]; }
        pointer operator->() const { return &(*ring_)[index_]; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator was = *this;
            ++index_;
            return was;
        }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }

    private:
        Ring* ring_ = nullptr;
        std::size_t index_ = 0;
    };
    using iterator = Iterator<KeptRing, Entry>;
    using const_iterator = Iterator<const KeptRing, const Entry>;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    bool full() const { return size_ == capacity; }
    Entry& operator[](std::size_t index) { return slots_[slotOf(index)]; }
    const Entry& operator[](std::size_t index) const { return slots_[slotOf(index)]; }
    Entry& front() { return (*this)[0]; }
    Entry& back() { return (*this)[size_ - 1]; }
    const Entry& back() const { return (*this)[size_ - 1]; }
    iterator begin() { return {this, 0}; }
    iterator end() { return {this, size_}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }

    // The place of a new newest entry: a new one while the ring has room, else the oldest's,
    // as it was, for the caller to take what it holds and write over it.
    Entry& pushOverOldest() {
        if (size_ < capacity) {
            if (slots_.size() == size_) slots_.emplace_back();
            return slots_[slotOf(size_++)];
        }
        Entry& oldest = slots_[first_];
        first_ = (first_ + 1) % capacity;
        return oldest;
    }
    // Lets go of every entry and what it holds.
    void clear() {
        slots_.clear();
        first_ = 0;
        size_ = 0;
    }

private:
    std::size_t slotOf(std::size_t index) const { return (first_ + index) % capacity; }

    std::vector<Entry> slots_;
    std::size_t first_ = 0;  // the slot of the oldest entry
    std::size_t size_ = 0;
};

// How many updates a window keeps for the pages that are a little behind; so many patches of
// its accessible objects too.
inline constexpr std::size_t updatesKept = 32;

// One frame that changed only in places: the patches that bring the frame before it up to date.
struct FrameUpdate {
    std::uint64_t number = 0;
    std::uint64_t follows = 0;  // the number of the window's frame it updates
    std::vector<FramePatch> patches;
    InputTag input;
};

// A window's picture: the whole of its latest frame, and the updates since the last frame
// that was new as a whole, so that a page that saw the frame before an update needs only
// its patches. A page further behind, or new, gets the whole picture.
struct WindowPicture {
    std::uint64_t number = 0;  // running number over all frames of the desk
    int scale = 1;
    std::shared_ptr<const render::Frame> pixels;
    InputTag input;
    KeptRing<FrameUpdate, updatesKept> updates;  // oldest first, each following the one before, the last at number
};

// The text selected in a window's focus field, for the page's copy and cut: the page copies
// it at once when it is as new as the page's last input to the window.
struct SelectionView {
    std::string text;
    InputTag input;  // the input after which the text was taken
    std::uint64_t version = 0;
};

struct DialogView {
    std::uint64_t id = 0;
    std::string title;
    std::string text;
    std::optional<std::uint16_t> window;  // of the form that raised it, when one did
};

// A change of a window's accessible objects, as the page applies it (AccessibleJson.h).
struct AccessiblePatch {
    std::uint64_t version = 0;
    std::uint64_t follows = 0;  // the version of the description it changes
    std::shared_ptr<const std::string> json;
};

// The accessible objects of a window's form (AccessibleTree.h): the whole of the latest, which
// a page that is new or far behind is sent, and the patches since the first, for a page that
// holds the description one of them follows.
struct AccessibleDescription {
    std::uint64_t version = 0;
    std::shared_ptr<const AccessibleTree> tree;
    KeptRing<AccessiblePatch, updatesKept> patches;  // oldest first, each following the one before, the last at version
};

struct PageSnapshot {
    std::uint64_t version = 0;
    // A name of this start of the desk, new at each start: a page that reconnects tells by it
    // whether the desk it shows has restarted, and its windows with it.
    std::string start;
    std::uint64_t formsVersion = 0;
    std::vector<std::string> openableForms;
    std::uint64_t windowsVersion = 0;
    std::vector<WindowView> windows;  // in the order they opened
    std::map<std::uint16_t, WindowPicture> frames;
    std::map<std::uint16_t, AccessibleDescription> accessible;
    std::map<std::uint16_t, SelectionView> selections;
    std::uint64_t statusVersion = 0;
    std::string status;
    std::optional<std::uint16_t> statusWindow;  // of the form that wrote the status line
    std::uint64_t dialogVersion = 0;
    std::optional<DialogView> dialog;
    std::uint64_t noticeVersion = 0;
    std::string notice;
    std::uint64_t recordingVersion = 0;
    // The windows as the person left them (DeskLayout.h), given once the desk has opened its
    // start forms; none before (layoutVersion 0).
    std::uint64_t layoutVersion = 0;
    std::string layout;
    std::string recording;  // the file a recording is written to; empty when none is
    std::uint64_t inspectionVersion = 0;
    std::string inspection;  // JSON of the object the inspector last looked at; "null" for none
    std::uint64_t beeps = 0;
    bool stopping = false;
};

// The information boxes the desk has shown, and whether one is open now, read together.
struct BoxCount {
    std::uint64_t opened = 0;
    bool open = false;
};

class PageState {
public:
    PageState();

    // Written by the event thread.
    void setOpenableForms(std::vector<std::string> titles);
    void addWindow(WindowView window);
    // The status line goes with the window of the form that wrote it.
    void removeWindow(std::uint16_t handle);
    // A frame new as a whole (the first of a window, or at another scale).
    void publishWholeFrame(std::uint16_t handle, int scale, std::shared_ptr<const render::Frame> pixels,
                           InputTag input);
    // A frame that changed in the places of patches, of which only those places are taken
    // from drawn. The patches move in; the list comes back empty with room the state no
    // longer needs, so that a steady stream of frames makes no room of its own.
    void publishPatches(std::uint16_t handle, const render::Frame& drawn, std::vector<FramePatch>& patches,
                        const InputTag& input);
    // The accessible objects of the window's form, and the patch that brings the last
    // description to them (nullptr: the page is sent them whole). Both move in; tree and patch
    // come back holding what the state let go of (or nullptr), for the caller to write the next
    // ones into when no reader holds them any more, so that a steady stream of descriptions
    // makes no room of its own.
    void setAccessibleDescription(std::uint16_t handle, std::shared_ptr<const AccessibleTree>& tree,
                                  std::shared_ptr<const std::string>& patch);
    // Sends the focus again, unchanged: the page moved its focus where the host's did not go.
    void repeatAccessibleDescription(std::uint16_t handle);
    // The window's selected text after input; a page learns of it when it changed, and after
    // every input that answers (anything but a pointer move) so that it knows it is current.
    void setSelection(std::uint16_t handle, std::string text, InputTag input, bool answersInput);
    // writer: the window of the form whose step wrote it, when a form's did.
    void setStatus(std::string text, std::optional<std::uint16_t> writer = std::nullopt);
    void beep();
    // A note of the desk itself for the person (a form that failed to open), not a host message.
    void setNotice(std::string text);
    // The file the desk records the session into; empty when it records none.
    void setRecording(std::string file);
    // The windows as the person left them, as JSON (DeskLayout.h).
    void setLayout(std::string json);
    // What the inspector found under the pointer (ObjectInspection), as JSON.
    void setInspection(std::string json);

    // Shows the box over the window of the form that raised it (none: over the desk) and waits
    // until the page closes it, or until the desk stops; false when it was not closed by the
    // person.
    bool showDialogAndWait(std::string title, std::string text, std::optional<std::uint16_t> window = std::nullopt);

    // Read by the server's threads.
    // A copy of the state once its version is beyond seenVersion, or when the wait runs out
    // or the desk stops.
    PageSnapshot snapshotAfter(std::uint64_t seenVersion, std::chrono::milliseconds wait) const;
    PageSnapshot snapshot() const;
    // Closes the box the page shows; false when no box with that id is open.
    bool closeDialog(std::uint64_t id);
    bool hasWindow(std::uint16_t handle) const;
    // Whether the window was among the last ones taken off the page: input a page sent it before
    // it heard of the close is late, not wrong.
    bool closedLately(std::uint16_t handle) const;
    BoxCount boxes() const;
    bool isOpenable(const std::string& title) const;

    // The scale at which frames are drawn (1 or 2), as the page asks for its screen.
    int scale() const;
    void setScale(int scale);

    // Wakes every waiter for good: readers end their streams, an open box returns.
    void stop();
    bool isStopping() const;

private:
    void changed();  // with the mutex held
    void rememberClosed(std::uint16_t handle);  // with the mutex held
    // Files an update of the window's picture, the oldest making room when too many are kept.
    void addUpdate(WindowPicture& picture, std::vector<FramePatch>& patches, const InputTag& input);

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    PageSnapshot state_;
    // The windows' pictures the state made itself, which it may bring up to date in place.
    std::map<std::uint16_t, std::shared_ptr<render::Frame>> drawnHere_;
    // The handles of the windows closed last, the oldest first.
    std::deque<std::uint16_t> closedLately_;
    std::uint64_t nextFrameNumber_ = 1;
    std::uint64_t nextDialogId_ = 1;
    // Asked by the event thread at every frame, so read without the mutex.
    std::atomic<int> scale_ = 1;
    std::atomic<bool> stopping_ = false;  // as state_.stopping
};

}  // namespace host::desk
