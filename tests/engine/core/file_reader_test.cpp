// The one file reader: only regular files under the cap are read, nothing blocks, and a name
// looked up in a folder never reaches outside it.
#include "engine/core/file_reader.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace engine {
namespace {
namespace fs = std::filesystem;
using ::testing::HasSubstr;

class FileReaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/quelmoria-reader-XXXXXX";
        root_ = mkdtemp(tmpl);
        folder_ = root_ / "folder";
        fs::create_directories(folder_ / "sub");
        write(folder_ / "good.txt", "hello");
        write(folder_ / "sub" / "deep.txt", "deep");
        write(folder_ / "full.txt", std::string(16, 'x'));
        write(folder_ / "over.txt", std::string(17, 'x'));
        write(root_ / "secret.txt", "outside");
        ::mkfifo((folder_ / "fifo.txt").c_str(), 0644);
        fs::create_directory(folder_ / "dir.txt");
        fs::create_symlink(folder_ / "fifo.txt", folder_ / "link_to_fifo.txt");
        fs::create_symlink(folder_ / "good.txt", folder_ / "link_to_good.txt");
    }
    void TearDown() override { fs::remove_all(root_); }
    static void write(const fs::path& p, const std::string& body) { std::ofstream(p) << body; }

    fs::path root_, folder_;
};

TEST_F(FileReaderTest, ReadsOnlyConfinedRegularFilesUnderTheCap) {
    struct Case {
        std::string name;
        FileStatus status;
        const char* text_or_reason;
    };
    const std::string secret = (root_ / "secret.txt").string();
    const Case cases[] = {
        {"good.txt", FileStatus::read, "hello"},
        {"sub/deep.txt", FileStatus::read, "deep"},
        {"full.txt", FileStatus::read, "xxxxxxxxxxxxxxxx"},
        {"link_to_good.txt", FileStatus::read, "hello"},
        {"nothing.txt", FileStatus::missing, "does not exist"},
        {"sub/nothing/x.txt", FileStatus::missing, "does not exist"},
        {"over.txt", FileStatus::refused, "is larger than 16 bytes"},
        {"fifo.txt", FileStatus::refused, "is not a regular file"},
        {"link_to_fifo.txt", FileStatus::refused, "is not a regular file"},
        {"dir.txt", FileStatus::refused, "is not a regular file"},
        {"../secret.txt", FileStatus::refused, "leaves the folder"},
        {"sub/../../secret.txt", FileStatus::refused, "leaves the folder"},
        {secret, FileStatus::refused, "leaves the folder"},
        {"", FileStatus::refused, "leaves the folder"},
    };
    ::alarm(20);  // a blocking open ends the test instead of hanging it
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileText f = read_file(folder_, c.name, 16);
        EXPECT_EQ(f.status, c.status);
        if (f.ok()) {
            EXPECT_EQ(f.text, c.text_or_reason);
        } else {
            EXPECT_TRUE(f.text.empty());
            EXPECT_THAT(f.reason, HasSubstr(c.text_or_reason));
            // The message names the file as it was asked for.
            EXPECT_THAT(f.message(), HasSubstr(c.name));
        }
    }
    ::alarm(0);
}

// A FIFO with a writer attached is still refused at once, before anything is read from it.
TEST_F(FileReaderTest, FifoWithAWriterIsRefusedWithoutReading) {
    const fs::path fifo = folder_ / "fifo.txt";
    const int writer_side = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer_side, 0);
    ASSERT_EQ(::write(writer_side, "data", 4), 4);
    const FileText f = read_file(fifo, 1024);
    ::close(writer_side);
    EXPECT_EQ(f.status, FileStatus::refused);
    EXPECT_EQ(f.message(), fifo.string() + ": is not a regular file");
}

}  // namespace
}  // namespace engine
