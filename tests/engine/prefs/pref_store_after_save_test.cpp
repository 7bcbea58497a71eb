// The after-save hook: the browser build copies the data directory to lasting storage from it,
// so it must run exactly when a save has put the new content in the file, and never otherwise.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/prefs/pref_store.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

class AfterSave : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/quelmoria-after-save-XXXXXX";
        dir_ = mkdtemp(tmpl);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST_F(AfterSave, RunsOncePerWrittenSaveWithTheNewContentInTheFile) {
    PrefStore store(dir_ / "prefs.json");
    std::vector<std::string> seen;
    store.set_after_save([&] { seen.push_back(read_file(store.file())); });

    store.set_int("total_coins", 41);
    ASSERT_TRUE(store.save());
    store.set_int("total_coins", 42);
    ASSERT_TRUE(store.save());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[0].find("41"), std::string::npos);
    EXPECT_NE(seen[1].find("42"), std::string::npos);
    EXPECT_FALSE(store.dirty());
}

TEST_F(AfterSave, DoesNotRunWhenNothingWasWritten) {
    // A failed save: the data directory's place is taken by a plain file.
    std::ofstream(dir_ / "taken") << "x";
    PrefStore broken(dir_ / "taken" / "prefs.json");
    int broken_calls = 0;
    broken.set_after_save([&] { ++broken_calls; });
    broken.set_int("k", 1);
    EXPECT_FALSE(broken.save());
    EXPECT_EQ(broken_calls, 0);

    // An in-memory store has no file to copy.
    PrefStore memory;
    int memory_calls = 0;
    memory.set_after_save([&] { ++memory_calls; });
    memory.set_int("k", 1);
    EXPECT_TRUE(memory.save());
    EXPECT_EQ(memory_calls, 0);
}

}  // namespace
}  // namespace engine
