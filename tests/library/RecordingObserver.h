#pragma once
// An observer that writes down, in order, what the host shows: status lines, information
// boxes, beeps, pauses, focus moves and journal lines, each as one line in the form a scripted
// session's transcript uses ("status TEXT", "info TITLE | TEXT", "beep", "sleep MS", ...).

#include <string>
#include <string_view>
#include <vector>

#include "host/runtime/Observer.h"

namespace olva::test {

class RecordingObserver final : public host::Observer {
public:
    void statusChanged(std::string_view text) override {
        lines.push_back(text.empty() ? std::string("status") : "status " + std::string(text));
    }
    void infoBox(std::string_view title, std::string_view text) override {
        lines.push_back("info " + std::string(title) + " | " + std::string(text));
    }
    void beeped() override { lines.push_back("beep"); }
    void slept(std::int64_t milliseconds) override { lines.push_back("sleep " + std::to_string(milliseconds)); }
    void focusMoved(host::FormInstance&, std::string_view objectName) override {
        lines.push_back("focus " + std::string(objectName));
    }
    void journal(std::string_view line) override { lines.emplace_back(line); }

    // The lines recorded since the last call, which forgets them.
    std::vector<std::string> take() {
        std::vector<std::string> taken;
        taken.swap(lines);
        return taken;
    }

    std::vector<std::string> lines;
};

}  // namespace olva::test
