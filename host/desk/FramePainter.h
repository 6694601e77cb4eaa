#pragma once
// The pictures of the open forms for the page: one painter per window, kept between frames
// so that each frame draws again only what changed, each frame handed on as PNG.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "host/render/FormPainter.h"

namespace host {
class FormInstance;
}

namespace host::desk {

class FramePainter {
public:
    // The form's picture at scale as PNG when anything on it changed since its last frame
    // (a first frame, or one at another scale, always); empty otherwise.
    std::vector<std::uint8_t> paint(FormInstance& form, int scale);
    // The window closed: its handle may come back for another form.
    void forget(std::uint16_t window);

private:
    std::map<std::uint16_t, std::unique_ptr<render::FormPainter>> painters_;
};

}  // namespace host::desk
