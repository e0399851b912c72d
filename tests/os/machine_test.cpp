// The OS emulation inside the whole machine: booted by noxa_boot with the real chips, run by the
// dispatcher, with small stand-in routines for the game's code.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "chips/hw.h"
#include "machine/cpu.h"
#include "machine/noxa.h"
#include "machine/runtime.h"
#include "os/hle.h"
#include "os/os_area.h"
#include "tests/doubles/doubles.h"
#include "tests/os/os_fixture.h"

namespace {
namespace fs = std::filesystem;

struct MachineTest : ::testing::Test {
  fs::path game;
  void SetUp() override {
    char tmpl[] = "/tmp/noxa-osm-XXXXXX";
    game = mkdtemp(tmpl);
    std::ofstream(game / "MAIN.CO") << "m";
  }
  void TearDown() override {
    doubles::reset_image();
    fs::remove_all(game);
  }
  void boot() {
    char msg[600];
    ASSERT_EQ(noxa_boot(game.c_str(), (game / "saves").c_str(), msg, sizeof msg), 0) << msg;
  }
};

void rts() { M.PC = POP32(); }

// Busy code: stays at $40008 and lets time pass.
void spin() {
  M.cycles += 1000;
  M.PC = 0x40008;
}

// Opens dos.library: a JSR to exec's OpenLibrary, then on to $4000C.
int g_opened;
void open_dos() {
  if (M.PC == 0x40008) {
    for (int i = 0; i < 12; i++) g_ram[0x30000 + i] = uint8_t("dos.library"[i]);
    M.A[1] = 0x30000;
    M.A[6] = RL(4);
    PUSH32(0x4000C);
    M.PC = M.A[6] - 552;
  } else {
    g_opened = int(M.D[0]);
    M.PC = POP32();
  }
}

void divide_by_zero() {
  M.PC = 0x4784E;
  rt_exception(5);
}

TEST_F(MachineTest, AProgramThatReturnsAtOnceEndsQuietly) {
  doubles::set_regions({{0x40008, 0x4000A, rts}});
  boot();
  EXPECT_EQ(noxa_run_frame(), 0);
  EXPECT_EQ(g_stop, 1);
  EXPECT_EQ(M.PC, 0xF00002u);
  EXPECT_STREQ(noxa_error(), "");
}

TEST_F(MachineTest, VerticalBlanksAreAcknowledgedByTheOsHandler) {
  doubles::set_regions({{0x40008, 0x4000A, spin}});
  boot();
  for (int i = 0; i < 5; i++) ASSERT_EQ(noxa_run_frame(), 1) << noxa_error();
  // The vertical blank that ended the frame has been entered: its handler is the OS trap of level 3.
  EXPECT_EQ(M.PC, 0xF0000Cu);
  EXPECT_EQ(M.S, 1);
  EXPECT_EQ(M.imask, 3);
  EXPECT_EQ(M.A[7], 0x1F0000u - 6);
  EXPECT_EQ(RL(M.A[7] + 2), 0x40008u);
  EXPECT_NE(H.intreq & 0x0020, 0);
  hle_exec(M.PC);
  EXPECT_EQ(H.intreq & 0x0070, 0);
  EXPECT_EQ(M.PC, 0x40008u);
  EXPECT_EQ(M.S, 0);
  EXPECT_EQ(M.imask, 0);
  EXPECT_EQ(M.A[7], 0x1FFFECu);
  EXPECT_EQ(M.alt_sp, 0x1F0000u);
}

// The chips' frame end reaches the OS emulation's per-frame work through the hook boot installs: after a
// frame the open screen holds the mouse position last given (y at +16 and +20, x at +18).
TEST_F(MachineTest, FrameEndsWriteTheMouseIntoTheOpenScreen) {
  doubles::set_regions({{0x40008, 0x4000A, spin}});
  boot();
  // OpenScreen on a 320 x 200 x 4 request, called the way the game calls it.
  constexpr uint32_t REQ = 0x30000;
  WW(REQ + 4, 320);
  WW(REQ + 6, 200);
  WW(REQ + 8, 4);
  M.A[0] = REQ;
  PUSH32(0x40008);
  M.PC = INTUITION_BASE - 198;
  hle_exec(M.PC);
  const uint32_t screen = M.D[0];
  ASSERT_NE(screen, 0u);
  ASSERT_EQ(M.PC, 0x40008u);
  noxa_mouse(100, 50, 0);
  EXPECT_EQ(RW(screen + 16), 0u);
  ASSERT_EQ(noxa_run_frame(), 1) << noxa_error();
  EXPECT_EQ(RW(screen + 16), 50u);
  EXPECT_EQ(RW(screen + 18), 100u);
  EXPECT_EQ(RW(screen + 20), 50u);
}

TEST_F(MachineTest, LibraryCallsReturnIntoTheProgram) {
  doubles::set_regions({{0x40008, 0x4000E, open_dos}});
  g_opened = 0;
  boot();
  EXPECT_EQ(noxa_run_frame(), 0);  // the RTS at the end returns to the OS: a quiet end
  EXPECT_EQ(g_opened, 0xF30000);
  EXPECT_STREQ(noxa_error(), "");
}

TEST_F(MachineTest, ADivisionByZeroStopsWithTheStackedPc) {
  doubles::set_regions({{0x40008, 0x4000A, divide_by_zero}});
  boot();
  EXPECT_EQ(noxa_run_frame(), 0);
  EXPECT_EQ(
      std::string(noxa_error()).rfind("An unexpected CPU exception (stacked PC $04784E).\n\nPC=$F00006", 0),
      0u)
      << noxa_error();
}

}  // namespace
