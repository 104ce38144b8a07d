// Outputs whose write fails, and message files that are no regular file: a failed write removes
// only a regular file, never a device, a FIFO or a symbolic link that the output name stands for,
// and "Can't Open" is printed only when the open itself failed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "symbol/CommandLine.h"
#include "symbol/SymbolRaster.h"
#include "symbol/TarsidoExports.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

using namespace Tarsido;

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int32_t status;
    std::string out;
};

Outcome Tiff(std::vector<std::string> args) {
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    testing::internal::CaptureStdout();
    const int32_t status = RunTiffCommand(static_cast<int32_t>(argv.size()), argv.data());
    return {status, testing::internal::GetCapturedStdout()};
}

TEST(FailedOutput, MessageFileThatIsAFolderCannotBeOpened) {
    fs::create_directories("message-folder");
    const Outcome r = Tiff({"", "message-folder"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.rfind("\nCan't Open \"message-folder\"\n\nCommand line: \"SYMTIF", 0), 0u) << r.out;
}

TEST(FailedOutput, TiffNameThatIsAFolderCannotBeOpened) {
    std::error_code e;
    fs::remove(kTiffFileName, e);
    fs::create_directories(kTiffFileName);
    const Outcome r = Tiff({"", "/AB"});
    fs::remove(kTiffFileName, e);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.rfind("\nCan't Open \"aztec.tif\"\n\nCommand line: \"SYMTIF", 0), 0u) << r.out;
}

#if !defined(_WIN32)

Outcome SaveMenuBitmap(const std::string& path) {
    testing::internal::CaptureStdout();
    const int32_t status = VmrAztec_SaveMenuBitmap("ABC", 3, path.data(), static_cast<int32_t>(path.size()));
    return {status, testing::internal::GetCapturedStdout()};
}

bool Exists(const std::string& path) {
    std::error_code e;
    return fs::symlink_status(path, e).type() != fs::file_type::not_found;
}

bool StartsWithUsage(const std::string& out) { return out.rfind("\nCommand line: \"", 0) == 0; }

// A folder of the test's own under the system's temporary folder, removed with all it holds.
class TempFolder {
public:
    TempFolder() {
        char name[] = "/tmp/tarsido-test-XXXXXX";
        if (mkdtemp(name) != nullptr) path_ = name;
    }
    ~TempFolder() {
        std::error_code e;
        if (!path_.empty()) fs::remove_all(path_, e);
    }
    std::string operator/(const char* name) const { return path_ + "/" + name; }
    bool Made() const { return !path_.empty(); }

private:
    std::string path_;
};

// A character device node the test makes itself with the numbers of the kernel's "full" device,
// on which every write fails. Needs root (or CAP_MKNOD): false when it cannot be made.
bool MakeFullDeviceNode(const std::string& path) {
    return mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 7)) == 0;
}

// Runs `body` with writes to regular files cut at `bytes`: a longer write fails (EFBIG) as on a
// full disk, whoever runs the test.
template <typename Body>
void WithFileSizeLimit(rlim_t bytes, Body body) {
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit cut = old;
    cut.rlim_cur = bytes;
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &cut), 0);
    body();
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
}

TEST(FailedOutput, FailedBitmapWriteRemovesOnlyARegularFile) {
    TempFolder temp;
    ASSERT_TRUE(temp.Made());
    const std::string target = temp / "target.bmp";
    const std::string link = temp / "link.bmp";
    const std::string plain = temp / "plain.bmp";
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    WithFileSizeLimit(100, [&] {  // the symbol's BMP file has 182 bytes
        const Outcome viaLink = SaveMenuBitmap(link);
        EXPECT_EQ(viaLink.status, 1);
        EXPECT_TRUE(StartsWithUsage(viaLink.out)) << viaLink.out;  // no "Can't Open": the open succeeded
        EXPECT_TRUE(Exists(link)) << "the link was removed";
        EXPECT_TRUE(Exists(target));

        const Outcome direct = SaveMenuBitmap(plain);
        EXPECT_EQ(direct.status, 1);
        EXPECT_TRUE(StartsWithUsage(direct.out)) << direct.out;
        EXPECT_FALSE(Exists(plain)) << "the cut file it was writing stayed";
    });
}

TEST(FailedOutput, FailedWritesOntoADeviceNodeKeepTheNode) {
    TempFolder temp;
    ASSERT_TRUE(temp.Made());
    const std::string node = temp / "full";
    if (!MakeFullDeviceNode(node)) GTEST_SKIP() << "no device node can be made here (not root)";
    const std::string link = temp / "full-link";
    ASSERT_EQ(symlink(node.c_str(), link.c_str()), 0);

    for (const std::string& path : {node, link}) {
        const Outcome r = SaveMenuBitmap(path);
        EXPECT_EQ(r.status, 1) << path;
        EXPECT_TRUE(StartsWithUsage(r.out)) << r.out;
        EXPECT_TRUE(Exists(path)) << path << " was removed";
    }
    EXPECT_TRUE(Exists(node));

    // "aztec.tif" as a link to the node and as a node of its own.
    std::error_code e;
    fs::remove(kTiffFileName, e);
    ASSERT_EQ(symlink(node.c_str(), kTiffFileName), 0);
    Outcome r = Tiff({"", "/AB"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(StartsWithUsage(r.out)) << r.out;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(kTiffFileName, e)));
    EXPECT_TRUE(Exists(node));
    fs::remove(kTiffFileName, e);

    ASSERT_TRUE(MakeFullDeviceNode(kTiffFileName));
    r = Tiff({"", "/AB"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(StartsWithUsage(r.out)) << r.out;
    EXPECT_TRUE(fs::is_character_file(fs::symlink_status(kTiffFileName, e)));
    fs::remove(kTiffFileName, e);
}

TEST(FailedOutput, MessageFileThatIsAFifoIsNotRead) {
    TempFolder temp;
    ASSERT_TRUE(temp.Made());
    const std::string fifo = temp / "message.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The test holds both ends with a whole message's 4000 bytes waiting, so that a read would
    // not block.
    const int fd = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    const std::string waiting(kMessageCapacity, 'F');
    ASSERT_EQ(write(fd, waiting.data(), waiting.size()), static_cast<ssize_t>(waiting.size()));
    // A FileName that starts with '/' is the message itself: name the FIFO by a relative path.
    const std::string name = fs::relative(fifo).string();
    const Outcome r = Tiff({"", name});
    close(fd);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.rfind("\nCan't Open \"" + name + "\"\n\nCommand line: \"SYMTIF", 0), 0u) << r.out;
}

#endif

}  // namespace
