#pragma once
// The moment at which a session's virtual clock starts: --now YYYY-MM-DDTHH:MM:SS, local time.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host::play {

// Milliseconds since 1970-01-01 00:00 local time; nothing when the text is no valid date and
// time of day in that form.
std::optional<std::int64_t> readStartTime(std::string_view text);

// The moment in that form, to the second below it.
std::string startTimeText(std::int64_t localMilliseconds);

}  // namespace host::play
