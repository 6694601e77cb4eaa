#pragma once
// What each request of the page does to the host, as tasks for the event thread. A task
// looks its form up again when it runs: the form may have closed while the task waited.

#include <cstdint>
#include <optional>
#include <string>

#include "host/desk/DeskLayout.h"
#include "host/desk/screen/DeskScreen.h"
#include "host/desk/events/EventThread.h"
#include "host/desk/protocol/PageRequests.h"
#include "host/desk/recording/SessionRecorder.h"

namespace host::desk {

// Pointer and keys, as the Runtime's input calls; a press or release first moves the pointer
// to where it happened.
// Each is recorded, while the desk records, before it is carried out.
EventThread::Task inputTask(PageInput input, DeskScreen& screen, SessionRecorder& recorder);
// Opens the form unless it is open already (one window per form); a failure becomes a notice,
// which the next form that opens clears.
EventThread::Task openTask(std::string title, PageState& page, SessionRecorder& recorder);
EventThread::Task closeTask(std::uint16_t window, SessionRecorder& recorder);
EventThread::Task activeWindowTask(std::optional<std::uint16_t> window, DeskScreen& screen);
EventThread::Task repaintTask(DeskScreen& screen);
// The layout the page reports, cut down to the forms open now, becomes the one every page that
// connects is given, and is kept in the data directory for the next start; one that cannot
// be kept is a notice.
EventThread::Task keepLayoutTask(DeskLayout layout, PageState& page, std::filesystem::path directory);
EventThread::Task composingTask(ComposingRequest composing, DeskScreen& screen);

// Pointer moves of one window replace each other while they wait.
std::string coalescingKeyOf(const PageInput& input);

}  // namespace host::desk
