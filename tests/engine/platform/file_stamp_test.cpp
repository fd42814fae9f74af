// The stamps caches check instead of asking a library its version: they hold while nothing
// changed and fail for each way a file or setting can change.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/platform/file_stamp.h"
#include "engine/platform/temp_files.h"
#include "support/scoped_environment.h"

namespace {

namespace fs = std::filesystem;

// One row of the suite: `name` becomes the last part of the test's name, and `apply` is a plain
// function pointer, so a row's lambda can capture nothing and gets the file's path as its
// argument.
struct Change {
  const char* name;
  void (*apply)(const std::string& file);
};

class StampChanges : public ::testing::TestWithParam<Change> {};

TEST_P(StampChanges, BreakTheStamp) {
  recess_test::TempDir dir;
  const std::string file = dir / "lib.so";
  recess_test::WriteFile(file, "first build");
  testing_support::ScopedEnvironment env;
  env.Set("RECESS_STAMP_TEST", "a");
  // An entry that ends in "=" names an environment variable instead of a path; the VariableChanged
  // row needs its value to be part of the stamp.
  const std::string stamp = engine::StampFiles({file, "RECESS_STAMP_TEST="});
  // Without this check a stamp that never holds would pass for each row.
  ASSERT_TRUE(engine::StampStillHolds(stamp)) << stamp;
  GetParam().apply(file);
  EXPECT_FALSE(engine::StampStillHolds(stamp)) << stamp;
}

INSTANTIATE_TEST_SUITE_P(
    FileStamp, StampChanges,
    ::testing::Values(
        Change{"Rewritten", [](const std::string& f) { recess_test::WriteFile(f, "second"); }},
        Change{"Touched",
               [](const std::string& f) {
                 // The time moves back, not forward, so a stamp that looked just for newer files
                 // would miss it.
                 fs::last_write_time(f, fs::last_write_time(f) - std::chrono::hours(1));
               }},
        Change{"Replaced",  // what a package upgrade does: a new file under the old name
               [](const std::string& f) {
                 // Contents, size and write time all match the old file, so the stamp has to
                 // notice something else, such as the inode number.
                 recess_test::WriteFile(f + ".new", "first build");
                 fs::last_write_time(f + ".new", fs::last_write_time(f));
                 fs::rename(f + ".new", f);
               }},
        Change{"Removed", [](const std::string& f) { fs::remove(f); }},
        Change{"VariableChanged",
               [](const std::string&) { ::setenv("RECESS_STAMP_TEST", "b", 1); }}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(FileStamp, EntriesComeBackInOrderAndGarbageIsNoStamp) {
  recess_test::TempDir dir;
  const std::string a = dir / "a", b = dir / "b";
  recess_test::WriteFile(a, "a");
  // `b` is never created: a missing file gets an entry too, so that its later appearance can be
  // noticed.
  const std::string stamp = engine::StampFiles({a, "HOME=", b});
  EXPECT_EQ(engine::StampedPaths(stamp), (std::vector<std::string>{a, "HOME=", b}));
  EXPECT_NE(stamp.find(b + "\tmissing\n"), std::string::npos) << stamp;
  EXPECT_TRUE(engine::StampStillHolds(stamp));  // a file still missing still holds
  for (const char* bad : {"", "no line end", "\tno path\n", "path without fields\n"}) {
    EXPECT_FALSE(engine::StampStillHolds(bad)) << bad;
  }
}

TEST(FileStamp, LoadedLibrariesAreFoundByTheirFileNames) {
  const std::vector<std::string> files = engine::LoadedLibraryFiles({"libstdc++", "libnothing"});
  // "libnothing" matches no loaded library and adds no entry, which leaves the search path
  // variable and the libstdc++ file.
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0], "LD_LIBRARY_PATH=");
  EXPECT_NE(files[1].find("libstdc++.so"), std::string::npos) << files[1];
  EXPECT_TRUE(engine::StampStillHolds(engine::StampFiles(files)));
}

}  // namespace
