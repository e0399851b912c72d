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

}  // namespace
