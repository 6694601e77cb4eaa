#pragma once
// A demonstration form opened as olva shot opens it: a host on a virtual clock in a fresh
// copy of the demonstration data, the form's open methods run.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/play/ClosingForms.h"
#include "host/play/SessionDirectory.h"
#include "host/runtime/Clock.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/Observer.h"
#include "host/runtime/Runtime.h"
#include "host/runtime/modules/Settings.h"

namespace host::render::testing {

class DemoForm {
public:
    // now: local time at which the virtual clock starts.
    explicit DemoForm(std::int64_t now)
        : directory_(makeDirectory()), clock_(now),
          runtime_(std::make_unique<Runtime>(Settings::installed(directory_.path()), clock_, observer_)) {}
    ~DemoForm() {
        play::closeOpenForms(*runtime_);
        runtime_.reset();  // before the directory goes
    }

    FormInstance& open(const std::string& title) {
        std::string error;
        FormInstance* form = runtime_->openForm(title, error);
        if (form == nullptr) throw std::runtime_error("cannot open " + title + ": " + error);
        return *form;
    }

    Runtime& runtime() { return *runtime_; }
    const std::filesystem::path& directory() const { return directory_.path(); }

    static std::int64_t may18th1994() { return localMilliseconds(1994, 5, 18, 10, 9, 0); }

private:
    static play::SessionDirectory makeDirectory() {
        std::string error;
        auto directory = play::SessionDirectory::copyOf(Settings::home() / "share/olva/demo", error);
        if (!directory.isValid()) throw std::runtime_error("no copy of the demonstration data: " + error);
        return directory;
    }

    play::SessionDirectory directory_;
    VirtualClock clock_;
    Observer observer_;
    std::unique_ptr<Runtime> runtime_;
};

}  // namespace host::render::testing
