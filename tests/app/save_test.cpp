// The saved game through the real binary: a save that fails is reported, and two games never
// share a data directory.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/paths.h"
#include "engine/render/image.h"
#include "tests/app/game_process.h"

using nlohmann::json;
using ::testing::HasSubstr;

namespace {
namespace fs = std::filesystem;

// The tests start the real game as a child process, feed it JSON requests line by line and judge
// it by its answers, its exit code and the files it leaves. The fixture gives each test its own
// temporary data directory. Two tests talk to a live process through this class. The read-only
// test has to change the user between fork and exec, so it goes through run_unprivileged, which
// prepares all input beforehand and parses the answers after the game has ended.
class Game : public test::GameProcess {
  public:
    using test::GameProcess::GameProcess;
    // An empty answer becomes a null json, since parsing an empty text would throw. Indexing the
    // returned temporary by key then gives null, so a comparison with true or a number fails as an
    // ordinary expectation.
    json ask(const std::string& line) {
        const std::string answer = exchange(line);
        return answer.empty() ? json() : json::parse(answer);
    }
};

class SaveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, which is why the template is a writable
        // array and not a pointer to a literal.
        char tmpl[] = "/tmp/quelmoria-save-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Returns the whole file as text; a file that cannot be opened gives an empty string, not an
    // exception.
    std::string read(const fs::path& file) {
        std::ifstream in(file);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    fs::path dir_;
};

TEST_F(SaveTest, SecondGameOnOneDataDirectorySaysSoAndExits) {
    Game first({"--headless", "--drive", "--data-dir", dir_});
    ASSERT_EQ(first.ask(R"({"cmd":"prefs_set","key":"coins","type":"int","value":5})")["ok"], true);
    first.ask(R"({"cmd":"frames","n":1})");
    // Taken before the second game starts, so a change that game made to the file would show in
    // the comparison below.
    const std::string saved = read(dir_ / "prefs.json");

    const fs::path err = dir_ / "second.err";
    Game second({"--headless", "--drive", "--data-dir", dir_}, err);
    // Waiting for the exit comes first, so the error text is complete when it is read.
    EXPECT_NE(second.wait_exit(), 0);
    EXPECT_THAT(read(err), HasSubstr("another game is already running on the data directory"));
    EXPECT_EQ(read(dir_ / "prefs.json"), saved);  // it wrote nothing

    EXPECT_EQ(first.ask(R"({"cmd":"quit"})")["ok"], true);
    EXPECT_EQ(first.wait_exit(), 0);
    // Once the first has ended the directory is free again.
    Game third({"--headless", "--drive", "--data-dir", dir_});
    // The 5 was set in the first process, so this one can only have it from the directory.
    EXPECT_EQ(third.ask(R"({"cmd":"prefs","key":"coins"})")["value"], 5);
    EXPECT_EQ(third.wait_exit(), 0);
}

// A full disk, made with a file-size limit the game inherits (root ignores permission bits).
// The notice is read back through a FIFO, which the limit does not cover.
TEST_F(SaveTest, FailedSaveIsShownLoggedOnceAnsweredAndExitsNonZero) {
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Only the soft limit is lowered. The hard limit stays as it was, so the old value can be
    // restored without privileges.
    rlimit tight = old;
    tight.rlim_cur = 16;
    // By default SIGXFSZ kills a process that writes past the limit. An ignored signal stays
    // ignored across exec, so in the game the write fails with an error it can report. Limit and
    // handler must both be in place while the constructor starts the child; the test process takes
    // its own back right after.
    const auto old_handler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    Game game({"--headless", "--drive", "--data-dir", dir_, "--scene", "1"});
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, old_handler);

    ASSERT_EQ(game.ask(R"({"cmd":"prefs_set","key":"coins","type":"int","value":5})")["ok"], true);
    // The cursor marks the end of the log so far, so the count below covers just the 300 frames
    // that follow. A message repeated on each frame would push it far above 1.
    const size_t cursor = game.ask(R"({"cmd":"log"})")["next"];
    game.ask(R"({"cmd":"frames","n":300})");
    const json log = game.ask(R"({"cmd":"log","since":)" + std::to_string(cursor) + "}");
    int failures = 0;
    for (const auto& line : log["lines"]) {
        failures += line["text"].get<std::string>().find("cannot save") != std::string::npos;
    }
    EXPECT_EQ(failures, 1) << log.dump();

    const fs::path fifo = dir_ / "shot.png";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    std::string png;
    // Opening a FIFO for reading blocks until a writer opens it, and the main thread is busy
    // waiting for the screenshot's answer. Reading on a second thread keeps the two from waiting
    // on each other. The loop ends when the game closes its end, and png may be touched here only
    // after the join.
    std::thread reader([&] {
        std::ifstream in(fifo, std::ios::binary);
        png.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    });
    const json shot = game.ask(R"({"cmd":"screenshot","file":")" + fifo.string() + R"("})");
    reader.join();
    EXPECT_EQ(shot["ok"], true) << shot.dump();
    engine::render::Image image;
    ASSERT_TRUE(engine::render::decode_png(reinterpret_cast<const uint8_t*>(png.data()), png.size(),
                                           image));
    // The notice band across the top of the window.
    const uint8_t* px = &image.rgba[(10 * static_cast<size_t>(image.width) + 4) * 4];
    // The sample is the pixel at x 4, y 10. Strong red with weak green and blue rules out grey,
    // white and sky colours.
    EXPECT_GT(px[0], 100);
    EXPECT_LT(px[1], 70);
    EXPECT_LT(px[2], 70);

    const json quit = game.ask(R"({"cmd":"quit"})");
    EXPECT_EQ(quit["ok"], false);
    EXPECT_THAT(quit["error"].get<std::string>(), HasSubstr("progress could not be saved"));
    EXPECT_NE(game.wait_exit(), 0);
}

// The game binary and its content copied where "nobody" can reach them: the clone may sit in
// a folder only its owner can enter (root's home). Returns the copied binary.
fs::path stage_for_nobody(const fs::path& scratch) {
    // copy_file throws if the target exists, so this works once per scratch directory.
    const fs::path stage = scratch / "game";
    fs::create_directories(stage);
    fs::copy_file(QUELMORIA_BINARY, stage / "quelmoria");
    fs::copy(engine::content_dir(), stage / "content", fs::copy_options::recursive);
    const auto readable = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                          fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(stage, readable);
    fs::permissions(stage / "quelmoria", readable);
    // Directories need the execute bit to be entered; plain files get read access only, plus write
    // for the owner.
    for (const auto& entry : fs::recursive_directory_iterator(stage / "content"))
        fs::permissions(entry.path(), entry.is_directory()
                                          ? readable
                                          : fs::perms::owner_read | fs::perms::owner_write |
                                                fs::perms::group_read | fs::perms::others_read);
    // The recursive iterator visits what is inside the directory but not the directory itself.
    fs::permissions(stage / "content", readable);
    return stage / "quelmoria";
}

// Runs the game on `input` as a user the directory's permission bits bind: as root, the game
// drops to "nobody" first and runs from a copy nobody can reach. Returns the exit code; the
// answers land in `answers`.
int run_unprivileged(const std::vector<std::string>& args, const std::string& input,
                     std::vector<json>& answers, const fs::path& scratch) {
    const fs::path in = scratch / "in.txt", out = scratch / "out.txt";
    // The temporary stream closes at the end of this statement, so the input is on disk before the
    // fork.
    std::ofstream(in) << input;
    const bool as_nobody = geteuid() == 0;
    const fs::path binary = as_nobody ? stage_for_nobody(scratch) : fs::path(QUELMORIA_BINARY);
    const std::string content = (binary.parent_path() / "content").string();
    const pid_t pid = fork();
    if (pid == 0) {
        // Both files are opened before the user changes, because "nobody" may not create files in
        // the scratch directory. Open descriptors survive setuid and exec.
        const int in_fd = open(in.c_str(), O_RDONLY),
                  out_fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in_fd < 0 || out_fd < 0 || dup2(in_fd, 0) < 0 || dup2(out_fd, 1) < 0) _exit(126);
        if (!freopen("/dev/null", "w", stderr)) _exit(126);
        const uid_t nobody = 65534;
        if (as_nobody) {
            // The order matters: once setuid has given up root, the process may no longer change
            // its groups.
            if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)
                _exit(126);
            setenv("QUELMORIA_CONTENT", content.c_str(), 1);
        }
        std::vector<std::string> all = args;
        // The program name goes in before the pointers are collected, since argv points into these
        // strings and a later insert would invalidate them.
        all.insert(all.begin(), binary.string());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        // Reached only if execv fails. 127 marks that case and 126 a failed preparation; _exit
        // keeps the child from running the test process's exit handlers.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream answer_lines(out);
    for (std::string line; std::getline(answer_lines, line);) answers.push_back(json::parse(line));
    // A game ended by a signal has no exit code and is reported as -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(SaveTest, ReadOnlyDataDirectoryLoadsThenReportsTheFailedSave) {
    const fs::path data = dir_ / "data";
    fs::create_directory(data);
    // mkdtemp makes the directory for its owner alone; "nobody" needs the execute bit to pass
    // through it to the data.
    fs::permissions(dir_, fs::perms::others_exec, fs::perm_options::add);
    std::ofstream(data / "prefs.json") << R"({"format": 1, "values": {"coins": {"int": 3}}})";
    fs::permissions(data / "prefs.json",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Write access is removed last, after prefs.json has been created inside.
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
    std::vector<json> answers;
    const int code = run_unprivileged({"--headless", "--drive", "--data-dir", data.string()},
                                      R"({"cmd":"prefs","key":"coins"})"
                                      "\n"
                                      R"({"cmd":"prefs_set","key":"coins","type":"int","value":5})"
                                      "\n"
                                      R"({"cmd":"frames","n":3})"
                                      "\n"
                                      R"({"cmd":"quit"})"
                                      "\n",
                                      answers, dir_);
    // Without write access an ordinary user could not delete prefs.json, and TearDown would fail.
    fs::permissions(data, fs::perms::owner_all);
    // One answer per request, in order: index 0 is the loaded value, index 3 the answer to quit.
    ASSERT_EQ(answers.size(), 4u) << "exit code " << code;
    EXPECT_EQ(answers[0]["value"], 3);
    EXPECT_EQ(answers[3]["ok"], false);
    EXPECT_THAT(answers[3]["error"].get<std::string>(), HasSubstr("Permission denied"));
    EXPECT_NE(code, 0);
}

}  // namespace
