// No include circle runs through two folders: the files of one folder may know each other (a
// game's controller and its own components), but once a file of one folder reaches a file of
// another, nothing there leads back. A file pair (x.h and x.cpp) counts as one unit: the
// circle the check is after is "session's game uses the ads manager, whose house ads use the
// session's catalogue", which runs through .cpp files as often as through headers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// The units (paths without extension, from the source root) and whom each one includes.
using IncludeGraph = std::map<std::string, std::set<std::string>>;

std::string UnitOf(const std::string& path) {
  const size_t dot = path.rfind('.');
  return dot == std::string::npos ? path : path.substr(0, dot);
}

/// The folder a unit belongs to. The engine counts as one: it is one library, whose files all
/// reach the engine object (engine/engine.h) and are reached from it, and its subfolders only
/// group its concerns.
std::string FolderOf(const std::string& unit) {
  if (unit.starts_with("engine/")) return "engine";
  const size_t slash = unit.rfind('/');
  return slash == std::string::npos ? std::string() : unit.substr(0, slash);
}

/// Reads the include lines of every .h and .cpp under `folders` of `root`. An include names a
/// unit when the file exists from the root, or beside the including file.
IncludeGraph ReadIncludes(const fs::path& root, const std::vector<std::string>& folders) {
  static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
  IncludeGraph graph;
  for (const std::string& folder : folders) {
    if (!fs::is_directory(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      const std::string path = fs::relative(entry.path(), root).generic_string();
      const std::string unit = UnitOf(path);
      std::set<std::string>& uses = graph[unit];
      std::ifstream in(entry.path());
      std::string line;
      std::smatch m;
      while (std::getline(in, line)) {
        if (!std::regex_search(line, m, kInclude)) continue;
        std::string target = m[1].str();
        if (!fs::exists(root / target)) {
          const fs::path beside = entry.path().parent_path() / target;
          if (!fs::exists(beside)) continue;  // a library's header
          target = fs::relative(fs::weakly_canonical(beside), root).generic_string();
        }
        if (UnitOf(target) != unit) uses.insert(UnitOf(target));
      }
    }
  }
  return graph;
}

/// Every circle of units that spans two folders or more, each as its units, sorted.
std::vector<std::vector<std::string>> CirclesAcrossFolders(const IncludeGraph& graph) {
  // Tarjan's strongly connected components: a component of two units or more is a circle.
  std::map<std::string, int> index;
  std::map<std::string, int> low;
  std::set<std::string> onStack;
  std::vector<std::string> stack;
  std::vector<std::vector<std::string>> circles;
  int next = 0;
  std::function<void(const std::string&)> visit = [&](const std::string& unit) {
    index[unit] = low[unit] = next++;
    stack.push_back(unit);
    onStack.insert(unit);
    if (auto it = graph.find(unit); it != graph.end()) {
      for (const std::string& used : it->second) {
        if (!graph.count(used)) continue;
        if (!index.count(used)) {
          visit(used);
          low[unit] = std::min(low[unit], low[used]);
        } else if (onStack.count(used)) {
          low[unit] = std::min(low[unit], index[used]);
        }
      }
    }
    if (low[unit] != index[unit]) return;
    std::vector<std::string> component;
    std::string member;
    do {
      member = stack.back();
      stack.pop_back();
      onStack.erase(member);
      component.push_back(member);
    } while (member != unit);
    std::set<std::string> folders;
    for (const std::string& u : component) folders.insert(FolderOf(u));
    if (folders.size() < 2) return;
    std::sort(component.begin(), component.end());
    circles.push_back(component);
  };
  for (const auto& [unit, uses] : graph) {
    if (!index.count(unit)) visit(unit);
  }
  return circles;
}

std::string Describe(const std::vector<std::vector<std::string>>& circles) {
  std::string text;
  for (const auto& circle : circles) {
    text += "\n  circle:";
    for (const std::string& unit : circle) text += " " + unit;
  }
  return text;
}

TEST(IncludeCircles, NoneRunsThroughTwoFolders) {
  const IncludeGraph graph = ReadIncludes(
      RECESS_SOURCE_DIR,
      {"engine", "localisation", "audio", "services", "session", "games", "frontend", "app"});
  ASSERT_GT(graph.size(), 100u) << "the source tree was not found at " << RECESS_SOURCE_DIR;
  const auto circles = CirclesAcrossFolders(graph);
  EXPECT_TRUE(circles.empty()) << Describe(circles);
}

/// A small tree of files, written under a fresh temporary folder.
class IncludeTree : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("recess_include_tree_" +
             std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  void Write(const std::string& path, const std::string& text) {
    fs::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / path) << text;
  }
  std::vector<std::vector<std::string>> Circles() {
    return CirclesAcrossFolders(ReadIncludes(root_, {"low", "high"}));
  }
  fs::path root_;
};

TEST_F(IncludeTree, FindsACircleThroughASourceFileAndAHeader) {
  Write("high/game.h", "#pragma once\n");
  Write("high/game.cpp", "#include \"high/game.h\"\n#include \"low/ads.h\"\n");
  Write("low/ads.h", "#pragma once\n");
  Write("low/ads.cpp", "#include \"low/ads.h\"\n#include \"low/house.h\"\n");
  Write("low/house.h", "#pragma once\n");
  Write("low/house.cpp", "#include \"low/house.h\"\n#include \"high/game.h\"\n");
  const std::vector<std::vector<std::string>> expected = {{"high/game", "low/ads", "low/house"}};
  EXPECT_EQ(Circles(), expected);
}

TEST_F(IncludeTree, AllowsCirclesInsideOneFolderAndIncludesDownwards) {
  Write("high/ctrl.h", "#pragma once\n#include \"low/kit.h\"\n");
  Write("high/ctrl.cpp", "#include \"high/ctrl.h\"\n#include \"part.h\"\n");
  Write("high/part.h", "#pragma once\n");
  Write("high/part.cpp", "#include \"high/part.h\"\n#include \"high/ctrl.h\"\n#include <vector>\n");
  Write("low/kit.h", "#pragma once\n#include <string>\n");
  EXPECT_TRUE(Circles().empty()) << Describe(Circles());
}

}  // namespace
