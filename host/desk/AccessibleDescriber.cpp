#include "host/desk/AccessibleDescriber.h"

#include <atomic>

#include "host/desk/AccessibleJson.h"
#include "host/runtime/FormInstance.h"
#include "host/runtime/Runtime.h"

namespace host::desk {

namespace {

// What kept holds, to write into, when only the describer holds it; else a new one. What the
// describer hands the page state it made itself and never writes while a reader holds it.
template <typename Value>
Value& writable(std::shared_ptr<const Value>& kept) {
    if (kept == nullptr || kept.use_count() > 1) {
        kept = std::make_shared<Value>();
    } else {
        // The last reader let go of it on its own thread: what it read comes before this write.
        std::atomic_thread_fence(std::memory_order_acquire);
    }
    return const_cast<Value&>(*kept);
}

}  // namespace

void AccessibleDescriber::noteChanges(FormInstance& form) {
    const std::vector<Object*>& changed = form.changedObjects();
    changed_.assign(changed.begin(), changed.end());
}

void AccessibleDescriber::describe(Runtime& runtime, FormInstance& form, PageState& page, bool whole, bool withCaret) {
    Window& window = windows_[form.windowHandle()];
    itemStateOf(runtime, form, items_);
    const TextMeasure* measure = withCaret ? &runtime.textMeasure() : nullptr;
    AccessibleTree& next = writable(window.spareTree);
    bool updated = false;
    if (!whole && window.last != nullptr) {
        next = *window.last;
        updated = describeChanges(form, window.items, items_, measure, changed_, next, window.room);
    }
    if (!updated) describeInto(form, items_, measure, next, window.room);
    changed_.clear();
    std::swap(window.items, items_);
    std::shared_ptr<const std::string> patch;
    if (window.last != nullptr) {
        std::string& text = writable(window.sparePatch);
        if (!writeAccessiblePatch(form.windowHandle(), *window.last, *window.spareTree, text)) return;
        patch = std::move(window.sparePatch);
    }
    window.last = window.spareTree;
    page.setAccessibleDescription(form.windowHandle(), window.spareTree, patch);
    // The page state gave back the tree it held before, which is the describer's last but one.
    if (patch != nullptr) window.sparePatch = std::move(patch);
}

}  // namespace host::desk
