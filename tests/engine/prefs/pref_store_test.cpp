#include "engine/prefs/pref_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void write_file(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

uint32_t bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

int count_lines(LogLevel level) {
    int n = 0;
    for (const LogLine& line : log_lines()) n += line.level == level ? 1 : 0;
    return n;
}

std::string last_line(LogLevel level) {
    std::string text;
    for (const LogLine& line : log_lines()) {
        if (line.level == level) text = line.text;
    }
    return text;
}

// Each test gets a fresh directory and a quiet, empty log.
class PrefStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::path(::testing::TempDir()) / "prefs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = dir_ / "prefs.json";
        backup_ = dir_ / "prefs.json.bak";
        set_log_echo(false);
        clear_log();
    }
    void TearDown() override {
        set_log_echo(true);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::vector<fs::path> corrupt_files() const {
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
                out.push_back(entry.path());
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path dir_, file_, backup_;
};

TEST_F(PrefStoreTest, RoundTripsEveryKindAndAwkwardValues) {
    const std::vector<std::string> strings = {
        "",
        "plain",
        "quote \" backslash \\ slash / tab \t",
        "line one\nline two\r\n",
        std::string("nul\0inside", 10),
        "caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x8e\xaf",  // é, 日本, 🎯
        "not utf-8: \xff\xfe \xc3 \xed\xa0\x80",                  // Stray, cut and surrogate bytes
        std::string(5000, 'x'),
    };
    const std::vector<float> floats = {0.0f,        -0.0f,   0.1f,     0.5f,      1.0f / 3.0f,
                                       -2.75f,      FLT_MAX, -FLT_MAX, FLT_MIN,   FLT_TRUE_MIN,
                                       16777218.0f, 1e-38f,  INFINITY, -INFINITY, NAN};
    const std::vector<int32_t> ints = {0, 1, -1, INT32_MAX, INT32_MIN, 123456789};

    PrefStore store(file_);
    for (size_t i = 0; i < strings.size(); ++i)
        store.set_string("s" + std::to_string(i), strings[i]);
    for (size_t i = 0; i < floats.size(); ++i) store.set_float("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < ints.size(); ++i) store.set_int("i" + std::to_string(i), ints[i]);
    // Random bit patterns cover the float encoder far beyond the hand-picked cases.
    std::mt19937 rng(7);
    std::vector<float> random_floats;
    while (random_floats.size() < 2000) {
        const uint32_t b = rng();
        float f;
        std::memcpy(&f, &b, sizeof f);
        if (std::isfinite(f)) random_floats.push_back(f);
    }
    for (size_t i = 0; i < random_floats.size(); ++i) {
        store.set_float("r" + std::to_string(i), random_floats[i]);
    }
    // Keys are case-sensitive and may hold any text.
    store.set_int("Music", 1);
    store.set_int("music", 2);
    store.set_string("key \"with\"\nodd \xc3\xa9 chars", "v");
    ASSERT_TRUE(store.save());
    EXPECT_FALSE(store.dirty());

    PrefStore loaded(file_);
    EXPECT_EQ(log_lines().size(), 0u);
    EXPECT_FALSE(loaded.dirty());
    EXPECT_EQ(loaded.keys(), store.keys());
    for (size_t i = 0; i < strings.size(); ++i) {
        EXPECT_EQ(loaded.get_string("s" + std::to_string(i)), strings[i]) << i;
    }
    for (size_t i = 0; i < floats.size(); ++i) {
        EXPECT_EQ(bits(loaded.get_float("f" + std::to_string(i))), bits(floats[i])) << floats[i];
    }
    for (size_t i = 0; i < ints.size(); ++i) {
        EXPECT_EQ(loaded.get_int("i" + std::to_string(i)), ints[i]);
    }
    for (size_t i = 0; i < random_floats.size(); ++i) {
        ASSERT_EQ(bits(loaded.get_float("r" + std::to_string(i))), bits(random_floats[i]))
            << random_floats[i];
    }
    EXPECT_EQ(loaded.get_int("Music"), 1);
    EXPECT_EQ(loaded.get_int("music"), 2);
    EXPECT_EQ(loaded.get_string("key \"with\"\nodd \xc3\xa9 chars"), "v");
}

TEST_F(PrefStoreTest, WritesReadableJson) {
    PrefStore store(file_);
    store.set_int("total_coins", 10);
    store.set_float("sen_value", 0.5f);
    store.set_float("tenth", 0.1f);
    store.set_string("Music", "yes");
    ASSERT_TRUE(store.save());

    const auto doc = nlohmann::json::parse(read_file(file_));
    EXPECT_EQ(doc["format"], 1);
    EXPECT_EQ(doc["values"]["total_coins"], nlohmann::json({{"int", 10}}));
    EXPECT_EQ(doc["values"]["sen_value"], nlohmann::json({{"float", 0.5}}));
    EXPECT_EQ(doc["values"]["Music"], nlohmann::json({{"string", "yes"}}));
    // Floats are written in their shortest exact form, not as a widened double.
    EXPECT_NE(read_file(file_).find("{\"float\":0.1}"), std::string::npos) << read_file(file_);
}

TEST_F(PrefStoreTest, ReadsFallBackToDefaultsForMissingKeysAndOtherKinds) {
    PrefStore store;
    EXPECT_TRUE(store.file().empty());
    store.set_int("i", 7);
    store.set_float("f", 2.5f);
    store.set_string("s", "text");

    struct Case {
        const char* key;
        std::optional<PrefStore::Kind> kind;
        int32_t as_int;
        float as_float;
        const char* as_string;
    };
    const Case cases[] = {
        {"i", PrefStore::Kind::Int, 7, -1.0f, "def"},
        {"f", PrefStore::Kind::Float, -1, 2.5f, "def"},
        {"s", PrefStore::Kind::String, -1, -1.0f, "text"},
        {"I", std::nullopt, -1, -1.0f, "def"},  // Case-sensitive
        {"missing", std::nullopt, -1, -1.0f, "def"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.has_key(c.key), c.kind.has_value());
        EXPECT_EQ(store.kind(c.key), c.kind);
        EXPECT_EQ(store.get_int(c.key, -1), c.as_int);
        EXPECT_EQ(store.get_float(c.key, -1.0f), c.as_float);
        EXPECT_EQ(store.get_string(c.key, "def"), c.as_string);
    }
    EXPECT_EQ(store.get_int("missing"), 0);
    EXPECT_EQ(store.get_float("missing"), 0.0f);
    EXPECT_EQ(store.get_string("missing"), "");
    EXPECT_EQ(store.keys(), (std::vector<std::string>{"f", "i", "s"}));

    // A write replaces the kind.
    store.set_string("i", "now text");
    EXPECT_EQ(store.kind("i"), PrefStore::Kind::String);
    EXPECT_EQ(store.get_int("i", -1), -1);
    EXPECT_EQ(store.get_string("i"), "now text");
}

TEST_F(PrefStoreTest, DirtyTracksUnsavedChanges) {
    PrefStore store(file_);
    EXPECT_FALSE(store.dirty());
    store.set_int("a", 1);
    EXPECT_TRUE(store.dirty());
    ASSERT_TRUE(store.save());
    EXPECT_FALSE(store.dirty());
    // Rewriting the same value is not a change; a different kind or float bit pattern is.
    store.set_int("a", 1);
    EXPECT_FALSE(store.dirty());
    store.set_float("a", 1.0f);
    EXPECT_TRUE(store.dirty());
    ASSERT_TRUE(store.save());
    store.set_float("a", 1.0f);
    EXPECT_FALSE(store.dirty());
    store.set_float("z", 0.0f);
    ASSERT_TRUE(store.save());
    store.set_float("z", -0.0f);
    EXPECT_TRUE(store.dirty());

    // An in-memory store "saves" without a file.
    PrefStore memory;
    memory.set_int("a", 1);
    EXPECT_TRUE(memory.save());
    EXPECT_FALSE(memory.dirty());
}

TEST_F(PrefStoreTest, FailedSaveLogsOnceAndStaysDirty) {
    // A regular file where the directory should be: no write can succeed.
    write_file(dir_ / "blocker", "x");
    PrefStore store(dir_ / "blocker" / "prefs.json");
    store.set_int("a", 1);
    // Saved again every frame, the same failure is logged once.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(store.save());
    EXPECT_TRUE(store.dirty());
    EXPECT_EQ(count_lines(LogLevel::Error), 1);
    EXPECT_NE(last_line(LogLevel::Error).find("blocker"), std::string::npos);
    EXPECT_FALSE(store.save_error().empty());
}

// A full disk, made with a file-size limit since root ignores permission bits: every write
// fails with EFBIG until the limit is lifted.
TEST_F(PrefStoreTest, SaveFailsOnAFullDiskAndRecoversWhenThereIsRoom) {
    PrefStore store(file_);
    store.set_int("coins", 1);
    ASSERT_TRUE(store.save());

    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = old;
    tight.rlim_cur = 8;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    store.set_int("coins", 2);
    bool saved = false;
    for (int i = 0; i < 3; ++i) saved |= store.save();
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, old_handler);

    EXPECT_FALSE(saved);
    EXPECT_TRUE(store.dirty());
    EXPECT_NE(store.save_error().find("File too large"), std::string::npos) << store.save_error();
    EXPECT_EQ(count_lines(LogLevel::Error), 1);
    EXPECT_EQ(PrefStore(file_).get_int("coins"), 1);  // the old file is intact

    ASSERT_TRUE(store.save());
    EXPECT_TRUE(store.save_error().empty());
    EXPECT_EQ(count_lines(LogLevel::Info), 1);  // "saved again", once
    EXPECT_EQ(PrefStore(file_).get_int("coins"), 2);
    for (const auto& entry : fs::directory_iterator(dir_)) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    }
}

// Anything but a regular file is damaged; a FIFO must not block the open that reads it.
TEST_F(PrefStoreTest, FifoInPlaceOfAFileIsDamagedAndNeverBlocks) {
    ::alarm(20);  // a blocked open ends the test instead of hanging it
    for (const bool fifo_is_main : {true, false}) {
        SCOPED_TRACE(fifo_is_main ? "main file" : "backup");
        fs::remove_all(file_);
        fs::remove_all(backup_);
        {
            PrefStore good(fifo_is_main ? backup_ : file_);
            good.set_int("level", 7);
            ASSERT_TRUE(good.save());
        }
        ASSERT_EQ(::mkfifo((fifo_is_main ? file_ : backup_).c_str(), 0644), 0);
        clear_log();
        PrefStore store(file_);
        EXPECT_EQ(store.get_int("level"), 7);
        EXPECT_EQ(count_lines(LogLevel::Warning), fifo_is_main ? 1 : 0);
        if (fifo_is_main) {
            EXPECT_NE(last_line(LogLevel::Warning).find("not a regular file"), std::string::npos);
        }
        store.set_int("level", 8);
        ASSERT_TRUE(store.save());
        EXPECT_EQ(PrefStore(file_).get_int("level"), 8);
    }
    ::alarm(0);
}

// Two writers on one file never trip over each other's temporary files.
TEST_F(PrefStoreTest, TwoWritersOnOneFileBothSucceed) {
    std::vector<pid_t> children;
    for (int c = 0; c < 2; ++c) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            set_log_echo(false);
            PrefStore store(file_);
            for (int i = 1; i <= 200; ++i) {
                store.set_int("writer" + std::to_string(c), i);
                if (!store.save()) ::_exit(1);
            }
            ::_exit(0);
        }
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    clear_log();
    PrefStore loaded(file_);
    EXPECT_EQ(log_lines().size(), 0u);
    // The last rename wins whole: one writer's final state, never a mix or a torn file.
    EXPECT_TRUE(loaded.get_int("writer0") == 200 || loaded.get_int("writer1") == 200);
}

TEST_F(PrefStoreTest, SaveKeepsThePreviousFileAsBackup) {
    PrefStore store(file_);
    store.set_int("v", 1);
    ASSERT_TRUE(store.save());
    EXPECT_FALSE(fs::exists(backup_));  // Nothing older to keep yet
    store.set_int("v", 2);
    ASSERT_TRUE(store.save());
    store.set_int("v", 3);
    ASSERT_TRUE(store.save());
    EXPECT_EQ(PrefStore(file_).get_int("v"), 3);
    EXPECT_EQ(PrefStore(backup_).get_int("v"), 2);
    // No temporary files are left behind.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"prefs.json", "prefs.json.bak"}));
}

TEST_F(PrefStoreTest, DamagedMainFileNeverReplacesAGoodBackup) {
    // The store starts empty; afterwards a damaged main file appears next to a good backup.
    PrefStore store(file_);
    write_file(backup_, R"({"format":1,"values":{"v":{"int":5}}})");
    write_file(file_, "{\"format\":1,\"val");
    store.set_int("v", 6);
    ASSERT_TRUE(store.save());
    EXPECT_EQ(PrefStore(backup_).get_int("v"), 5);
    EXPECT_EQ(PrefStore(file_).get_int("v"), 6);
}

std::string store_text(const char* from) {
    return std::string(R"({"format":1,"values":{"from":{"string":")") + from +
           R"("},"n":{"int":42}}})";
}

// What a load should end up with, given the main file and backup on disk.
struct RecoveryCase {
    const char* name;
    std::optional<std::string> main;
    std::optional<std::string> backup;
    const char* loaded_from;  // "main", "backup" or "" for an empty store
    bool warns;
    int corrupt_files;
};

TEST_F(PrefStoreTest, RecoversFromDamagedFiles) {
    const std::string good_main = store_text("main");
    const std::string good_backup = store_text("backup");
    const std::string junk("\x00\xff\x13garbage\x80\x01", 12);
    const RecoveryCase cases[] = {
        {"good main", good_main, good_backup, "main", false, 0},
        {"good main, corrupt backup", good_main, junk, "main", false, 0},
        {"first run", std::nullopt, std::nullopt, "", false, 0},
        {"missing main, good backup", std::nullopt, good_backup, "backup", true, 0},
        {"missing main, corrupt backup", std::nullopt, junk, "", true, 1},
        {"bad JSON, good backup", "{\"format\":1,\"values\":{", good_backup, "backup", true, 1},
        {"truncated, good backup", good_main.substr(0, good_main.size() / 2), good_backup, "backup",
         true, 1},
        {"truncated, no backup", good_main.substr(0, good_main.size() - 1), std::nullopt, "", true,
         1},
        {"empty, good backup", "", good_backup, "backup", true, 1},
        {"empty, no backup", "", std::nullopt, "", true, 1},
        {"binary junk, no backup", junk, std::nullopt, "", true, 1},
        {"both corrupt", junk, "[]", "", true, 2},
        {"top level array", "[1,2]", good_backup, "backup", true, 1},
        {"no format", R"({"values":{}})", good_backup, "backup", true, 1},
        {"future format", R"({"format":2,"values":{}})", good_backup, "backup", true, 1},
        {"values not an object", R"({"format":1,"values":[]})", good_backup, "backup", true, 1},
        {"int as string", R"({"format":1,"values":{"a":{"int":"10"}}})", good_backup, "backup",
         true, 1},
        {"int out of range", R"({"format":1,"values":{"a":{"int":2147483648}}})", good_backup,
         "backup", true, 1},
        {"float as bool", R"({"format":1,"values":{"a":{"float":true}}})", good_backup, "backup",
         true, 1},
        {"string as number", R"({"format":1,"values":{"a":{"string":3}}})", good_backup, "backup",
         true, 1},
        {"unknown kind", R"({"format":1,"values":{"a":{"double":1.5}}})", good_backup, "backup",
         true, 1},
        {"two kinds", R"({"format":1,"values":{"a":{"int":1,"float":2}}})", good_backup, "backup",
         true, 1},
        {"deep nesting", std::string(100000, '['), good_backup, "backup", true, 1},
    };
    for (const RecoveryCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        if (c.main) write_file(file_, *c.main);
        if (c.backup) write_file(backup_, *c.backup);
        clear_log();

        PrefStore store(file_);
        if (*c.loaded_from == '\0') {
            EXPECT_TRUE(store.keys().empty());
        } else {
            EXPECT_EQ(store.get_string("from"), c.loaded_from);
            EXPECT_EQ(store.get_int("n"), 42);
        }
        ASSERT_EQ(count_lines(LogLevel::Warning), c.warns ? 1 : 0);
        EXPECT_EQ(log_lines().size(), c.warns ? 1u : 0u);
        if (c.warns) {
            const std::string line = last_line(LogLevel::Warning);
            const std::string used = std::string(c.loaded_from) == "backup"
                                         ? "loaded the backup " + backup_.string()
                                         : "starting with empty preferences";
            EXPECT_NE(line.find(used), std::string::npos) << line;
        }
        const auto moved = corrupt_files();
        ASSERT_EQ(moved.size(), static_cast<size_t>(c.corrupt_files));
        if (c.corrupt_files > 0 && c.main && std::string(c.loaded_from) != "main") {
            // The damaged main file is kept, byte for byte, under its new name.
            EXPECT_FALSE(fs::exists(file_));
            const auto it = std::find_if(moved.begin(), moved.end(), [&](const fs::path& p) {
                return p.filename().string().rfind("prefs.json.corrupt-", 0) == 0;
            });
            ASSERT_NE(it, moved.end());
            EXPECT_EQ(read_file(*it), *c.main);
        }
    }
}

TEST_F(PrefStoreTest, CorruptFilesAreNeverOverwritten) {
    write_file(file_, "first junk");
    PrefStore first(file_);
    write_file(file_, "second junk");
    PrefStore second(file_);
    const auto moved = corrupt_files();
    ASSERT_EQ(moved.size(), 2u);
    std::vector<std::string> contents = {read_file(moved[0]), read_file(moved[1])};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first junk", "second junk"}));
}

TEST_F(PrefStoreTest, RecoveredBackupIsWrittenBackOnSave) {
    write_file(file_, "junk");
    write_file(backup_, store_text("backup"));
    PrefStore store(file_);
    ASSERT_EQ(store.get_string("from"), "backup");
    // The main file does not hold this state yet.
    EXPECT_TRUE(store.dirty());
    ASSERT_TRUE(store.save());
    clear_log();
    PrefStore again(file_);
    EXPECT_EQ(again.get_string("from"), "backup");
    EXPECT_EQ(log_lines().size(), 0u);
}

TEST_F(PrefStoreTest, EachWorldHasItsOwnReplaceableStore) {
    PrefStore mine;
    {
        World world;
        PrefStore& builtin = prefs();
        EXPECT_TRUE(builtin.file().empty());
        builtin.set_int("x", 1);
        set_prefs(&mine);
        prefs().set_int("x", 3);
        EXPECT_EQ(&prefs(), &mine);
        {
            World inner;  // a fresh world starts from a fresh in-memory store
            EXPECT_NE(&prefs(), &mine);
            EXPECT_FALSE(prefs().has_key("x"));
        }
        EXPECT_EQ(&prefs(), &mine);
        set_prefs(nullptr);
        EXPECT_EQ(&prefs(), &builtin);
        EXPECT_EQ(builtin.get_int("x"), 1);
    }
    EXPECT_EQ(mine.get_int("x"), 3);
}

TEST_F(PrefStoreTest, DataDirectoryFollowsXdgThenHome) {
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v) {
            ::setenv(name, v->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    };
    const auto xdg = saved("XDG_DATA_HOME");
    const auto home = saved("HOME");

    ::setenv("XDG_DATA_HOME", (dir_ / "xdg").c_str(), 1);
    ::setenv("HOME", (dir_ / "home").c_str(), 1);
    EXPECT_EQ(default_data_dir(), dir_ / "xdg" / "quelmoria");
    EXPECT_TRUE(fs::is_directory(dir_ / "xdg" / "quelmoria"));

    // Unset, empty or relative XDG values fall back to the home directory.
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        restore("XDG_DATA_HOME", value ? std::optional<std::string>(value) : std::nullopt);
        EXPECT_EQ(default_data_dir(), dir_ / "home" / ".local" / "share" / "quelmoria");
    }
    EXPECT_TRUE(fs::is_directory(dir_ / "home" / ".local" / "share" / "quelmoria"));

    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}

// The child process saves as fast as it can; every value it writes is derived from one counter,
// so any mix of two saves, or a partial file, shows up as a mismatch.
constexpr int kCrashKeys = 40;

std::string crash_payload(int32_t n) {
    return std::string(static_cast<size_t>(n % 300), static_cast<char>('a' + n % 26)) + "\n\"" +
           std::to_string(n);
}

[[noreturn]] void crash_child(const fs::path& file, int ack_fd) {
    set_log_echo(false);
    PrefStore store(file);
    if (!log_lines().empty()) ::_exit(3);
    int32_t n = store.get_int("counter");
    for (;;) {
        ++n;
        store.set_int("counter", n);
        for (int k = 0; k < kCrashKeys; ++k) store.set_int("k" + std::to_string(k), n);
        store.set_float("half", static_cast<float>(n) / 2.0f);
        store.set_string("payload", crash_payload(n));
        if (!store.save()) ::_exit(2);
        if (::write(ack_fd, &n, sizeof n) != sizeof n) ::_exit(4);
    }
}

TEST_F(PrefStoreTest, SurvivesKillsDuringSave) {
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> delay_us(0, 20000);
    int32_t last_loaded = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            crash_child(file_, fds[1]);
        }
        ::close(fds[1]);
        // Kill only once this child has completed a save, at a random moment after it.
        int32_t acked = 0;
        const bool started = ::read(fds[0], &acked, sizeof acked) == sizeof acked;
        if (started) ::usleep(static_cast<useconds_t>(delay_us(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        int32_t n;
        while (::read(fds[0], &n, sizeof n) == sizeof n) acked = n;
        ::close(fds[0]);
        ASSERT_TRUE(started) << "child exit status " << status;
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);

        clear_log();
        PrefStore loaded(file_);
        EXPECT_EQ(log_lines().size(), 0u);
        const int32_t counter = loaded.get_int("counter", -1);
        // The last acknowledged save is on disk; one more may have landed before its
        // acknowledgement was sent.
        ASSERT_TRUE(counter == acked || counter == acked + 1)
            << "counter " << counter << ", last acknowledged " << acked;
        ASSERT_GE(counter, last_loaded);
        for (int k = 0; k < kCrashKeys; ++k) {
            ASSERT_EQ(loaded.get_int("k" + std::to_string(k), -1), counter) << k;
        }
        ASSERT_EQ(loaded.get_float("half"), static_cast<float>(counter) / 2.0f);
        ASSERT_EQ(loaded.get_string("payload"), crash_payload(counter));
        last_loaded = counter;
    }
    EXPECT_TRUE(corrupt_files().empty());
    EXPECT_GE(last_loaded, 30);
    // Temporary files of the killed writers were cleared away by the loads.
    for (const auto& entry : fs::directory_iterator(dir_)) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
            << entry.path();
    }
}

}  // namespace
}  // namespace engine
