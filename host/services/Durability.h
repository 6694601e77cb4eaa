#pragma once
// How far a write has gone when it counts as done: what a crash of the program and what a power
// cut can take from the data a session writes (tables, kept edits).

namespace host {

enum class Durability {
    // On the disk itself (synced): neither a crash of the program nor a power cut loses a
    // write, and a table is never left half written. The desk, and every session on data of
    // a user's own.
    onDisk,
    // In the kernel, never synced: a crash of the program loses no write (the kernel writes
    // it out all the same, and a table is never left half written), but a power cut may lose
    // any write, or leave a table that was being written damaged. Only for data that does not
    // outlive the program: a scripted session's own copy of the demonstration data, removed
    // when the session ends.
    inKernel,
};

}  // namespace host
