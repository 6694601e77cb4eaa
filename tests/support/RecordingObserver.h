#pragma once
// An observer that writes down, in order, what the host shows, each as one line in the form a
// scripted session's transcript uses: "status TEXT", "info TITLE | TEXT", "beep", "sleep MS",
// the journal's own lines, and where the test asks for them "focus NAME" and "close TITLE".

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/runtime/Observer.h"

namespace olva::test {

class RecordingObserver final : public host::Observer {
public:
    // What is written down besides status lines, boxes, beeps, pauses and journal lines.
    struct Also {
        bool focusMoves = false;
        bool closedForms = false;
    };

    RecordingObserver() = default;
    explicit RecordingObserver(Also also) : also_(also) {}

    void statusChanged(std::string_view text) override;
    void infoBox(std::string_view title, std::string_view text) override;
    void beeped() override;
    void slept(std::int64_t milliseconds) override;
    void focusMoved(host::FormInstance& form, std::string_view objectName) override;
    void formClosed(std::string_view title, std::uint16_t windowHandle) override;
    void journal(std::string_view line) override;
    bool wantsJournal() const override { return journalRead; }

    // The lines recorded since the last call, which forgets them.
    std::vector<std::string> take();
    // The recorded lines that begin with prefix.
    std::vector<std::string> linesStartingWith(std::string_view prefix) const;

    std::vector<std::string> lines;
    // Whether the host is told that journal lines are read; when not, none should come.
    bool journalRead = true;

private:
    Also also_;
};

}  // namespace olva::test
