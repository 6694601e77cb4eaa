// olva play as a program drives it: a script fed through a pipe runs line by line, each line's
// transcript out before the next line is written, and a script saved with a byte order mark
// plays as the same script without one.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/ScratchDirectory.h"

namespace {

namespace fs = std::filesystem;

const fs::path buildTree = OLVA_TEST_BUILD_DIR;
constexpr std::string_view start = "1994-05-18T10:20:30";

// olva play running as a child, its standard input and output pipes held by the test.
class PlayProcess {
public:
    explicit PlayProcess(const std::string& script) {
        int input[2];
        int output[2];
        if (pipe(input) != 0 || pipe(output) != 0) return;
        signal(SIGPIPE, SIG_IGN);
        child_ = fork();
        if (child_ == 0) {
            dup2(input[0], STDIN_FILENO);
            dup2(output[1], STDOUT_FILENO);
            for (int end : {input[0], input[1], output[0], output[1]}) close(end);
            const std::string program = (buildTree / "bin/olva").string();
            const std::string now(start);
            execl(program.c_str(), program.c_str(), "play", "--now", now.c_str(), script.c_str(), nullptr);
            _exit(127);
        }
        close(input[0]);
        close(output[1]);
        input_ = input[1];
        output_ = output[0];
    }
    ~PlayProcess() {
        closeInput();
        if (output_ >= 0) close(output_);
        if (child_ > 0) exitStatus();
    }

    bool started() const { return child_ > 0; }

    void write(std::string_view text) {
        while (!text.empty()) {
            const ssize_t written = ::write(input_, text.data(), text.size());
            ASSERT_GT(written, 0) << "olva play stopped taking its input";
            text.remove_prefix(static_cast<std::size_t>(written));
        }
    }

    void closeInput() {
        if (input_ >= 0) close(input_);
        input_ = -1;
    }

    // Reads what olva play writes until marker has come, or at least size bytes; false when it
    // did not come within a generous deadline, so that a transcript held back fails the test
    // rather than hanging it.
    bool readUntil(std::string_view marker) {
        return readWhile([&] { return received_.find(marker) == std::string::npos; });
    }
    bool readAtLeast(std::size_t size) {
        return readWhile([&] { return received_.size() < size; });
    }

    std::string readToEnd() {
        while (readSome()) {
        }
        return received_;
    }

    const std::string& received() const { return received_; }

    int exitStatus() {
        int status = 0;
        if (child_ > 0 && waitpid(child_, &status, 0) == child_) exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        child_ = -1;
        return exitStatus_;
    }

private:
    template <typename Waiting>
    bool readWhile(Waiting waiting) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (waiting()) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd ready{output_, POLLIN, 0};
            if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) return false;
            if (!readSome()) return false;
        }
        return true;
    }

    bool readSome() {
        char block[4096];
        const ssize_t count = read(output_, block, sizeof block);
        if (count <= 0) return false;
        received_.append(block, static_cast<std::size_t>(count));
        return true;
    }

    pid_t child_ = -1;
    int input_ = -1;
    int output_ = -1;
    int exitStatus_ = -1;
    std::string received_;
};

// The transcript of a script played from a file, and its exit status.
std::pair<std::string, int> playedFromFile(const fs::path& script) {
    PlayProcess play(script.string());
    if (!play.started()) return {"", -1};
    play.closeInput();
    std::string transcript = play.readToEnd();
    return {transcript, play.exitStatus()};
}

const std::vector<std::string> session{"open ovx_Base", "click #ovx501_02", "key Right", "show state"};

std::string scriptText(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

TEST(PlayStreamTest, APipedScriptRunsEachLineAsItArrives) {
    olva::test::ScratchDirectory folder("play-stream");
    std::ofstream(folder.path() / "session.play") << scriptText(session);
    const auto [wholeTranscript, wholeExit] = playedFromFile(folder.path() / "session.play");
    ASSERT_EQ(wholeExit, 0) << wholeTranscript;

    PlayProcess play("-");
    ASSERT_TRUE(play.started());
    play.write(session[0] + "\n");
    ASSERT_TRUE(play.readUntil("\nopen ovx_Base ")) << "the form's open line, while the script's input is still open:\n"
                                                   << play.received();
    for (std::size_t line = 1; line < session.size(); ++line) {
        // Everything the lines before wrote is out before this line is read.
        const std::string echo = "> " + session[line] + "\n";
        const std::string before = wholeTranscript.substr(0, wholeTranscript.find(echo));
        ASSERT_TRUE(play.readAtLeast(before.size())) << "the lines before " << session[line] << ", got:\n"
                                                      << play.received();
        EXPECT_EQ(play.received(), before);
        play.write(session[line] + "\n");
        ASSERT_TRUE(play.readUntil(echo)) << play.received();
    }
    play.closeInput();
    EXPECT_EQ(play.readToEnd(), wholeTranscript);
    EXPECT_EQ(play.exitStatus(), 0);
}

TEST(PlayStreamTest, AScriptSavedWithAByteOrderMarkPlaysAsWithout) {
    olva::test::ScratchDirectory folder("play-stream");
    const std::string text = "#! windows 9200\n" + scriptText(session);
    std::ofstream(folder.path() / "plain.play", std::ios::binary) << text;
    std::ofstream(folder.path() / "marked.play", std::ios::binary) << "\xEF\xBB\xBF" << text;
    const auto [plain, plainExit] = playedFromFile(folder.path() / "plain.play");
    const auto [marked, markedExit] = playedFromFile(folder.path() / "marked.play");
    EXPECT_EQ(plainExit, 0) << plain;
    EXPECT_NE(plain.find("open ovx_Base 9200\n"), std::string::npos) << "the directive after the mark holds:\n" << plain;
    EXPECT_EQ(marked, plain);
    EXPECT_EQ(markedExit, plainExit);
}

}  // namespace
