// Saving a drawing file: the target is replaced whole or not at all.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/dxf/file_io.h"

namespace fs = std::filesystem;

namespace {

// Saves and reads real files in a scratch folder, then looks at the disk itself: contents, mode
// bits, the link, and the number of entries. That count is how a temporary left beside the target
// shows up. Each test starts with an empty folder named after the process id and removes it at the
// end.
struct FileIo : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("orvelle_file_io_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  static std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::size_t FilesIn(const fs::path& d) const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(d), fs::directory_iterator()));
  }
};

TEST_F(FileIo, ReplacesTheTargetKeepingItsModeAndLeavesNoTemporary) {
  fs::path target = dir / "a.dxf";
  std::ofstream(target) << "old";
  // chmod is not subject to the umask, so the mode is exactly 0640 whatever the environment.
  chmod(target.c_str(), 0640);
  std::string error;
  ASSERT_TRUE(SaveFileAtomically(target.string(), "new contents", error)) << error;
  EXPECT_EQ(Slurp(target), "new contents");
  struct stat st;
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(FilesIn(dir), 1u);

  std::string back;
  ASSERT_TRUE(ReadWholeFile(target.string(), back, error));
  EXPECT_EQ(back, "new contents");
}

TEST_F(FileIo, FollowsASymbolicLink) {
  fs::create_directories(dir / "real");
  fs::path real = dir / "real" / "b.dxf";
  std::ofstream(real) << "old";
  // The link's text is relative, so it resolves against the link's own folder, not the working
  // directory.
  fs::create_symlink("real/b.dxf", dir / "link.dxf");
  std::string error;
  ASSERT_TRUE(SaveFileAtomically((dir / "link.dxf").string(), "via link", error)) << error;
  EXPECT_TRUE(fs::is_symlink(dir / "link.dxf"));
  EXPECT_EQ(Slurp(real), "via link");
  EXPECT_EQ(FilesIn(dir / "real"), 1u);
}

TEST_F(FileIo, FailuresLeaveEverythingAsItWas) {
  std::string error;
  EXPECT_FALSE(SaveFileAtomically((dir / "missing" / "c.dxf").string(), "x", error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(dir / "missing"));

  // The target is a folder: the rename fails and the temporary goes.
  fs::create_directories(dir / "d.dxf");
  // Cleared so that the first failure's message cannot satisfy the check below.
  error.clear();
  EXPECT_FALSE(SaveFileAtomically((dir / "d.dxf").string(), "x", error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(fs::is_directory(dir / "d.dxf"));
  // The one entry is the folder d.dxf; a leftover temporary would make it two.
  EXPECT_EQ(FilesIn(dir), 1u);

  std::string bytes;
  EXPECT_FALSE(ReadWholeFile((dir / "none.dxf").string(), bytes, error));
  EXPECT_NE(error.find("none.dxf"), std::string::npos);
  // On Linux a folder can be opened for reading and fails only when read, so this covers the later
  // failure.
  EXPECT_FALSE(ReadWholeFile(dir.string(), bytes, error));
}

}  // namespace
