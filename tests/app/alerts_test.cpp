// What the alerts write to the standard error stream: every line names the program once.
#include "app/alerts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AlertLog, EachLineNamesTheProgramOnce) {
  struct Case {
    const char* text;
    const char* lines;
  } cases[] = {
      {"Out of memory.", "Vorkane Noxa 64bit: Out of memory.\n"},
      // Paragraphs become lines; the blank lines between them are dropped.
      {"The game stopped:\n\nThe game jumped to $041EE0, which is not recompiled code.\n\nPC=$041EE0 "
       "SR=$0000",
       "Vorkane Noxa 64bit: The game stopped:\n"
       "Vorkane Noxa 64bit: The game jumped to $041EE0, which is not recompiled code.\n"
       "Vorkane Noxa 64bit: PC=$041EE0 SR=$0000\n"},
      // A text that begins with the name is not named twice.
      {"Vorkane Noxa 64bit needs the files of the original Amiga game (the folder with MAIN.CO and the other "
       "data files).\n\nChoose the game's folder in the next window. It is remembered for the next start.",
       "Vorkane Noxa 64bit needs the files of the original Amiga game (the folder with MAIN.CO and the other "
       "data files).\n"
       "Vorkane Noxa 64bit: Choose the game's folder in the next window. It is remembered for the next "
       "start.\n"},
      {"Vorkane Noxa 64bit: already named", "Vorkane Noxa 64bit: already named\n"},
      // The name inside a word or later in the line is only text.
      {"Vorkane Noxa 64bitx", "Vorkane Noxa 64bit: Vorkane Noxa 64bitx\n"},
      {"The folder given with --data does not hold the game:\n\n/home/u/Vorkane Noxa 64bit",
       "Vorkane Noxa 64bit: The folder given with --data does not hold the game:\n"
       "Vorkane Noxa 64bit: /home/u/Vorkane Noxa 64bit\n"},
      {"one\r\ntwo\n", "Vorkane Noxa 64bit: one\nVorkane Noxa 64bit: two\n"},
      {"", ""},
      {"\n\n", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(stderr_lines(c.text), c.lines) << c.text;
}

TEST(AlertText, TheRegisterDumpIsFoundWholeAtTheEnd) {
  const std::string dump =
      "\n\nPC=$041EE0 SR=$2700\nD0-D7 00000000 00000001 00000002 00000003 00000004 00000005 00000006 "
      "00000007\nA0-A7 00F20000 00000011 00000012 00000013 00000014 00000015 00000016 0007FFF0";
  struct Case {
    std::string text;
    size_t at;  // where the dump begins; the text's length for none
  } cases[] = {
      {"The game stopped:\n\nAn unexpected CPU exception (stacked PC $047850)." + dump, 68},
      {dump, 0},
      {"Out of memory.", 14},
      // Cut short (a message that filled the buffer), or followed by more text: not a dump.
      {"x" + dump.substr(0, dump.size() - 9), 1 + dump.size() - 9},
      {"x" + dump + "\n", dump.size() + 2},
      // Seven data registers only, or a register that is not hexadecimal.
      {"x\n\nPC=$000000 SR=$0000\nD0-D7 0 1 2 3 4 5 6\nA0-A7 0 1 2 3 4 5 6 7", 64},
      {"x\n\nPC=$00000G SR=$0000\nD0-D7 0 1 2 3 4 5 6 7\nA0-A7 0 1 2 3 4 5 6 7", 66},
      // Text that only mentions a PC before the real dump.
      {"at\n\nPC=$1 then" + dump, 14},
  };
  for (const Case& c : cases) EXPECT_EQ(register_dump_at(c.text.c_str()), c.at) << c.text;
}

}  // namespace
