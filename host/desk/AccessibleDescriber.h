#pragma once
// The accessible objects of each window's form, kept between frames: after each frame the form
// is described again over the tree kept from the frame before, and the page state gets the new
// tree with the patch from the old one only when something a screen reader reads changed.
// The trees and patches the page state lets go of are written over again once no reader of the
// state holds them, so that a steady stream of frames makes no room of its own.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "host/api/StateReport.h"
#include "host/desk/AccessibleTree.h"
#include "host/desk/PageState.h"

namespace host {
class FormInstance;
class Runtime;
}  // namespace host

namespace host::desk {

class AccessibleDescriber {
public:
    void describe(Runtime& runtime, FormInstance& form, PageState& page);
    // The window closed: its handle may come back for another form.
    void forget(std::uint16_t window) { windows_.erase(window); }

private:
    struct Window {
        std::shared_ptr<const AccessibleTree> last;  // as the page state holds it
        std::shared_ptr<const AccessibleTree> spareTree;
        std::shared_ptr<const std::string> sparePatch;
    };

    FormItemState items_;
    DescribingRoom room_;
    std::map<std::uint16_t, Window> windows_;
};

}  // namespace host::desk
