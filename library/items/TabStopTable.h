#pragma once
// The tab-stop registry: object key (form key, ".", the object's full name) -> whether the
// object is a tab stop. Entries are filed per form, so that the lookup for a form without
// entries, the usual case, ends at once. Every change moves the table's version on, so that a
// tab stop looked up once is known to hold until then.

#include <cstdint>
#include <string_view>

#include "host/api/DynArray.h"

namespace olva {

class TabStopTable {
public:
    void set(std::string_view objectKey, bool tabStop) {
        const auto [formKey, fullName] = split(objectKey);
        host::DynArray<bool>* entries = byForm_.find(formKey);
        if (entries == nullptr) {
            byForm_.set(formKey, {});
            entries = byForm_.find(formKey);
        }
        entries->set(fullName, tabStop);
        ++version_;
    }
    const bool* find(std::string_view objectKey) const {
        const auto [formKey, fullName] = split(objectKey);
        const host::DynArray<bool>* entries = byForm_.find(formKey);
        return entries != nullptr ? entries->find(fullName) : nullptr;
    }
    bool contains(std::string_view objectKey) const { return find(objectKey) != nullptr; }
    // Drops the entries of a form key, whose form has closed.
    void dropForm(std::string_view formKey) {
        if (byForm_.find(formKey) == nullptr) return;
        byForm_.removeItem(formKey);
        ++version_;
    }
    std::size_t formCount() const { return byForm_.size(); }
    void empty() {
        byForm_.empty();
        ++version_;
    }
    bool isEmpty() const { return byForm_.isEmpty(); }

    // The form's entries by full name; nullptr when the form has none.
    const host::DynArray<bool>* entriesOf(std::string_view formKey) const { return byForm_.find(formKey); }
    // Starts at 1, so that 0 can stand for "never looked up".
    std::uint64_t version() const { return version_; }

private:
    struct Parts {
        std::string_view formKey;
        std::string_view fullName;
    };
    // An object key without a dot is a form key alone.
    static Parts split(std::string_view objectKey) {
        const std::size_t dot = objectKey.find('.');
        if (dot == std::string_view::npos) return {objectKey, {}};
        return {objectKey.substr(0, dot), objectKey.substr(dot + 1)};
    }

    host::DynArray<host::DynArray<bool>> byForm_;
    std::uint64_t version_ = 1;
};

}  // namespace olva
