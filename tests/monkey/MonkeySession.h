#pragma once
// One episode's session: `olva play`'s own session on a fresh copy of the demonstration data,
// its virtual clock at a fixed start, its transcript discarded, and the item rules checked
// after every line it runs. A script that breaks a rule here breaks it in `olva play` too.

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "host/play/PlaySession.h"
#include "host/play/SessionDirectory.h"
#include "tests/monkey/ItemRules.h"

namespace monkey {

// Where every session's clock starts, as `olva play --now` gives it.
inline constexpr std::string_view sessionStart = "1994-05-18T10:20:30";

class MonkeySession {
public:
    MonkeySession();
    ~MonkeySession();
    MonkeySession(const MonkeySession&) = delete;
    MonkeySession& operator=(const MonkeySession&) = delete;

    // Runs one script line; the rules it leaves broken.
    std::vector<BrokenRule> run(const std::string& line);

    host::Runtime& runtime() { return session_->runtime(); }
    host::FormInstance* currentForm() const { return session_->currentForm(); }

private:
    host::play::SessionDirectory directory_;
    std::ostream discarded_{nullptr};
    std::unique_ptr<host::play::PlaySession> session_;
    ItemRules rules_;
    int lineNumber_ = 0;
};

// Runs a whole script in a fresh session; the first rule broken, or nothing.
std::optional<BrokenRule> firstBrokenRule(const std::vector<std::string>& script);

}  // namespace monkey
