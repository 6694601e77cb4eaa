#include "host/desk/FramePainter.h"

#include "host/render/FormRenderer.h"
#include "host/runtime/FormInstance.h"

namespace host::desk {

std::vector<std::uint8_t> FramePainter::paint(FormInstance& form, int scale) {
    std::unique_ptr<render::FormPainter>& painter = painters_[form.windowHandle()];
    if (painter == nullptr || painter->scale() != scale) painter = std::make_unique<render::FormPainter>(scale);
    if (painter->paint(form).empty()) return {};
    return render::encodePng(painter->frame());
}

void FramePainter::forget(std::uint16_t window) { painters_.erase(window); }

}  // namespace host::desk
