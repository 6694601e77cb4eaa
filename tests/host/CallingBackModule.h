#pragma once
// What the test module's library instance offers a form beside its open and close steps: a
// call into the module that calls back into the form, as the item library calls ovxOperate.

#include <string_view>

namespace host::testing {

class CallingBackModule {
public:
    virtual ~CallingBackModule() = default;
    // Writes "call METHOD" into the host's journal, calls the custom method of that name on the
    // object whose method called the module, and then writes "back from METHOD", with the
    // instance's own count of calls that came back.
    virtual void callBack(std::string_view method) = 0;
};

}  // namespace host::testing
