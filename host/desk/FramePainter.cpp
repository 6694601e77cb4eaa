#include "host/desk/FramePainter.h"

#include "host/render/FormRenderer.h"
#include <chrono>
#include <iostream>
#include "host/runtime/FormInstance.h"

namespace host::desk {

std::vector<std::uint8_t> FramePainter::paint(FormInstance& form, int scale) {
    std::unique_ptr<render::FormPainter>& painter = painters_[form.windowHandle()];
    if (painter == nullptr || painter->scale() != scale) painter = std::make_unique<render::FormPainter>(scale);
    auto t0 = std::chrono::steady_clock::now();
    auto areas = painter->paint(form);
    auto t1 = std::chrono::steady_clock::now();
    if (areas.empty()) return {};
    auto png = render::encodePng(painter->frame());
    auto t2 = std::chrono::steady_clock::now();
    std::cerr << "paint " << std::chrono::duration<double, std::milli>(t1 - t0).count() << " areas " << areas.size() << " png " << std::chrono::duration<double, std::milli>(t2 - t1).count() << "\n";
    return png;
}

void FramePainter::forget(std::uint16_t window) { painters_.erase(window); }

}  // namespace host::desk
