// A module for the runtime's tests: a library instance that counts its open and close steps
// in the host's journal and calls back into the form that calls it, and a form program that
// opens that library in its form's open.

#include <memory>
#include <string>

#include "host/api/FormProgram.h"
#include "host/api/Host.h"
#include "host/api/Library.h"
#include "host/api/UIObject.h"
#include "tests/host/CallingBackModule.h"

namespace {

class CountingInstance : public host::ModuleInstance, public host::testing::CallingBackModule {
public:
    explicit CountingInstance(host::Host& host) : host_(host) {}
    void open() override { host_.journal("library open"); }
    void close() override { host_.journal("library close"); }

    void callBack(std::string_view method) override {
        const std::string name(method);
        host_.journal("call " + name);
        host_.self().call(name);
        // The instance's own state after the form's method: it must still be alive here.
        ++callsBack_;
        host_.journal("back from " + name + " " + std::to_string(callsBack_));
    }

private:
    host::Host& host_;
    int callsBack_ = 0;
};

class LibraryUser : public host::FormProgram {
public:
    explicit LibraryUser(host::Host& host) : library_(host) {}
    void install(host::MethodTable& methods) override {
        methods.onEvent("", "open", [this](host::Event& event) {
            if (!event.isPreFilter()) library_.open("host_test_module");
        });
        methods.onEvent("", "close", [this](host::Event& event) {
            if (!event.isPreFilter()) library_.close();
        });
    }

private:
    host::Library library_;
};

}  // namespace

extern "C" host::ModuleInstance* olva_create_module(host::Host& host) { return new CountingInstance(host); }

extern "C" host::FormProgram* olva_create_form_program(host::Host& host) { return new LibraryUser(host); }
