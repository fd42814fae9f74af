/*
 * Checks the parsers for the command line and for automation scripts by calling them directly on
 * text, without starting the game. Both return a result that tests false on failure and put the
 * message in a string the caller passes in, so each test asserts the result before it reads fields
 * or looks at the message. Script messages start with the script's name and a line number, which
 * the tests match exactly. Only the last test touches the disk, as it loads scripts by path.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/automation/command_line.h"
#include "engine/automation/script.h"

using engine::ParseCommandLine;
using engine::ParseScript;

namespace {

TEST(CommandLine, AcceptsEveryOption) {
  std::string err;
  // A value may follow as the next argument or after an equals sign, as in --events=-. The empty
  // string after --locale-country is a value too and must not be taken for a missing one.
  auto o = ParseCommandLine({"--headless",
                             "--script",
                             "s.txt",
                             "--events=-",
                             "--data-dir",
                             "d",
                             "--seed",
                             "42",
                             "--scene",
                             "TugWar",
                             "--mode",
                             "solo",
                             "--difficulty",
                             "dificil",
                             "--system-language",
                             "Spanish",
                             "--locale-country",
                             "",
                             "--screenshot-dir",
                             "shots",
                             "--max-seconds",
                             "2.5",
                             "--pref",
                             "musica=0",
                             "--pref",
                             "PP_language=FR"},
                            err);
  ASSERT_TRUE(o) << err;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->eventsPath, "-");
  EXPECT_EQ(*o->seed, 42u);
  EXPECT_EQ(o->difficulty, "dificil");
  // Set but empty is different from not given, so the test first checks that the option is there
  // and then that it is empty.
  ASSERT_TRUE(o->localeCountry);
  EXPECT_EQ(*o->localeCountry, "");
  EXPECT_DOUBLE_EQ(o->maxSeconds, 2.5);
  // A repeated --pref adds to the list and does not replace the one before.
  EXPECT_EQ(o->prefs.size(), 2u);
}

TEST(CommandLine, RejectsBadInput) {
  // --mode solo is refused here because no --scene comes with it; the same option passes in a
  // later test that names a scene. The other cases are an unknown option, a bad or missing value,
  // a negative time, a pref without a name or an equals sign, and a word that is no option.
  const std::vector<std::vector<std::string>> bad = {
      {"--frobnicate"},        {"--seed", "abc"},     {"--seed"},       {"--mode", "solo"},
      {"--max-seconds", "-1"}, {"--pref", "novalue"}, {"--pref", "=1"}, {"stray"},
  };
  for (const auto& args : bad) {
    std::string err;
    EXPECT_FALSE(ParseCommandLine(args, err)) << args[0];
    EXPECT_FALSE(err.empty());
  }
}

TEST(CommandLine, ErrorsEscapeControlBytesAndCutLongValues) {
  // An escape byte could recolour the terminal and a carriage return could overwrite the start of
  // the line, so neither may reach the message raw. The 5000-byte pref has no equals sign and
  // would otherwise be repeated in full.
  const std::vector<std::vector<std::string>> bad = {
      {"--\x1b[31mred"},
      {"--seed", "1\r2"},
      {"--pref", std::string(5000, 'k')},
  };
  for (const auto& args : bad) {
    std::string err;
    EXPECT_FALSE(ParseCommandLine(args, err));
    EXPECT_EQ(err.find_first_of("\x1b\r"), std::string::npos) << err;
    EXPECT_LT(err.size(), 300u);
  }
}

TEST(CommandLine, LeavesTheMatchOptionValuesToTheGame) {
  // The engine knows no play modes or difficulties: it passes any name on, and the usage text
  // shows the game's own lines for them when the game gives some.
  std::string err;
  // The game itself refuses both of these values, but the parser must hand them on unchanged.
  auto o = ParseCommandLine({"--scene", "Tag", "--mode", "trio", "--difficulty", "easy"}, err);
  ASSERT_TRUE(o) << err;
  EXPECT_EQ(o->mode, "trio");
  EXPECT_EQ(o->difficulty, "easy");
  EXPECT_NE(engine::UsageText().find("--mode NAME"), std::string::npos);
  const std::string usage = engine::UsageText("  --mode a|b    the game's own line\n");
  // The game's line takes the place of the engine's --mode NAME line and comes directly before
  // --system-language.
  EXPECT_NE(usage.find("--mode a|b    the game's own line\n  --system-language"),
            std::string::npos);
  EXPECT_EQ(usage.find("--mode NAME"), std::string::npos);
}

TEST(Script, ParsesCommandsAndNamesTheBadLine) {
  std::string err;
  auto s = ParseScript(
      "# intro\n\nwait 1.5\nframes 3\nclick menu.games\nslider difficulty.slider 2\n"
      "touch down 3 0.5 0.75\nmouse up 0 1\nkey back\nfocus lost\nscreenshot menu\ndump\nquit\n",
      "s.txt", err);
  ASSERT_TRUE(s) << err;
  EXPECT_EQ(s->commands.size(), 11u);
  EXPECT_EQ(s->commands[0].line, 3);
  EXPECT_EQ(s->commands[4].finger, 3);

  // The largest values allowed. At 60 frames a second 16666666 s is 999999960 frames, just under
  // the cap of 1000000000; one second more gives 1000000020 and is refused below. Finger numbers
  // may be negative.
  auto longest = ParseScript("wait 16666666\nframes 1000000000\ntouch down -7 0 0\n", "l.txt", err);
  ASSERT_TRUE(longest) << err;
  EXPECT_EQ(longest->commands[2].finger, -7);

  auto pads = ParseScript(
      "pad attach 2\npad press 2 dpleft\npad button 2 start down\npad axis 2 lefty -0.5\n"
      "pad axis 2 righttrigger 1\npad detach 2\n",
      "p.txt", err);
  ASSERT_TRUE(pads) << err;
  using Op = engine::ScriptCommand::Op;
  ASSERT_EQ(pads->commands.size(), 6u);
  EXPECT_EQ(pads->commands[0].op, Op::kPadAttach);
  EXPECT_EQ(pads->commands[1].op, Op::kPadPress);
  EXPECT_EQ(pads->commands[1].button, static_cast<int>(engine::PadButton::kDpadLeft));
  EXPECT_EQ(pads->commands[2].action, "down");
  // The pad commands reuse the fields of the others: button holds the axis for pad axis, number
  // its position, and finger the number of the pad.
  EXPECT_EQ(pads->commands[3].button, static_cast<int>(engine::PadAxis::kLeftY));
  EXPECT_DOUBLE_EQ(pads->commands[3].number, -0.5);
  EXPECT_EQ(pads->commands[5].finger, 2);

  const std::pair<const char*, int> bad[] = {
      {"wait\n", 1},
      {"wait 1\nframes 1.5\n", 2},
      {"touch down 1 2 0.5\n", 1},
      {"mouse left 0 0\n", 1},
      {"key hyperspace\n", 1},
      {"focus maybe\n", 1},
      {"screenshot ../x\n", 1},
      {"dump now\n", 1},
      {"\n\njump 3\n", 3},
      {"pad attach\n", 1},
      {"pad attach 9\n", 1},
      {"pad attach 1.5\n", 1},
      {"pad press 1 z\n", 1},
      {"pad button 1 a sideways\n", 1},
      {"pad axis 1 leftx 1.5\n", 1},
      {"pad axis 1 upwards 0.5\n", 1},
      {"pad wiggle 1\n", 1},
      {"pad detach 1 2\n", 1},
      // Whole numbers are written as such: no hexadecimal, no sign, no exponent, no point.
      {"pad attach 0x1\n", 1},
      {"pad attach +1\n", 1},
      {"pad attach 1e0\n", 1},
      {"pad attach 1.0\n", 1},
      {"pad attach \xef\xbc\x91\n", 1},
      {"frames 0x10\n", 1},
      {"frames +3\n", 1},
      {"frames 1e3\n", 1},
      {"touch down 0x2 0.5 0.5\n", 1},
      // A wait is capped as a run of frames is.
      {"wait 1e300\n", 1},
      {"wait 16666667\n", 1},
      {"wait -0.5\n", 1},
  };
  for (auto [text, line] : bad) {
    std::string e;
    EXPECT_FALSE(ParseScript(text, "bad.txt", e)) << text;
    EXPECT_EQ(e.rfind("bad.txt:" + std::to_string(line) + ":", 0), 0u) << e;
  }
}

TEST(Script, NumbersThatNoIntegerHoldsAreErrors) {
  // Each would pass a plain range check and then convert to an integer with an undefined result.
  const char* bad[] = {
      "wait nan\n",           "wait inf\n",
      "frames 1e19\n",        "frames nan\n",
      "frames -1\n",          "slider s 1e10\n",
      "slider s -1e10\n",     "slider s nan\n",
      "touch down nan 0 0\n", "touch move 1e30 0.5 0.5\n",
      "touch up 1 nan 0.5\n", "mouse down 0.5 nan\n",
  };
  // A NaN makes every comparison false, so a check of the form x < low || x > high lets it
  // through. 1e19 is more than a signed 64-bit integer holds, and 1e10 more than a 32-bit one.
  for (const char* text : bad) {
    std::string e;
    EXPECT_FALSE(ParseScript(text, "n.txt", e)) << text;
    EXPECT_EQ(e.rfind("n.txt:1: usage:", 0), 0u) << text << " -> " << e;
  }
  std::string e;
  // Values near the refused ones that must still pass: a negative slider step and finger, both
  // ends of the 0 to 1 range, and a wait of zero.
  auto ok = ParseScript("frames 1000000\nslider s -3\ntouch down -1 0 1\nwait 0\n", "n.txt", e);
  ASSERT_TRUE(ok) << e;
  EXPECT_EQ(ok->commands.size(), 4u);
}

TEST(Script, ALeadingByteOrderMarkIsIgnored) {
  std::string e;
  // A hex escape runs on while hex digits follow. It ends here because w is not one, but a command
  // starting with a letter from a to f, such as click or frames, would be swallowed into it.
  auto s = ParseScript("\xEF\xBB\xBFwait 1\nquit\n", "bom.txt", e);
  ASSERT_TRUE(s) << e;
  ASSERT_EQ(s->commands.size(), 2u);
  EXPECT_EQ(s->commands[0].op, engine::ScriptCommand::Op::kWait);
  // Only at the very start: elsewhere it is part of a word.
  EXPECT_FALSE(ParseScript("wait 1\n\xEF\xBB\xBFquit\n", "bom.txt", e));
}

TEST(Script, ErrorMessagesEscapeControlBytesAndCutLongWords) {
  std::string e;
  EXPECT_FALSE(ParseScript("jump\x1b[2J\x07\n", "c.txt", e));
  EXPECT_EQ(e.find('\x1b'), std::string::npos) << e;
  EXPECT_EQ(e.find('\x07'), std::string::npos) << e;
  // The escape byte is shown as the four characters \x1B, so the reader can still see what was in
  // the script.
  EXPECT_NE(e.find("\\x1B"), std::string::npos) << e;

  const std::string longWord(5000, 'z');
  EXPECT_FALSE(ParseScript(longWord + "\n", "c.txt", e));
  EXPECT_LT(e.size(), 300u) << "an error line repeats at most 200 bytes of a word";
  // Of the 5000 letters the first 200 are kept and three dots mark the cut. The limit of 300
  // leaves room for the script's name, the line number and the wording.
  std::string cut(200, 'z');
  cut += "...";
  EXPECT_NE(e.find(cut), std::string::npos);
}

TEST(Script, AFolderOrAPipeIsNotAScript) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("recess-script-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "folder");
  // Nothing ever writes to this pipe, so a plain open for reading would wait forever. "missing" is
  // never created and stands for the ordinary failure.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  for (const char* name : {"folder", "pipe", "missing"}) {
    std::string e;
    const std::string path = (dir / name).string();
    EXPECT_FALSE(engine::LoadScript(path, e)) << name;  // the pipe must not block
    // The line number is 0 because the script failed before any line was read.
    EXPECT_EQ(e.rfind(path + ":0: cannot read the script", 0), 0u) << e;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
