// The description of a form's accessible objects that the desk makes after each frame: the
// template's layout (four top tabs linked to six side tabs, four push buttons in their boxes),
// built and written as the page reads it. It runs on the event thread for every frame, so it
// has to stay a small part of the time from a press to its frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "host/desk/protocol/AccessibleJson.h"
#include "host/desk/protocol/AccessibleTree.h"
#include "host/runtime/objects/FormInstance.h"

namespace {

host::Object& add(host::FormInstance& form, host::Object& parent, host::ObjectClass objectClass, std::string name,
                  host::Rect rect, std::string label = {}) {
    auto object = host::makeObject(objectClass, std::move(name));
    object->setRect(rect);
    object->setTabStop(objectClass == host::ObjectClass::bitmap);
    host::Object& added = *object;
    form.adopt(parent, std::move(object));
    if (!label.empty()) {
        auto text = host::makeObject(host::ObjectClass::text, added.name() + "label");
        text->assignText(std::move(label));
        form.adopt(added, std::move(text));
    }
    return added;
}

void templateLayout(host::FormInstance& form, host::FormItemState& items) {
    host::Object& frame = add(form, form.page(), host::ObjectClass::box, "frameBox", {77, 405, 4380, 2355});
    for (const char* page : {"backPage", "middlePage", "frontPage"}) add(form, frame, host::ObjectClass::box, page, {118, 135, 2805, 2025});
    host::Object& side = add(form, frame, host::ObjectClass::box, "#ovxTabs_02", {2908, 330, 1260, 1455});
    for (int index = 1; index <= 6; ++index)
        add(form, side, host::ObjectClass::bitmap, "#ovx502_0" + std::to_string(index), {0, 240 * (index - 1), 1245, 240},
            index <= 3 ? "sideTab #" + std::to_string(index) : "");
    host::Object& top = add(form, form.page(), host::ObjectClass::box, "#ovxTabs_01", {138, 120, 4260, 330});
    for (int index = 1; index <= 4; ++index)
        add(form, top, host::ObjectClass::bitmap, "#ovx501_0" + std::to_string(index), {15 + 1050 * (index - 1), 15, 1050, 300},
            std::to_string(index) + " Tab #" + std::to_string(index));
    host::Object& buttons = add(form, form.page(), host::ObjectClass::box, "#btnBox_01", {77, 2850, 4380, 735});
    for (const char* name : {"#ovx001", "#ovx002", "#ovx005", "#ovx004"})
        add(form, buttons, host::ObjectClass::bitmap, name, {103, 75, 945, 585}).setAccessibleName(name);
    items.activeItems = {{"#Page2.#ovxTabs_01", "#ovx501_01"}, {"#Page2.frameBox.#ovxTabs_02", "#ovx502_01"}};
    items.linkedGroups = {{"#page2.#ovxtabs_01", "#page2.framebox.#ovxtabs_02"}};
    items.focusItem = "#ovx501_01";
    form.setFocus(form.find("#ovx501_01"));
}

void describeTheTemplate(benchmark::State& state) {
    host::FormInstance form("ovx_Base", "ovx_Base.json", "#Page2", host::Rect{0, 0, 4607, 3794});
    form.setWindowHandle(9100);
    host::FormItemState items;
    templateLayout(form, items);
    std::size_t length = 0;
    for (auto _ : state) {
        // Made afresh each time, as for a page that connects.
        host::desk::AccessibleTree tree;
        host::desk::DescribingRoom room;
        host::desk::describeInto(form, items, nullptr, tree, room);
        std::string description;
        host::desk::writeAccessibleTree(9100, tree, description);
        length = description.size();
        benchmark::DoNotOptimize(description);
    }
    state.counters["descriptionBytes"] = static_cast<double>(length);
}
BENCHMARK(describeTheTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
