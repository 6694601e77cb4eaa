#pragma once
// A script played in this process, as `olva play` plays it, on a fresh copy of the shipped
// demonstration data, from the virtual clock's usual start: the transcript it writes.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "host/play/PlaySession.h"
#include "host/play/SessionDirectory.h"
#include "host/play/StartTime.h"
#include "host/runtime/modules/Settings.h"

namespace host::play {

inline std::string playedOnDemoData(const std::vector<std::string>& script) {
    std::string error;
    auto directory = SessionDirectory::copyOf(Settings::home() / "share/olva/demo", error);
    EXPECT_TRUE(directory.isValid()) << error;
    std::ostringstream transcript;
    {
        PlaySession session(Settings::installed(directory.path()), *readStartTime("1994-05-18T10:20:30"), transcript);
        int number = 0;
        for (const std::string& line : script) EXPECT_TRUE(session.runLine(*readScriptLine(++number, line))) << line;
    }
    return transcript.str();
}

}  // namespace host::play
