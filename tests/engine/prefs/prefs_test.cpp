/*
 * Checks the key-value store that keeps a game's integers and strings in prefs.json: saving and
 * loading, damaged files, two engines on one folder, saves cut short by a kill, and command-line
 * overrides. A restart is played by destroying one Engine and building another on the same data
 * folder; the first has to be gone, since it holds the folder while it lives. The engine loads its
 * own store in its constructor, before a recorder can be attached, so tests that count load errors
 * write the file afterwards and load it again through a separate Prefs on the same engine.
 */
#include <nlohmann/json.hpp>

#include "engine/prefs/prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <random>
#include <thread>

#include "engine/engine.h"
#include "engine/platform/file_io.h"
#include "tests/engine/platform/temp_files.h"

namespace {

using engine::Engine;
using engine::EngineSettings;
using engine::Json;
using engine::Prefs;
using recess_test::EventRecorder;
using recess_test::Exists;
using recess_test::ListFolder;
using recess_test::ReadFile;
using recess_test::TempDir;
using recess_test::WriteFile;

// Gives each test a scratch folder and settings that point into it, so that engines built from
// `Settings()` share one store.
class PrefsTest : public ::testing::Test {
 protected:
  // A data dir that does not exist yet, two levels below the scratch folder.
  EngineSettings Settings() const {
    EngineSettings s;
    s.dataDir = dataDir;
    return s;
  }
  std::string StorePath() const { return dataDir + "/prefs.json"; }

  TempDir scratch;
  // Built from `scratch`, so it has to be declared after it: members are initialised in the order
  // of declaration.
  std::string dataDir = scratch / "user/recess";
};

TEST_F(PrefsTest, ValuesSurviveARestart) {
  {
    Engine e(Settings());
    EventRecorder rec(e);
    Prefs& prefs = e.prefs();
    prefs.SetInt("coins", 42);
    // The lowest int, written as a subtraction because 2147483648 does not fit an int and negating
    // it would give a wider type.
    prefs.SetInt("lowest", -2147483647 - 1);
    prefs.SetString("name", "Ana");
    prefs.SetString("digits", "5");
    prefs.SetString("empty", "");
    prefs.SetString("text", "Ñandú \"quoted\"\n✓");
    ASSERT_TRUE(prefs.Save());
    auto saves = rec.OfKind("save");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0]["file"], "prefs.json");
    auto writes = rec.OfKind("pref");
    // One event for each Set call, in call order, so index 3 is "digits". Its value is the string
    // "5", not the number.
    ASSERT_EQ(writes.size(), 6u);
    EXPECT_EQ(writes[0]["key"], "coins");
    EXPECT_EQ(writes[0]["value"], 42);
    EXPECT_EQ(writes[3]["value"], "5");
  }
  Json onDisk = Json::parse(ReadFile(StorePath()));
  EXPECT_TRUE(onDisk.is_object());
  EXPECT_EQ(onDisk["coins"], 42);

  Engine again(Settings());
  Prefs& prefs = again.prefs();
  // Keys come back sorted, not in the order they were set.
  EXPECT_EQ(prefs.Keys(),
            (std::vector<std::string>{"coins", "digits", "empty", "lowest", "name", "text"}));
  EXPECT_EQ(prefs.GetInt("coins"), 42);
  EXPECT_EQ(prefs.GetInt("lowest"), -2147483647 - 1);
  EXPECT_EQ(prefs.GetString("name"), "Ana");
  // A string of digits stays a string.
  EXPECT_EQ(prefs.GetInt("digits", -1), -1);
  EXPECT_EQ(prefs.GetString("digits"), "5");
  EXPECT_TRUE(prefs.HasKey("empty"));
  EXPECT_EQ(prefs.GetString("text"), "Ñandú \"quoted\"\n✓");
}

TEST_F(PrefsTest, ChangesNotSavedYetAreSavedAtShutdown) {
  {
    Engine e(Settings());
    // No Save follows: the engine's destruction at the end of the block has to write the value.
    e.prefs().SetInt("level", 3);
  }
  Engine again(Settings());
  EXPECT_EQ(again.prefs().GetInt("level"), 3);
}

TEST_F(PrefsTest, ValuesKeepTheirType) {
  Engine e(Settings());
  EventRecorder rec(e);
  Prefs& prefs = e.prefs();
  EXPECT_EQ(prefs.GetInt("absent", 7), 7);
  EXPECT_EQ(prefs.GetString("absent", "d"), "d");
  prefs.SetInt("a", 1);
  EXPECT_EQ(prefs.GetInt("a", 9), 1);
  EXPECT_EQ(prefs.GetString("a", "d"), "d");
  // A key holds one value of one type: setting the string replaces the integer, which then reads
  // as the default.
  prefs.SetString("a", "x");
  EXPECT_EQ(prefs.GetInt("a", 9), 9);
  EXPECT_EQ(prefs.GetString("a"), "x");
  prefs.SetInt("b", 2);
  prefs.DeleteKey("a");
  prefs.DeleteKey("never-there");
  EXPECT_FALSE(prefs.HasKey("a"));
  EXPECT_TRUE(prefs.HasKey("b"));
  prefs.DeleteAll();
  EXPECT_TRUE(prefs.Keys().empty());
  auto writes = rec.OfKind("pref");
  // Three sets, the deletion of "a", and the deletion of "b" by DeleteAll. Deleting "never-there"
  // changed nothing and left no event.
  ASSERT_EQ(writes.size(), 5u);
  EXPECT_EQ(writes[3]["key"], "a");
  // A deletion is recorded as a write of null.
  EXPECT_TRUE(writes[3]["value"].is_null());
  EXPECT_EQ(writes[4]["key"], "b");
  ASSERT_TRUE(prefs.Save());
  // An emptied store is still saved, as an empty object, so the deleted keys do not come back at
  // the next start.
  EXPECT_EQ(Json::parse(ReadFile(StorePath())), Json::object());
}

TEST_F(PrefsTest, InMemoryStoreNeverTouchesTheDisk) {
  std::string before = std::filesystem::current_path().string();
  // The working folder becomes the empty scratch folder, so a file written under a relative path
  // by mistake would show up in the listing at the end.
  std::filesystem::current_path(scratch.path());
  {
    Engine e;  // no data dir
    EventRecorder rec(e);
    e.prefs().SetInt("coins", 5);
    // Save reports success although there is nowhere to write; the missing "save" event tells that
    // no file was written.
    EXPECT_TRUE(e.prefs().Save());
    EXPECT_EQ(e.prefs().GetInt("coins"), 5);
    EXPECT_TRUE(rec.OfKind("save").empty());
    EXPECT_TRUE(rec.OfKind("error").empty());
    EXPECT_EQ(e.prefs().filePath(), "");
  }
  std::filesystem::current_path(before);
  EXPECT_TRUE(ListFolder(scratch.path()).empty());
}

TEST_F(PrefsTest, LimitValuesLoad) {
  // Both ends of the int range, an empty string and a key given twice, where the last value wins.
  WriteFile(StorePath(), R"({"max": 2147483647, "min": -2147483648, "s": "", "dup": 1, "dup": 2})");
  Engine e(Settings());
  EXPECT_EQ(e.prefs().GetInt("max"), 2147483647);
  EXPECT_EQ(e.prefs().GetInt("min"), -2147483647 - 1);
  EXPECT_TRUE(e.prefs().HasKey("s"));
  EXPECT_EQ(e.prefs().GetInt("dup"), 2);
  // No .corrupt copy appears, so none of these values counted as damage. The lock file is the
  // engine's own.
  EXPECT_EQ(ListFolder(dataDir), (std::vector<std::string>{"prefs.json", "recess.lock"}));
}

TEST_F(PrefsTest, LeftoverTemporaryFilesAreRemoved) {
  WriteFile(StorePath(), R"({"coins": 1})");
  // What an interrupted save leaves behind. It is deleted without being read: coins stays 1, not
  // 2.
  WriteFile(StorePath() + ".tmp-a1B2c3", R"({"coins": 2)");
  WriteFile(dataDir + "/notes.txt", "kept");
  Engine e(Settings());
  EXPECT_EQ(e.prefs().GetInt("coins"), 1);
  // The clean-up goes by name, so a file that is not the store's own stays.
  EXPECT_EQ(ListFolder(dataDir),
            (std::vector<std::string>{"notes.txt", "prefs.json", "recess.lock"}));
}

// ---- damaged stores ---------------------------------------------------------------------------

struct DamagedStore {
  // A store file that cannot be used at all; `name` becomes the last part of the test's name.
  const char* name;
  std::string contents;
};

// PrefsTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface and not TestWithParam, which would bring in a second Test base.
class PrefsDamagedTest : public PrefsTest, public ::testing::WithParamInterface<DamagedStore> {};

// Loads the store with a Prefs of its own, so that the recorder sees the load.
TEST_P(PrefsDamagedTest, IsSetAsideUnderANewNumberAndTheGameStartsOnDefaults) {
  const std::string& bad = GetParam().contents;
  std::filesystem::create_directories(dataDir);
  Engine e(Settings());
  EventRecorder rec(e);

  // Written after the engine was built on an empty folder; otherwise the engine's own load would
  // set the file aside before the recorder listens, and the copy numbers would be off by one.
  WriteFile(StorePath(), bad);
  {
    Prefs prefs(e);
    EXPECT_TRUE(prefs.Keys().empty());
    EXPECT_EQ(prefs.GetInt("coins", 11), 11);
    auto errors = rec.OfKind("error");
    ASSERT_EQ(errors.size(), 1u);
    std::string text = errors[0]["text"];
    EXPECT_NE(text.find(StorePath()), std::string::npos) << text;
    EXPECT_NE(text.find("prefs.json.corrupt-1"), std::string::npos) << text;
    EXPECT_EQ(ReadFile(StorePath() + ".corrupt-1"), bad);
    // The bad file is moved, not copied, which leaves the name free for the next save.
    EXPECT_FALSE(Exists(StorePath()));
    // Once the damaged file is out of the way the store works as usual and can be saved.
    prefs.SetInt("coins", 1);
    ASSERT_TRUE(prefs.Save());
  }

  // The next start finds another damaged store: both copies are kept.
  std::string second = bad + " ";
  // The extra space makes this file differ from the first, so the checks below can tell which copy
  // is which.
  WriteFile(StorePath(), second);
  {
    Prefs prefs(e);
    EXPECT_FALSE(prefs.HasKey("coins"));
  }
  EXPECT_EQ(ReadFile(StorePath() + ".corrupt-1"), bad);
  EXPECT_EQ(ReadFile(StorePath() + ".corrupt-2"), second);
  // One error for each of the two loads and none from the save between them.
  EXPECT_EQ(rec.OfKind("error").size(), 2u) << rec.ErrorTexts();
}

// The last two rows are valid JSON; they are refused because the top level has to be an object.
INSTANTIATE_TEST_SUITE_P(Contents, PrefsDamagedTest,
                         ::testing::Values(DamagedStore{"Garbage", "\x01\x02 not json at all \xff"},
                                           DamagedStore{"Empty", ""},
                                           DamagedStore{"Truncated", R"({"coins": 4, "name": "An)"},
                                           DamagedStore{"Array", "[1, 2, 3]"},
                                           DamagedStore{"TopLevelString", R"("coins")"}),
                         [](const ::testing::TestParamInfo<DamagedStore>& p) {
                           return p.param.name;
                         });

// ---- stores with some bad entries -----------------------------------------------------------

struct BadEntry {
  // One value that the store cannot hold, placed between good entries by the test.
  const char* name;
  const char* json;  // the bad value, as written in the file
};

class PrefsBadEntryTest : public PrefsTest, public ::testing::WithParamInterface<BadEntry> {};

TEST_P(PrefsBadEntryTest, KeepsEveryGoodEntryAndDropsTheBadOneWithOneError) {
  const std::string original = std::string(R"({"PP_language": "German", "nivel_challenge": 12, )") +
                               R"("sound": )" + GetParam().json + R"(, "musica": 0})";
  WriteFile(StorePath(), original);
  Engine e(Settings());
  // The engine's own store has loaded already; a second one on the same engine sees the load.
  WriteFile(StorePath(), original);
  EventRecorder rec(e);
  Prefs prefs(e);
  EXPECT_EQ(prefs.GetString("PP_language"), "German");
  EXPECT_EQ(prefs.GetInt("nivel_challenge"), 12);
  EXPECT_EQ(prefs.GetInt("musica", 5), 0);
  EXPECT_FALSE(prefs.HasKey("sound"));
  auto errors = rec.OfKind("error");
  ASSERT_EQ(errors.size(), 1u) << rec.ErrorTexts();
  EXPECT_NE(rec.ErrorTexts().find("'sound'"), std::string::npos) << rec.ErrorTexts();
  // The original goes aside whole; the store on disk is the cleaned one.
  EXPECT_EQ(ReadFile(StorePath() + ".corrupt-1"), original);
  // The test never calls Save: loading alone has replaced the file with the cleaned store.
  nlohmann::json saved = nlohmann::json::parse(ReadFile(StorePath()));
  EXPECT_EQ(saved, nlohmann::json::parse(
                       R"({"PP_language": "German", "nivel_challenge": 12, "musica": 0})"));
}

// Types other than integer and string, then integers just outside the int range on either side
// (2147483647 + 1 and -2147483648 - 1), and the largest unsigned 64-bit value, which a signed
// 64-bit read would turn into -1.
INSTANTIATE_TEST_SUITE_P(Values, PrefsBadEntryTest,
                         ::testing::Values(BadEntry{"Float", "1.5"}, BadEntry{"Bool", "true"},
                                           BadEntry{"Null", "null"},
                                           BadEntry{"Object", R"({"on": 1})"},
                                           BadEntry{"Array", "[1]"},
                                           BadEntry{"IntegerBeyondInt", "2147483648"},
                                           BadEntry{"IntegerBelowInt", "-2147483649"},
                                           BadEntry{"HugeUnsigned", "18446744073709551615"}),
                         [](const ::testing::TestParamInfo<BadEntry>& p) { return p.param.name; });

TEST_F(PrefsTest, ManyBadEntriesGiveTheFirstFewProblemsAndACount) {
  std::string text = R"({"coins": 3)";
  // Each of the 20000 junk entries is a fraction, so each is a problem to report, while "coins"
  // stays good.
  for (int i = 0; i < 20000; ++i) text += ",\"junk" + std::to_string(i) + "\": 0.5";
  text += "}";
  WriteFile(StorePath(), text);
  Engine e(Settings());
  WriteFile(StorePath(), text);
  EventRecorder rec(e);
  Prefs prefs(e);
  EXPECT_EQ(prefs.GetInt("coins"), 3);
  EXPECT_EQ(prefs.Keys().size(), 1u);
  auto errors = rec.OfKind("error");
  // The first kShown problems get an error each and one more error counts the rest: 20000 - 5
  // leaves the 19995 named below.
  ASSERT_EQ(errors.size(), static_cast<size_t>(engine::ProblemReport::kShown) + 1)
      << rec.ErrorTexts();
  std::string last = errors.back()["text"];
  EXPECT_NE(last.find("19995 more problems"), std::string::npos) << last;
}

TEST_F(PrefsTest, BadEntriesWhoseOriginalCannotBeCopiedAsideNeverOverwriteIt) {
  // Takes each number a set-aside copy may have, so that no name is left for the original.
  for (int n = 1; n <= Prefs::kMaxSetAsideCopies; ++n) {
    WriteFile(StorePath() + ".corrupt-" + std::to_string(n), "old copy");
  }
  const std::string original = R"({"coins": 3, "sound": true})";
  WriteFile(StorePath(), original);
  {
    Engine e(Settings());
    EXPECT_EQ(e.prefs().GetInt("coins"), 3);
    e.prefs().SetInt("coins", 4);
    // The good entries can be used in memory, but saving would destroy the one copy of the
    // original, so it is refused.
    EXPECT_FALSE(e.prefs().Save());
  }
  // Read after the engine has gone, so this covers the save at shutdown as well as the explicit
  // one.
  EXPECT_EQ(ReadFile(StorePath()), original);
}

TEST_F(PrefsTest, AKeyReadWithTheOtherTypeIsReportedOnceAndReadsAsTheDefault) {
  // Both values are of types the store accepts, so loading finds no fault; the mismatch shows when
  // the game asks for the other type.
  WriteFile(StorePath(), R"({"PP_language": 3, "musica": "on"})");
  Engine e(Settings());
  EventRecorder rec(e);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(e.prefs().GetString("PP_language", "English"), "English");
    EXPECT_EQ(e.prefs().GetInt("musica", 1), 1);
  }
  auto errors = rec.OfKind("error");
  // Six reads but two errors: one for each key, not one for each read.
  ASSERT_EQ(errors.size(), 2u) << rec.ErrorTexts();
  EXPECT_NE(rec.ErrorTexts().find("'PP_language' holds an integer where the game reads a string"),
            std::string::npos)
      << rec.ErrorTexts();
  EXPECT_NE(rec.ErrorTexts().find("'musica' holds a string where the game reads an integer"),
            std::string::npos)
      << rec.ErrorTexts();
  // Nothing is thrown away by reading it.
  EXPECT_TRUE(e.prefs().HasKey("PP_language"));
}

// ---- data files that are not plain files ------------------------------------------------------

TEST_F(PrefsTest, ANamedPipeOrADeviceAsTheStoreIsSetAsideWithoutBlocking) {
  for (const char* kind : {"fifo", "device"}) {
    // Clears what the previous kind left, so that its copy is again number 1. That round's engine
    // was destroyed at the end of the loop body.
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    if (std::string(kind) == "fifo") {
      ASSERT_EQ(::mkfifo(StorePath().c_str(), 0600), 0);
    } else {
      std::filesystem::create_symlink("/dev/zero", StorePath());
    }
    Engine e(Settings());  // would hang in open (fifo) or read 8 MiB of zeros (device)
    EXPECT_TRUE(e.prefs().Keys().empty()) << kind;
    // Exists looks at the entry itself and does not follow a link, so this finds the moved link
    // and not the device behind it.
    EXPECT_TRUE(Exists(StorePath() + ".corrupt-1")) << kind;
    e.prefs().SetInt("coins", 1);
    ASSERT_TRUE(e.prefs().Save()) << kind;
    EXPECT_EQ(Json::parse(ReadFile(StorePath()))["coins"], 1) << kind;
  }
}

// ---- two games on one data folder -----------------------------------------------------------

TEST_F(PrefsTest, ASecondGameOnTheFolderReadsTheStoreButTouchesNoFile) {
  WriteFile(StorePath(), R"({"coins": 3})");
  // Held by pointer so that the first game can be ended in mid-test, which is what frees the
  // folder.
  auto first = std::make_unique<Engine>(Settings());
  EXPECT_FALSE(first->dataDirReadOnly());
  // A save of the first game in progress: its temporary file must survive the second's start.
  WriteFile(StorePath() + ".tmp-Ab12Cd", "half a save");
  // Taken with the lock file and the half-written save in place; the second game must leave
  // exactly this list.
  const auto before = ListFolder(dataDir);

  EngineSettings settings = Settings();
  std::unique_ptr<Engine> second;
  {
    // The engine reports from its constructor, before a recorder can be attached to it: the
    // error goes to a file event log instead.
    settings.eventsPath = scratch / "second-events.jsonl";
    second = std::make_unique<Engine>(settings);
  }
  EXPECT_TRUE(second->dataDirReadOnly());
  EXPECT_EQ(second->prefs().GetInt("coins"), 3);
  // A read-only folder makes the store behave like one in memory: no file path, and Save succeeds
  // without writing, so the 9 set below never reaches the disk.
  EXPECT_EQ(second->prefs().filePath(), "");
  second->prefs().SetInt("coins", 9);
  EXPECT_TRUE(second->prefs().Save());
  // Ends the second game before the files are checked, so that its shutdown save is covered too.
  second.reset();
  std::string log = ReadFile(settings.eventsPath);
  EXPECT_NE(log.find("in use by another running game"), std::string::npos) << log;
  EXPECT_EQ(ListFolder(dataDir), before);
  EXPECT_EQ(ReadFile(StorePath() + ".tmp-Ab12Cd"), "half a save");
  EXPECT_EQ(Json::parse(ReadFile(StorePath()))["coins"], 3);

  // Once the first game has gone, the folder is free again.
  first.reset();
  Engine third(Settings());
  EXPECT_FALSE(third.dataDirReadOnly());
  // The leftover is removed now, since an engine that holds the folder alone knows that no other
  // save is in progress.
  EXPECT_FALSE(Exists(StorePath() + ".tmp-Ab12Cd"));
}

TEST_F(PrefsTest, ASecondGameNeverSetsAsideADamagedStore) {
  const std::string bad = R"({"coins": 3, "sound": true)";
  auto first = std::make_unique<Engine>(Settings());
  // Written after the first engine has loaded, so the second is the one that meets the damage. It
  // starts empty and leaves the file to the folder's holder.
  WriteFile(StorePath(), bad);
  Engine second(Settings());
  EXPECT_TRUE(second.prefs().Keys().empty());
  EXPECT_EQ(ReadFile(StorePath()), bad);
  EXPECT_FALSE(Exists(StorePath() + ".corrupt-1"));
}

TEST_F(PrefsTest, UnreadableStoreIsSetAsideWhole) {
  // A folder where the store should be cannot be read (even by root).
  WriteFile(StorePath() + "/inside.txt", "precious");
  Engine e(Settings());
  EXPECT_TRUE(e.prefs().Keys().empty());
  // The folder was renamed as it stood, with its contents.
  EXPECT_EQ(ReadFile(StorePath() + ".corrupt-1/inside.txt"), "precious");
  e.prefs().SetInt("coins", 2);
  EXPECT_TRUE(e.prefs().Save());
  EXPECT_EQ(Json::parse(ReadFile(StorePath()))["coins"], 2);
}

TEST_F(PrefsTest, StoreThatCannotBeSetAsideIsNeverOverwritten) {
  // With all the copy numbers taken, the damaged store has to stay under its own name.
  for (int n = 1; n <= Prefs::kMaxSetAsideCopies; ++n) {
    WriteFile(StorePath() + ".corrupt-" + std::to_string(n), "old copy");
  }
  const std::string bad = R"({"coins": 3, "oops")";
  WriteFile(StorePath(), bad);
  Engine e(Settings());
  EventRecorder rec(e);
  {
    Prefs prefs(e);
    // The failure to set the file aside is reported at load, not put off until a save.
    ASSERT_EQ(rec.OfKind("error").size(), 1u);
    EXPECT_NE(rec.ErrorTexts().find("could not be set aside"), std::string::npos);
    prefs.SetInt("coins", 4);
    EXPECT_FALSE(prefs.Save());
    // The refused save adds an error of its own, so the game learns that its change was not kept.
    EXPECT_EQ(rec.OfKind("error").size(), 2u);
    EXPECT_TRUE(rec.OfKind("save").empty());
  }  // the shutdown save refuses too
  EXPECT_EQ(ReadFile(StorePath()), bad);
  EXPECT_EQ(ReadFile(StorePath() + ".corrupt-1"), "old copy");
}

TEST_F(PrefsTest, UnreadableStoreInAReadOnlyFolderIsNeverOverwritten) {
  if (::geteuid() == 0) GTEST_SKIP() << "file permissions do not bind root";
  // Mode 0 keeps the file from being read, and 0555 on its folder keeps it from being renamed, so
  // neither loading nor setting aside can work.
  WriteFile(StorePath(), R"({"coins": 3})");
  ::chmod(StorePath().c_str(), 0);
  ::chmod(dataDir.c_str(), 0555);
  {
    Engine e(Settings());
    EXPECT_FALSE(e.prefs().HasKey("coins"));
    e.prefs().SetInt("coins", 4);
    EXPECT_FALSE(e.prefs().Save());
  }
  ::chmod(dataDir.c_str(), 0755);
  ::chmod(StorePath().c_str(), 0644);
  // The modes were put back first: this read needs them, and so does the removal of the scratch
  // folder.
  EXPECT_EQ(ReadFile(StorePath()), R"({"coins": 3})");
}

// ---- a save killed at any moment --------------------------------------------------------------

// The store of round `round`: its size, key set and values all change from round to round.
void WriteRound(Prefs& prefs, int round) {
  // Drops the previous round's keys, so that a mix of two rounds shows up as wrong keys. Round 10,
  // for example, has a text of 200 + 9770 % 6000 = 3970 letters "k", one extra key k0 = 1000 and
  // no "odd".
  prefs.DeleteAll();
  prefs.SetInt("round", round);
  prefs.SetString("text",
                  std::string(200 + (round * 977) % 6000, static_cast<char>('a' + round % 26)));
  for (int k = 0; k < round % 9; ++k) prefs.SetInt("k" + std::to_string(k), round * 100 + k);
  if (round % 2) prefs.SetString("odd", "round " + std::to_string(round));
}

// True when `prefs` holds exactly the store of the round it names.
::testing::AssertionResult IsCompleteRound(const Prefs& prefs) {
  // Rebuilds the named round in a second store, which has no data folder and so stays in memory,
  // and compares keys and then values. A store without a round number fails at once.
  int round = prefs.GetInt("round", -1);
  if (round < 0) return ::testing::AssertionFailure() << "no round in the store";
  Engine reference;
  WriteRound(reference.prefs(), round);
  const Prefs& want = reference.prefs();
  if (prefs.Keys() != want.Keys()) return ::testing::AssertionFailure() << "keys differ";
  for (const std::string& key : want.Keys()) {
    // Reads each key both ways. The defaults -1 and "?" are never stored by WriteRound, so a value
    // of the wrong type differs as well as a wrong value.
    if (prefs.GetInt(key, -1) != want.GetInt(key, -1) ||
        prefs.GetString(key, "?") != want.GetString(key, "?")) {
      return ::testing::AssertionFailure() << "value of " << key << " differs";
    }
  }
  return ::testing::AssertionSuccess();
}

TEST_F(PrefsTest, SaveKilledAtRandomMomentsLeavesTheOldOrTheNewStore) {
  constexpr int kRounds = 100;
  // The fixed seed repeats the same delays in each run; where a kill lands in the save still
  // depends on the machine.
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> killDelayMicros(0, 3000);
  {
    Engine first(Settings());
    WriteRound(first.prefs(), 0);
    // Round 0 is saved in full and its engine closed, so the first pass of the loop has a complete
    // store to load.
    ASSERT_TRUE(first.prefs().Save());
  }
  int lastRound = 0;
  int killedMidSave = 0;
  for (int i = 0; i < kRounds; ++i) {
    // Counted before the engine is built, because its start removes these files. A temporary file
    // here means the last kill hit a save before it was finished.
    for (const std::string& name : ListFolder(dataDir))
      killedMidSave += name.find(".tmp-") != std::string::npos;
    auto loaded = std::make_unique<Engine>(Settings());
    Prefs& prefs = loaded->prefs();
    ASSERT_EQ(ListFolder(dataDir), (std::vector<std::string>{"prefs.json", "recess.lock"}))
        << "after kill " << i;
    ASSERT_TRUE(IsCompleteRound(prefs)) << "after kill " << i;
    // The child is killed after saving at least lastRound + 1, so the number has to grow with each
    // pass. The first pass follows no kill and finds round 0 again, hence the allowance of one.
    int round = prefs.GetInt("round");
    // A kill after the child reported its first finished save: the store moved on.
    ASSERT_GT(round, lastRound - (i == 0 ? 1 : 0)) << "after kill " << i;
    lastRound = round;

    // The pipe tells the parent when the first save is complete; a kill before that could leave
    // the round unchanged and fail the check above.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // The child goes on with its own copy of `prefs`. The parent changes nothing in its copy, so
    // it has nothing to write over the child's store when its engine goes.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      // The bound is far beyond what fits in the delay, so the kill is what ends the loop.
      for (int r = lastRound + 1; r < lastRound + 1000000; ++r) {
        WriteRound(prefs, r);
        // _exit skips destructors and the test framework's own exit work, which belong to the
        // parent; 3 and 4 tell the two failures apart in the status.
        if (!prefs.Save()) ::_exit(3);
        if (r == lastRound + 1) {
          char byte = 1;
          if (::write(ready[1], &byte, 1) != 1) ::_exit(4);
        }
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    // The parent closed its write end first, so if the child dies before reporting, this returns 0
    // instead of waiting for ever.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the saving child died";
    ::close(ready[0]);
    // A delay of 0 to 3 ms spreads the kills over the steps of a save and the gaps between saves.
    std::this_thread::sleep_for(std::chrono::microseconds(killDelayMicros(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is gone, so nothing writes to the folder while the next pass lists and
    // loads it.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child that left through _exit, after a failed save for example, was not ended by the
    // signal and fails here.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended on its own: " << status;
  }
  // Recorded and not checked, since how many kills hit a save depends on timing.
  RecordProperty("killed_mid_save", killedMidSave);
}

// ---- command-line overrides ---------------------------------------------------------------------

struct OverrideCase {
  // One "key=value" argument and what it should store; the last three fields are unused when
  // `accepted` is false.
  const char* argument;
  bool accepted;
  const char* key;
  std::optional<int> number;  // set: stored as this integer; unset: stored as `text`
  const char* text;
};

TEST(PrefsOverride, ParsesKeyEqualsValue) {
  // The first "=" splits key from value, so "eq=a=b" stores "a=b". The value becomes an integer
  // when all of it is a decimal number in int range, sign and leading zeros allowed; otherwise it
  // is kept as text, as 2147483648 and "12a" are. No "=" or an empty key is refused.
  const OverrideCase cases[] = {
      {"volume=5", true, "volume", 5, nullptr},
      {"delta=-12", true, "delta", -12, nullptr},
      {"plus=+7", true, "plus", 7, nullptr},
      {"zeros=007", true, "zeros", 7, nullptr},
      {"max=2147483647", true, "max", 2147483647, nullptr},
      {"big=2147483648", true, "big", std::nullopt, "2147483648"},
      {"name=Ana", true, "name", std::nullopt, "Ana"},
      {"mixed=12a", true, "mixed", std::nullopt, "12a"},
      {"spaced= 5", true, "spaced", std::nullopt, " 5"},
      {"hex=0x10", true, "hex", std::nullopt, "0x10"},
      {"sign=-", true, "sign", std::nullopt, "-"},
      {"blank=", true, "blank", std::nullopt, ""},
      {"eq=a=b", true, "eq", std::nullopt, "a=b"},
      {"=5", false, nullptr, std::nullopt, nullptr},
      {"novalue", false, nullptr, std::nullopt, nullptr},
      {"", false, nullptr, std::nullopt, nullptr},
  };
  // A new in-memory engine for each row, so that `Keys()` and the events show the effect of this
  // argument alone.
  for (const OverrideCase& c : cases) {
    SCOPED_TRACE(c.argument);
    Engine e;
    EventRecorder rec(e);
    Prefs& prefs = e.prefs();
    ASSERT_EQ(prefs.ApplyOverride(c.argument), c.accepted);
    if (!c.accepted) {
      EXPECT_TRUE(prefs.Keys().empty());
      EXPECT_TRUE(rec.OfKind("pref").empty());
      continue;
    }
    ASSERT_EQ(prefs.Keys(), std::vector<std::string>{c.key});
    auto writes = rec.OfKind("pref");
    ASSERT_EQ(writes.size(), 1u);
    if (c.number) {
      EXPECT_EQ(prefs.GetInt(c.key, -99), *c.number);
      EXPECT_EQ(writes[0]["value"], *c.number);
    } else {
      EXPECT_EQ(prefs.GetString(c.key, "?"), c.text);
      // The text must not be readable as an integer as well: the read falls back to -99.
      EXPECT_EQ(prefs.GetInt(c.key, -99), -99);
      EXPECT_EQ(writes[0]["value"], c.text);
    }
  }
}

}  // namespace
