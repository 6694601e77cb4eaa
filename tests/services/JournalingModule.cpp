// A library module for the registry tests: it writes each step of its life into the host's
// journal, so that a test sees how often the registry created, opened, closed and deleted it.

#include "host/api/Host.h"
#include "host/api/Library.h"

namespace {

class JournalingModule final : public host::ModuleInstance {
public:
    explicit JournalingModule(host::Host& host) : host_(host) { host_.journal("created"); }
    ~JournalingModule() override { host_.journal("deleted"); }
    void open() override { host_.journal("open"); }
    void close() override { host_.journal("close"); }

private:
    host::Host& host_;
};

}  // namespace

extern "C" host::ModuleInstance* olva_create_module(host::Host& host) { return new JournalingModule(host); }
