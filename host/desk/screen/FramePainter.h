#pragma once
// The pictures of the open forms for the page: one painter per window, kept between frames
// so that each frame draws again only what changed. The areas drawn again travel to the page
// as their pixels, made ready once for each look they show (PatchPixels.h).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/api/StateReport.h"
#include "host/render/FormPainter.h"
#include "host/runtime/text/TextMeasure.h"

namespace host {
class FormInstance;
}

namespace host::desk {

class PatchEncoder;

class FramePainter {
public:
    FramePainter();
    ~FramePainter();
    FramePainter(const FramePainter&) = delete;
    FramePainter& operator=(const FramePainter&) = delete;
    struct Painted {
        const render::Frame* frame = nullptr;  // the whole picture; nullptr when nothing changed
        bool whole = false;                    // drawn anew as a whole (first, or at another scale)
        // What was drawn again otherwise, and each area's pixels as the page takes them.
        const std::vector<render::PixelRect>* areas = nullptr;
        const std::vector<render::EncodedArea>* pixels = nullptr;
    };
    // Brings the form's picture at scale up to date; hasFocus false draws the form as one
    // behind the window the person works in, without its focus: its focus item (when the
    // item library has one) with its look without the focus, unfocused.
    Painted paint(FormInstance& form, int scale, bool hasFocus, const LookWithoutFocus* unfocused = nullptr);
    // The window closed: its handle may come back for another form.
    void forget(std::uint16_t window);
    // The fonts' measure the pictures lay texts out with, for the host to lay them out alike.
    std::shared_ptr<const TextMeasure> textMeasure() const { return measure_; }

private:
    std::shared_ptr<const TextMeasure> measure_;
    // One for every window's painter: the painters run one at a time, on the event thread.
    std::unique_ptr<PatchEncoder> encoder_;
    std::map<std::uint16_t, std::unique_ptr<render::FormPainter>> painters_;
};

}  // namespace host::desk
