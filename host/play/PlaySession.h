#pragma once
// A scripted session: a host without a screen on a virtual clock, driven one script line at a
// time, writing its transcript as it goes.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "host/play/KeptObjects.h"
#include "host/play/ScriptReader.h"
#include "host/play/Transcript.h"
#include "host/runtime/Clock.h"
#include "host/runtime/Runtime.h"

namespace host::play {

// What ends a press or click held with Shift: `click #notes with Shift`.
inline constexpr std::string_view withShift = " with Shift";

class PlaySession {
public:
    PlaySession(Settings settings, std::int64_t startTime, std::ostream& output);
    // Closes the forms still open without writing to the transcript.
    ~PlaySession();
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

    // How the transcript reaches its reader: each line's part before the next line is read (a
    // program drives the session line by line), or in large pieces (a script read from a file).
    enum class Delivery { lineByLine, inPieces };
    // Runs every line in order as it is read; true when each was carried out.
    bool run(ScriptReader& script, Delivery delivery);
    // Echoes the line, carries it out, and writes `error ...` when it fails; true on success.
    bool runLine(const ScriptLine& line);
    // Writes out what the transcript has gathered, for programs that read it line by line.
    void flushTranscript() { transcript_.flush(); }

    // The host the session drives and its current form (nullptr once it has closed or when
    // none was chosen), for programs that watch a session as it runs.
    Runtime& runtime() { return runtime_; }
    FormInstance* currentForm() const;

private:
    // What went wrong with a line; nothing when it was carried out.
    using Problem = std::optional<std::string>;
    using Command = Problem (PlaySession::*)(const ScriptLine&);
    struct CommandEntry {
        std::string_view name;
        Command command;
    };
    static const std::vector<CommandEntry>& commandTable();

    Problem openForm(const ScriptLine& line);
    Problem useForm(const ScriptLine& line);
    Problem closeForm(const ScriptLine& line);
    Problem press(const ScriptLine& line);
    Problem release(const ScriptLine& line);
    Problem click(const ScriptLine& line);
    Problem rightPress(const ScriptLine& line);
    Problem rightRelease(const ScriptLine& line);
    Problem rightClick(const ScriptLine& line);
    Problem hover(const ScriptLine& line);
    Problem doubleClick(const ScriptLine& line);
    Problem wheel(const ScriptLine& line);
    Problem key(const ScriptLine& line);
    Problem type(const ScriptLine& line);
    Problem paste(const ScriptLine& line);
    Problem focus(const ScriptLine& line);
    Problem wait(const ScriptLine& line);
    Problem show(const ScriptLine& line);
    Problem directive(const ScriptLine& line);

    Problem pressButton(const ScriptLine& line, MouseButton button);
    Problem releaseButton(const ScriptLine& line, MouseButton button);
    Problem clickButton(const ScriptLine& line, MouseButton button);
    // Moves the pointer to the object or point written, on the current form.
    Problem movePointerTo(std::string_view written);
    Problem showItems();
    Problem showText(std::string_view written);
    Problem showState();
    Problem showLines(std::string_view written);
    Problem showScroll(std::string_view written);
    Problem showEdit(std::string_view written);

    Problem requireCurrentForm(FormInstance*& form) const;
    // The object written on the current form, and where a pointer command aims at it.
    Problem resolve(std::string_view written, Object*& object, Point* aim = nullptr);

    VirtualClock clock_;
    Transcript transcript_;
    Runtime runtime_;
    std::optional<std::uint16_t> currentWindowHandle_;
    KeptObjects keptObjects_;  // the objects named lately, by name
};

}  // namespace host::play
