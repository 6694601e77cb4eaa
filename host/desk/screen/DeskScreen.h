#pragma once
// What the host shows, passed on to the page: it runs on the event thread as the Runtime's
// observer and writes into the page state, which the server's threads send on. Frames are
// drawn here, on the event thread, where the forms may be read.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/desk/screen/AccessibleDescriber.h"
#include "host/desk/screen/FramePainter.h"
#include "host/desk/protocol/PageState.h"
#include "host/runtime/Observer.h"

namespace host {
class Runtime;
}

namespace host::desk {

// Which build of its module a form runs, as the page shows it: "NAME.so 0123456789ab" (the
// first twelve digits of the build's hash); empty for a form without a module file.
std::string moduleBuildLabel(const FormInstance& form);


class DeskScreen final : public Observer {
public:
    explicit DeskScreen(PageState& page) : page_(page) {}

    // The host whose forms the screen shows; set once on the event thread before any input.
    // Its texts are laid out with the fonts the frames are drawn with.
    void attach(Runtime& runtime);
    // The page input being handled, and the window it went to: the frames it brings answer it.
    void beginInput(InputTag tag, std::optional<std::uint16_t> window = std::nullopt) {
        currentInput_ = std::move(tag);
        inputWindow_ = window;
    }
    // The window the person works in, as the page says (none: the person is on the page's
    // own controls). Its form shows its focus; every other form is drawn without it.
    void setActiveWindow(std::optional<std::uint16_t> window);
    // Draws every open form anew at the page's scale (the page moved to another screen).
    void repaintAll();
    // What an input method composes in the window, as it changes (cursor: a byte offset in
    // text); empty, the composition has ended. The focus field shows it at its cursor, if it
    // takes typing; while it lasts the window's description says where the cursor stands,
    // for the page to keep the input method's candidates there (laying the text out for it
    // costs every frame of the window its time).
    void setComposing(std::uint16_t window, std::string text, std::size_t cursor);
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
    // The desk shows no transcript: the library and the forms make no journal lines for it.
    bool wantsJournal() const override { return false; }

private:
    // The frames of forms changed during a step that has not ended, unless updates are held.
    void showPendingFrames();
    // The form's picture and its accessible objects.
    void publishFrame(FormInstance& form, bool whole);
    void publishPicture(FormInstance& form, bool whole);
    // How the form's focus item looks without the focus, as the item library tells.
    std::optional<LookWithoutFocus> focusItemWithoutFocusOf(FormInstance& form);
    void publishDescription(FormInstance& form, bool whole);
    // The window's focus field shows the composition, or none (text empty), drawn at once.
    void showComposition(std::uint16_t window, std::string text, std::size_t cursor);
    // The window of the form whose step runs: the form of the running method, or the window
    // the page's input went to.
    std::optional<std::uint16_t> windowOfStep() const;
    // The page's notice of a lost connection to the tables, set and cleared as it comes and goes.
    void showTableFault();
    // Draws again what follows the focus in the form of window, which gained or lost it.
    void redrawFocusOf(std::uint16_t window);

    PageState& page_;
    Runtime* runtime_ = nullptr;
    FramePainter painter_;
    AccessibleDescriber describer_;
    std::map<std::uint16_t, FormInstance*> windows_;  // forms that have their window on the page
    InputTag currentInput_;
    std::optional<std::uint16_t> inputWindow_;
    // A form that opens comes to the front on the page, so its window is taken as the active
    // one until the page says otherwise.
    std::optional<std::uint16_t> activeWindow_;
    std::vector<FramePatch> patches_;  // the last frame's patches; its room serves the next
    std::optional<std::uint16_t> composingWindow_;
    std::string tableFault_;  // the lost connection to the tables the notice shows
};

}  // namespace host::desk
