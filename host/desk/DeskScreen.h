#pragma once
// What the host shows, passed on to the page: it runs on the event thread as the Runtime's
// observer and writes into the page state, which the server's threads send on. Frames are
// drawn here, on the event thread, where the forms may be read.

#include <cstdint>
#include <set>
#include <string_view>

#include "host/desk/FramePainter.h"
#include "host/desk/PageState.h"
#include "host/runtime/Observer.h"

namespace host {
class Runtime;
}

namespace host::desk {

class DeskScreen final : public Observer {
public:
    explicit DeskScreen(PageState& page) : page_(page) {}

    // The host whose forms the screen shows; set once on the event thread before any input.
    // Its texts are laid out with the fonts the frames are drawn with.
    void attach(Runtime& runtime);
    // The page input being handled: the frames it brings answer it.
    void beginInput(InputTag tag) { currentInput_ = std::move(tag); }
    // Draws every open form anew at the page's scale (the page moved to another screen).
    void repaintAll();
    // After input to a window: what its focus field has selected, for the page's copy.
    void publishSelection(std::uint16_t window, bool answersInput);

    void statusChanged(std::string_view text) override;
    // Blocks the event thread until the page closes the box.
    void infoBox(std::string_view title, std::string_view text) override;
    void beeped() override;
    // A pause shows what changed before it, as a screen would: the frames of an animation.
    void slept(std::int64_t milliseconds) override;
    void formOpened(FormInstance& form) override;
    void formClosed(std::string_view title, std::uint16_t windowHandle) override;
    void screenChanged(FormInstance& form) override;

private:
    // The frames of forms changed during a step that has not ended, unless updates are held.
    void showPendingFrames();
    void publishFrame(FormInstance& form, bool whole);

    PageState& page_;
    Runtime* runtime_ = nullptr;
    FramePainter painter_;
    std::set<std::uint16_t> windows_;  // forms that have their window on the page
    InputTag currentInput_;
};

}  // namespace host::desk
