#include "host/desk/screen/AccessibleDescriber.h"

#include <atomic>

#include "host/desk/protocol/AccessibleJson.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/Runtime.h"

namespace host::desk {

namespace {

// What kept holds, to write into, when only the describer holds it; else a new one. What the
// describer hands the page state it made itself and never writes while a reader holds it.
template <typename Value>
Value& writable(std::shared_ptr<const Value>& kept, bool* made = nullptr) {
    if (made != nullptr) *made = kept == nullptr || kept.use_count() > 1;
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

// The spare tree made the same as the last: a copy of the entries that differ, when it is known
// which those are.
void AccessibleDescriber::bringSpareUpToDate(Window& window, AccessibleTree& spare, bool made) {
    const AccessibleTree& last = *window.last;
    if (made || !window.spareFollowsLast || spare.objects.size() != last.objects.size()) {
        spare = last;
    } else {
        for (std::size_t index : window.spareDiffers) spare.objects[index] = last.objects[index];
        spare.focus = last.focus;
    }
    window.spareFollowsLast = true;
    window.spareDiffers.clear();
}

void AccessibleDescriber::describe(Runtime& runtime, FormInstance& form, PageState& page, bool whole, bool withCaret) {
    Window& window = windows_[form.windowHandle()];
    const FormItemState& before = window.items[window.lastItems];
    FormItemState& items = window.items[1 - window.lastItems];
    itemStateOf(runtime, form, items);
    const TextMeasure* measure = withCaret ? &runtime.textMeasure() : nullptr;
    bool made = false;
    AccessibleTree& next = writable(window.spareTree, &made);
    bool updated = false;
    if (!whole && window.last != nullptr) {
        bringSpareUpToDate(window, next, made);
        updated = describeChanges(form, before, items, measure, changed_, next, window.room);
    }
    if (!updated) describeInto(form, items, measure, next, window.room);
    changed_.clear();
    window.lastItems = 1 - window.lastItems;
    const bool first = window.last == nullptr;
    bool changed = true;
    if (!first) {
        std::string& text = writable(window.sparePatch);
        // The patch leaves marked only the entries written again that differ from the last.
        changed = updated ? writeAccessiblePatch(form.windowHandle(), *window.last, next, window.room.marked, text)
                          : writeAccessiblePatch(form.windowHandle(), *window.last, next, text);
    }
    // From here on the spare differs from the last in those entries, or anywhere.
    window.spareFollowsLast = updated;
    window.spareDiffers.clear();
    if (updated)
        for (std::size_t index = 0; index < window.room.marked.size(); ++index)
            if (window.room.marked[index]) window.spareDiffers.push_back(index);
    // Nothing a screen reader reads changed: the spare stays, the same as the last.
    if (!changed) return;
    std::shared_ptr<const std::string> patch = first ? nullptr : std::move(window.sparePatch);
    window.last = window.spareTree;
    page.setAccessibleDescription(form.windowHandle(), window.spareTree, patch);
    // The page state gave back the tree it held before, which is the describer's last but one:
    // it differs from the new last in the entries this description changed.
    if (patch != nullptr) window.sparePatch = std::move(patch);
}

}  // namespace host::desk
