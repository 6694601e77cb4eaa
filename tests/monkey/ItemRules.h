#pragma once
// The rules the item library's state keeps on every open form, checked from outside: through
// the state report that `show state` prints and the looks the form's items show, never the
// library's own tables.
//
// The focus looks are not among the rules: the library's own rules let an item released
// outside after the focus moved on keep a focus look, and a form method that starts a batch
// of its own during a move drops looks not yet painted.
//
//   - nothing is pressed while the form's left button is up, and what is pressed is an item
//     of the form (the report names at most one);
//   - the focus record names an item of the form, or nothing;
//   - every active entry belongs to a group box of the form and names one of its items;
//   - a tab group that has been set up keeps exactly one active tab; it is shown on (or
//     pressed), and no other tab of the group is shown on;
//   - the default push button, when one is named, is an item of the form.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace host {
class FormInstance;
class Runtime;
}  // namespace host

namespace monkey {

struct BrokenRule {
    std::string rule;    // which rule, in the same words each time
    std::string detail;  // the form, the objects and the state that break it

    bool operator==(const BrokenRule&) const = default;
};

class ItemRules {
public:
    // Checks every open form whose items the library keeps; nothing when all rules hold.
    std::vector<BrokenRule> check(host::Runtime& runtime);

private:
    void checkForm(host::Runtime& runtime, host::FormInstance& form, std::vector<BrokenRule>& broken);

    // Per window handle, the full names of the tab groups seen with an active tab: from then
    // on each must keep one.
    std::map<std::uint16_t, std::set<std::string>> setUpTabGroups_;
};

}  // namespace monkey
