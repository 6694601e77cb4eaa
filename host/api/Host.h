#pragma once
// The host's services as libraries and forms see them. One Host runs every method on its one
// event thread; nothing here is safe to call from another thread.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "host/api/Dates.h"
#include "host/api/UIObject.h"

namespace host {

class Host {
public:
    virtual ~Host() = default;

    // Status line: shows text until the next message; the empty text clears it.
    virtual void message(std::string_view text) = 0;
    // An information box; returns when the user has closed it.
    virtual void msgInfo(std::string_view title, std::string_view text) = 0;
    virtual void beep() = 0;
    // Waits on the event thread (on a virtual clock, time moves on at once).
    virtual void sleep(std::int32_t milliseconds) = 0;
    // yes holds back repainting; no shows at once all that changed meanwhile. Holds nest.
    virtual void delayScreenUpdates(bool hold) = 0;

    // The clock.
    virtual TimeOfDay time() = 0;
    virtual Date today() = 0;

    // Files of the working directory. Names with a path separator or ".." are refused.
    virtual std::filesystem::path workingDirectory() = 0;
    virtual bool isFile(std::string_view name) = 0;
    // The image tables of the folders of forms of one's own (FOLDER/ovxIcons.db), in the order
    // the folders are searched: the library takes a look from the first of them that has it,
    // before the working directory's table. None by default.
    virtual std::vector<std::filesystem::path> formImageTables() { return {}; }
    // Adds one record per matching file of the working directory to the table (created when
    // missing); pattern: "*" any text, "?" any one character, no path separators. Number of
    // files added, or -1 when the pattern or the table is refused.
    virtual int enumFileList(std::string_view pattern, std::string_view table) = 0;

    // The method that runs now: self is the object whose method it is, subject the object it
    // was called on; the form is the form whose method runs.
    virtual UIObject self() = 0;
    virtual UIObject subject() = 0;
    virtual Form currentForm() = 0;
    // The window handle of the form whose method runs; 0 when none runs.
    virtual std::uint16_t currentWindowHandle() { return currentForm().windowHandle(); }

    // Library modules, shared by name: the first acquire loads the module and runs its open
    // step; the release that balances the last acquire runs its close step and unloads it
    // (once the event being handled has ended, since the module's code may still be running).
    // nullptr when the module cannot be found or loaded.
    virtual class ModuleInstance* acquireModule(std::string_view name) = 0;
    virtual void releaseModule(std::string_view name) = 0;

    // A line for the session's journal (the transcript of a scripted session).
    virtual void journal(std::string_view line) = 0;
    // Whether anyone reads the journal: a caller may skip building lines nobody records.
    virtual bool journalWanted() const { return true; }
};

}  // namespace host
