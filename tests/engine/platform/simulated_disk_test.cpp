// The simulated disk that loses power: what it keeps is what a real disk makes durable, and the
// game's durable writes keep the old or the new file across a cut at any call.
#include "engine/platform/simulated_disk.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include "engine/platform/file_io.h"
#include "tests/engine/platform/temp_files.h"

namespace {

using engine::SimulatedDisk;
using recess_test::Exists;
using recess_test::ReadFile;
using recess_test::TempDir;
using recess_test::WriteFile;

// Puts `disk` under the game's writes for one scope.
struct OnDisk {
  explicit OnDisk(SimulatedDisk& disk) { engine::UseFileSystem(&disk); }
  ~OnDisk() { engine::UseFileSystem(nullptr); }
};

// Writes `data` to `path` through the layer without any sync.
void WriteUnsynced(const std::string& path, const std::string& data) {
  engine::FileSystem& fs = engine::CurrentFileSystem();
  const int fd = fs.Open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  fs.Write(fd, data.data(), data.size());
  fs.Close(fd);
}

void SyncFolder(const std::string& dir) {
  engine::FileSystem& fs = engine::CurrentFileSystem();
  const int fd = fs.Open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  ASSERT_GE(fd, 0);
  fs.Fsync(fd);
  fs.Close(fd);
}

TEST(SimulatedDisk, KeepsOnlyWhatWasMadeDurable) {
  TempDir root;
  WriteFile(root / "old.txt", "from before");
  SimulatedDisk disk(root.path(), 0, 1);
  {
    OnDisk on(disk);
    // A new file whose name never reached a synced folder: gone.
    std::string error;
    WriteUnsynced(root / "unnamed.txt", "x");
    // A rename the folder never learnt of: undone.
    engine::CurrentFileSystem().Rename((root / "old.txt").c_str(), (root / "moved.txt").c_str());
    // A folder whose parent was never synced: gone with what is in it.
    engine::CurrentFileSystem().Mkdir((root / "lost").c_str(), 0755);
    ASSERT_TRUE(engine::WriteFileDurably(root / "lost/inside.txt", "kept?", &error)) << error;
  }
  disk.Restore();
  EXPECT_EQ(ReadFile(root / "old.txt"), "from before");
  EXPECT_FALSE(Exists(root / "moved.txt"));
  EXPECT_FALSE(Exists(root / "unnamed.txt"));
  EXPECT_FALSE(Exists(root / "lost"));
}

TEST(SimulatedDisk, UnsyncedDataInASyncedFolderComesBackTorn) {
  TempDir root;
  SimulatedDisk disk(root.path(), 0, 3);
  {
    OnDisk on(disk);
    WriteUnsynced(root / "unsynced.txt", std::string(1000, 'a'));
    SyncFolder(root.path());
  }
  disk.Restore();
  ASSERT_TRUE(Exists(root / "unsynced.txt"));
  EXPECT_LT(ReadFile(root / "unsynced.txt").size(), 1000u);
}

TEST(SimulatedDisk, ADurableReplacementKeepsTheOldOrTheNewFileAtEveryCut) {
  // A new folder and two replacements of one file in it; the power goes at each call in turn.
  for (long cut = 1;; ++cut) {
    SCOPED_TRACE("cut at call " + std::to_string(cut));
    TempDir root;
    const std::string file = root / "data/store.json";
    SimulatedDisk disk(root.path(), cut, static_cast<uint64_t>(cut));
    std::string reported;
    {
      OnDisk on(disk);
      std::string error;
      for (const char* contents : {"{\"v\": 1}", "{\"v\": 2}"}) {
        if (engine::WriteFileDurably(file, contents, &error)) reported = contents;
      }
    }
    const bool cutHappened = disk.powerCut();
    disk.Restore();
    if (reported.empty()) {
      EXPECT_FALSE(Exists(file)) << "a file no save reported done";
    } else {
      EXPECT_EQ(ReadFile(file), reported) << "a save reported done was lost";
    }
    if (!cutHappened) break;  // past the last call: every cut point was tried
    ASSERT_LT(cut, 200);
  }
}

TEST(SimulatedDisk, AfterTheCutEveryCallFailsAndChangesNothing) {
  TempDir root;
  SimulatedDisk disk(root.path(), 1, 1);
  OnDisk on(disk);
  std::string error;
  EXPECT_FALSE(engine::WriteFileDurably(root / "a.txt", "x", &error));
  EXPECT_TRUE(disk.powerCut());
  EXPECT_FALSE(engine::WriteFileDurably(root / "b.txt", "y", &error));
  EXPECT_NE(error.find("Input/output error"), std::string::npos) << error;
  EXPECT_FALSE(Exists(root / "a.txt"));
  EXPECT_FALSE(Exists(root / "b.txt"));
}

}  // namespace
