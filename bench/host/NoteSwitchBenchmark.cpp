// A note switch in the notebook: the memo bound to NOTEBOOK.DB moves to another note (the
// host's setFilter), on the embedded store and on a PostgreSQL server. The table and its
// statements stay open, so a switch is a bind, a step and a reset; goals: 30 us embedded,
// 1 ms on a server on a local socket.
//
// The server run needs OLVA_BENCH_TABLES, a connection URI of an empty database, for example
//   tests/tables/postgres-server.sh start /tmp/bench.state
//   OLVA_BENCH_TABLES="postgresql:///postgres?host=$(cat /tmp/bench.state)&user=olva" bench/host/...

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

#include "host/play/PlaySession.h"
#include "host/play/ScriptReader.h"
#include "host/play/SessionDirectory.h"
#include "host/runtime/objects/FieldObject.h"
#include "host/runtime/objects/Object.h"
#include "host/runtime/modules/Settings.h"
#include "host/runtime/data/TableBinding.h"
#include "host/runtime/objects/Object.h"
#include "host/runtime/modules/Settings.h"
#include "host/runtime/data/TableBinding.h"
#include "host/services/SqliteDatabase.h"
#include "host/services/TableStore.h"
#include "support/ScratchDirectory.h"

namespace {

void writeNotebook(const std::filesystem::path& directory) {
    host::SqliteDatabase notebook;
    if (!notebook.open(directory / "NOTEBOOK.DB", host::SqliteDatabase::Access::readWriteCreate)) std::abort();
    notebook.execute("CREATE TABLE notebook (NoteNumber INTEGER, Note TEXT)");
    notebook.transaction([&] {
        host::SqliteStatement insert = notebook.prepare("INSERT INTO notebook VALUES (?1, ?2)");
        for (int side = 1; side <= 6; ++side) {
            for (int top = 1; top <= 3; ++top) {
                insert.reset();
                insert.bind(1, host::Value(top + 10 * side));
                insert.bind(2, host::Value(std::string(120, 'n')));
                insert.run();
            }
        }
        return true;
    });
}

// With edited, each switch first writes the note left (one transaction).
void switchNotes(benchmark::State& state, const std::shared_ptr<host::TableStore>& store,
                 const std::filesystem::path& directory, bool edited) {
    host::TableBinding tables(directory, store);
    auto form = host::makeObject(host::ObjectClass::form, "#Form1");
    const auto madeNotes = host::makeObjectOf<host::FieldObject>("#notes");
    form->addChild(madeNotes);
    host::FieldObject& notes = *madeNotes;
    notes.setMemo(true);
    notes.tableState.binding = {"NOTEBOOK.DB", "Note", "NoteNumber", host::Value(11), host::Value(11)};
    std::string error;
    if (!tables.bindForm(*form, error) || !tables.lockRow(notes, error)) state.SkipWithError(error.c_str());
    int number = 11;
    for (auto _ : state) {
        number = number == 11 ? 12 : 11;
        if (edited) {
            notes.showValue(host::Value(std::string(120, static_cast<char>('a' + number % 26))));
            notes.tableState.modified = true;
        }
        if (!tables.setFilter(notes, host::Value(number), host::Value(number), error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(notes.value());
    }
    tables.releaseLocks(*form);
}

void noteSwitchEmbedded(benchmark::State& state) {
    const olva::test::ScratchDirectory directory("bench");
    writeNotebook(directory.path());
    switchNotes(state, host::makeSqliteTableStore(directory.path()), directory.path(), state.range(0) != 0);
}
BENCHMARK(noteSwitchEmbedded)->ArgName("edited")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void noteSwitchOnServer(benchmark::State& state) {
    const char* uri = std::getenv("OLVA_BENCH_TABLES");
    if (uri == nullptr) {
        state.SkipWithError("OLVA_BENCH_TABLES names no server");
        return;
    }
    const olva::test::ScratchDirectory directory("bench");
    writeNotebook(directory.path());
    std::string error;
    std::shared_ptr<host::TableStore> store = host::makePostgresTableStore(uri, directory.path(), error);
    if (!store) {
        state.SkipWithError(error.c_str());
        return;
    }
    switchNotes(state, store, directory.path(), state.range(0) != 0);
}
BENCHMARK(noteSwitchOnServer)->ArgName("edited")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A key typed into the open note of Demo #2 through a scripted session: the same on either
// store, since typing writes nothing (the note is written when the person moves on).
void typeInNote(benchmark::State& state) {
    const char* uri = std::getenv("OLVA_BENCH_TABLES");
    const bool onServer = state.range(0) != 0;
    if (onServer && uri == nullptr) {
        state.SkipWithError("OLVA_BENCH_TABLES names no server");
        return;
    }
    std::string error;
    host::play::SessionDirectory directory =
        host::play::SessionDirectory::copyOf(host::Settings::home() / "share/olva/demo", error);
    host::Settings settings = host::Settings::installed(directory.path());
    if (onServer) settings.tableStore = host::makePostgresTableStore(uri, directory.path(), error);
    if (onServer && !settings.tableStore) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::ostringstream transcript;
    host::play::PlaySession session(std::move(settings), 769257630000, transcript);
    std::istringstream start("open Demo #2\nfocus #notes\nkey Ctrl+End\n");
    for (const auto& line : host::play::readScript(start)) session.runLine(line);
    std::istringstream key("type x\n");
    const host::play::ScriptLine typing = host::play::readScript(key).front();
    for (auto _ : state) {
        session.runLine(typing);
        if (transcript.tellp() > (1 << 20)) transcript.str({});
    }
}
BENCHMARK(typeInNote)->ArgName("server")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();
