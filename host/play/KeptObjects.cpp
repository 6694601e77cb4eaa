/*
 * Remembers lookups by name in a small ring: find searches it, and keep overwrites the entry of
 * the same name and form, or else the next in turn.
 */
#include "host/play/KeptObjects.h"

#include "host/runtime/objects/Object.h"

namespace host::play {

Object* KeptObjects::find(std::string_view written, const FormInstance& form) const {
    for (const Kept& kept : kept_) {
        if (kept.form != &form || kept.written != written) continue;
        // Expiry is tested first, since the object may be asked for its form only while it lives.
        if (kept.alive.expired() || kept.object->form() != &form) return nullptr;
        return kept.object;
    }
    return nullptr;
}

KeptObjects::Kept& KeptObjects::placeFor(std::string_view written, const FormInstance& form) {
    for (Kept& kept : kept_)
        if (kept.form == &form && kept.written == written) return kept;  // one that has gone
    Kept& kept = kept_[next_];
    next_ = (next_ + 1) % keptAtMost;
    return kept;
}

void KeptObjects::keep(std::string_view written, const FormInstance& form, Object& object) {
    Kept& kept = placeFor(written, form);
    kept.written.assign(written);
    kept.form = &form;
    kept.alive = object.weak_from_this();
    kept.object = &object;
}

}  // namespace host::play
