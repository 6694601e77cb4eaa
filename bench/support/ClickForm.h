#pragma once
// The forms the click benchmarks run on: linked pairs of tab groups as the template form has
// them (a main group of top tabs whose operation switches a sub-group of side tabs), each tab
// with its label, generated in any number, and a host that clicks on them the way a person
// does: the pointer moves onto a main tab, the left button goes down and comes up again.
//
// The clicks alternate between the second and third main tab of the first pair, so that every
// click switches the sub-group; these lie at the start of the form's objects, where a walk
// from the topmost object down (as a hit test makes) has the farthest to go.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "host/api/Geometry.h"
#include "host/runtime/Clock.h"
#include "host/runtime/Observer.h"
#include "host/runtime/Runtime.h"
#include "library/items/Instance.h"
#include "support/ScratchDirectory.h"

namespace host {
class FormInstance;
}

namespace bench {

struct FormShape {
    int mainTabs = 4;     // top tabs in the main group of each pair
    int subTabs = 6;      // side tabs in each sub-group
    int linkedPairs = 1;  // pairs of linked groups on the form
};

// A working directory holding the demonstration image table and the form's description.
class ClickForm {
public:
    explicit ClickForm(const FormShape& shape);

    const std::filesystem::path& directory() const { return directory_.path(); }
    std::filesystem::path description() const { return directory_ / "clicks.json"; }
    const FormShape& shape() const { return shape_; }
    // The two main tabs that the clicks alternate between.
    const std::string& firstTab() const { return firstTab_; }
    const std::string& secondTab() const { return secondTab_; }

private:
    FormShape shape_;
    olva::test::ScratchDirectory directory_{"bench"};
    std::string firstTab_;
    std::string secondTab_;
};

// A host on a virtual clock with the form open and a library instance whose operations the
// form's group methods call, as the glue of every item form does.
class ClickSession {
public:
    // before runs once the host exists and before the form opens (a screen attaches to it).
    ClickSession(const ClickForm& form, host::Observer& observer,
                 const std::function<void(host::Runtime&)>& before = {});
    ~ClickSession();
    ClickSession(const ClickSession&) = delete;
    ClickSession& operator=(const ClickSession&) = delete;

    // One click: on the first tab for an even count, on the second for an odd one.
    void click(std::int64_t count);

    host::Runtime& runtime() { return *runtime_; }
    host::FormInstance& form() { return *form_; }
    olva::Instance& library() { return *library_; }
    // How many times the form's ovxOperate ran.
    std::int64_t notifications() const { return notifications_; }

private:
    host::VirtualClock clock_{host::localMilliseconds(2024, 5, 6, 9, 30, 0)};
    std::unique_ptr<host::Runtime> runtime_;
    std::unique_ptr<olva::Instance> library_;
    host::FormInstance* form_ = nullptr;
    host::Point tabs_[2];
    std::int64_t notifications_ = 0;
};

// The resident set of the process, in KiB: now, and the most it has been so far.
long residentKiB();
long peakResidentKiB();

// The host of a benchmark that shows nothing and keeps no journal.
class SilentObserver final : public host::Observer {
public:
    bool wantsJournal() const override { return false; }
};

}  // namespace bench
