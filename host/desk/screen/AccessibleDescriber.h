#pragma once
// The accessible objects of each window's form, kept between frames: after each frame the
// entries that the frame's changes reach (the objects the painter drew again, the item
// library's state) are written again over a copy of the tree kept from the frame before, or
// the whole form is described again when a change may add or take away entries; the page
// state gets the new tree with the patch from the old one only when something a screen reader
// reads changed.
// The trees and patches the page state lets go of are written over again once no reader of the
// state holds them, so that a steady stream of frames makes no room of its own. A tree given
// back is the description before the last: only the entries the last change wrote again are
// copied into it to bring it up to date, and only the entries written again are compared for
// the patch.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/api/StateReport.h"
#include "host/desk/protocol/AccessibleTree.h"
#include "host/desk/protocol/PageState.h"

namespace host {
class FormInstance;
class Object;
class Runtime;
}  // namespace host

namespace host::desk {

class AccessibleDescriber {
public:
    // The objects the frame about to be painted changed, as the painter is about to take them.
    void noteChanges(FormInstance& form);
    // whole: describe the form anew rather than from the changes noted; withCaret: with the
    // place of the focused field's cursor (an input method composes there).
    void describe(Runtime& runtime, FormInstance& form, PageState& page, bool whole, bool withCaret = false);
    // The window closed: its handle may come back for another form.
    void forget(std::uint16_t window) { windows_.erase(window); }

private:
    struct Window {
        std::shared_ptr<const AccessibleTree> last;  // as the page state holds it
        std::shared_ptr<const AccessibleTree> spareTree;
        // Whether spareTree is last but for the entries spareDiffers names (otherwise it is to
        // be made a copy of last as a whole).
        bool spareFollowsLast = false;
        std::vector<std::size_t> spareDiffers;
        std::shared_ptr<const std::string> sparePatch;
        // The item state the last description read, and the one before it, whose room the
        // next reading takes: they take turns rather than move.
        FormItemState items[2];
        int lastItems = 0;
        DescribingRoom room;
    };

    void bringSpareUpToDate(Window& window, AccessibleTree& spare, bool made);

    std::vector<const Object*> changed_;
    std::map<std::uint16_t, Window> windows_;
};

}  // namespace host::desk
