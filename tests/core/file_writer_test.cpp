// The one file writer: a failure leaves the old file whole and no temporary file behind, and a
// symbolic link planted at the target's name is replaced, never followed.

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "formats/file_writer.h"
#include "tests/core/test_files.h"

namespace veskarin {
namespace {

namespace fs = std::filesystem;

std::string Listing(const fs::path& dir) {
    std::string names;
    for (const auto& e : fs::directory_iterator(dir)) names += e.path().filename().string() + " ";
    return names;
}

class FileWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/veskarin-writer-XXXXXX";
        dir = ::mkdtemp(pattern);
    }
    void TearDown() override {
        if (mounted) ::umount(dir.c_str());
        fs::remove_all(dir);
    }
    std::string dir;
    bool mounted = false;
};

TEST_F(FileWriterTest, AFullDiskLeavesTheOldFileWholeAndNoTemporaryFile) {
    // A disk of 64 KiB: the old file, then a filler that takes the rest.
    ASSERT_EQ(::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k"), 0) << std::strerror(errno);
    mounted = true;
    const std::string target = dir + "/XX_BHZ.fap";
    const std::string old = "CAL2 old file\r\n0.1 0.397 0\r\n";
    int error = 0;
    ASSERT_TRUE(WriteWholeFile(target, old, error));
    ASSERT_FALSE(WriteWholeFile(dir + "/filler", std::string(1 << 20, 'x'), error));
    EXPECT_EQ(error, ENOSPC);
    ASSERT_TRUE(WriteWholeFile(dir + "/filler", std::string(40 << 10, 'x'), error));

    EXPECT_FALSE(WriteWholeFile(target, std::string(100 << 10, '1'), error));
    EXPECT_EQ(error, ENOSPC);
    EXPECT_EQ(FileErrorReason(error), "на диске нет места");
    EXPECT_EQ(test::ReadFile(target), old);
    EXPECT_EQ(Listing(dir).size(), std::string("XX_BHZ.fap filler ").size()) << Listing(dir);
}

TEST_F(FileWriterTest, ALinkPlantedInASharedFolderIsReplacedNeverFollowed) {
    // A folder every user may write to (with the sticky bit, as /tmp), another user's file
    // elsewhere, and that user's link to it under the name the program is about to write.
    const passwd* other = ::getpwnam("nobody");
    ASSERT_NE(other, nullptr);
    const std::string shared = dir + "/shared";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const std::string victim = dir + "/victim.txt";
    int error = 0;
    ASSERT_TRUE(WriteWholeFile(victim, "another user's file\n", error));
    ASSERT_EQ(::chown(victim.c_str(), other->pw_uid, other->pw_gid), 0);
    const std::string target = shared + "/XX_BHZ.fap";
    ASSERT_EQ(::symlink(victim.c_str(), target.c_str()), 0);
    ASSERT_EQ(::lchown(target.c_str(), other->pw_uid, other->pw_gid), 0);

    ASSERT_TRUE(WriteWholeFile(target, "new contents\r\n", error)) << FileErrorReason(error);
    EXPECT_EQ(test::ReadFile(victim), "another user's file\n");
    struct stat st {};
    ASSERT_EQ(::lstat(target.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(test::ReadFile(target), "new contents\r\n");

    // Nor is a planted link to a device followed.
    const std::string device = shared + "/XX_BHZ.sac";
    ASSERT_EQ(::symlink("/dev/null", device.c_str()), 0);
    ASSERT_EQ(::lchown(device.c_str(), other->pw_uid, other->pw_gid), 0);
    ASSERT_TRUE(WriteWholeFile(device, "new contents\r\n", error)) << FileErrorReason(error);
    ASSERT_EQ(::lstat(device.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
}

TEST_F(FileWriterTest, ANewFileGetsTheAskedModeAndAReplacedOneKeepsItsOwn) {
    const mode_t mask = ::umask(022);
    int error = 0;
    const std::string secret = dir + "/KVQ.ini", ordinary = dir + "/curve.fap";
    ASSERT_TRUE(WriteWholeFile(secret, "[DATABASE]\r\n", error, kPrivateFile));
    ASSERT_TRUE(WriteWholeFile(ordinary, "a", error));
    ASSERT_EQ(::chmod(ordinary.c_str(), 0640), 0);
    ASSERT_TRUE(WriteWholeFile(ordinary, "b", error));
    ::umask(mask);
    EXPECT_EQ(fs::status(secret).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(ordinary).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(test::ReadFile(ordinary), "b");
}

}  // namespace
}  // namespace veskarin
