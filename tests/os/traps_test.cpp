// The traps of the OS area and the routing of library calls in hle_exec.
#include "tests/os/os_fixture.h"

namespace {
using namespace os_test;
using doubles::Access;
using doubles::accesses;

constexpr uint32_t SSP = 0x1F0000, USP = 0x1FFFE0, HANDLER_PC = 0x41234;

bool starts_with(const char* s, const std::string& prefix) { return std::string(s).rfind(prefix, 0) == 0; }

// An interrupt frame as the CPU leaves it: supervisor mode, the user's status register ($0000) and PC.
void enter_interrupt() {
  M.S = 1;
  // The six-byte frame holds the status word at SSP-6 and the PC as a long at SSP-4.
  M.A[7] = SSP - 6;
  M.alt_sp = USP;
  g_ram[SSP - 6] = 0x00;
  g_ram[SSP - 5] = 0x00;
  WL(SSP - 4, HANDLER_PC);
  M.imask = 3;
}

// After the return, the PC comes from the frame, status $0000 clears supervisor mode and the mask,
// and the stacks swap back with the frame popped.
void expect_returned_from_interrupt() {
  EXPECT_EQ(M.PC, HANDLER_PC);
  EXPECT_EQ(M.S, 0);
  EXPECT_EQ(M.A[7], USP);
  EXPECT_EQ(M.alt_sp, SSP);
  EXPECT_EQ(M.imask, 0);
}

// The push is popped by the RTS trap at $F00004; a trap and a library call each add 100 cycles.
TEST_F(OsTest, EveryCallAndTrapCosts100Cycles) {
  M.cycles = 1000;
  PUSH32(0x41000);
  hle_exec(0xF00004);
  EXPECT_EQ(M.cycles, 1100);
  put_string(0x30000, "dos.library");
  M.A[1] = 0x30000;
  call(0xF20000, 552);
  EXPECT_EQ(M.cycles, 1200);
}

// The even address and the odd one both report trap 0, and g_stop 2 marks a stop with an error.
TEST_F(OsTest, TrapZeroIsUnknown) {
  for (uint32_t a : {0xF00000u, 0xF00001u}) {
    fresh_machine();
    hle_boot();
    M.PC = a;
    hle_exec(a);
    EXPECT_EQ(g_stop, 2);
    EXPECT_TRUE(starts_with(g_err, "Unknown OS trap 0.\n\nPC=$F0000")) << g_err;
  }
}

// Boot leaves $F00002 on the stack, and that trap ends the run with g_stop 1 and no message.
TEST_F(OsTest, ReturnOfTheProgramEndsTheMachineQuietly) {
  // The program's first instruction an RTS: it pops the boot's return address.
  M.PC = POP32();
  EXPECT_EQ(M.PC, 0xF00002u);
  hle_exec(M.PC);
  EXPECT_EQ(g_stop, 1);
  EXPECT_EQ(M.PC, 0xF00002u);
  EXPECT_STREQ(g_err, "");
}

// The RTS trap pops a long from A7, so A7 moves up by 4.
TEST_F(OsTest, RtsTrapReturnsToTheAddressOnTheStack) {
  M.A[7] = 0x1000;
  WL(0x1000, 0x45678);
  M.PC = 0xF00004;
  hle_exec(M.PC);
  EXPECT_EQ(M.PC, 0x45678u);
  EXPECT_EQ(M.A[7], 0x1004u);
}

TEST_F(OsTest, ExceptionTrapNamesTheStackedPc) {
  // A division by zero at $4784E entered through vector 5, which boot pointed at the trap.
  M.PC = 0x4784E;
  // The message reads the faulting PC from the exception frame, not the current PC.
  take_exception(5, -1);
  EXPECT_EQ(M.PC, 0xF00006u);
  hle_exec(M.PC);
  EXPECT_EQ(g_stop, 2);
  EXPECT_TRUE(starts_with(g_err, "An unexpected CPU exception (stacked PC $04784E).\n\nPC=$F00006")) << g_err;
}

TEST_F(OsTest, InterruptTrapsAcknowledgeTheirRequestsAndReturn) {
  struct Case {
    uint32_t trap;
    uint16_t cleared;  // of INTREQ $2A55
  };
  // Each trap writes to INTREQ ($09C) only its own level's bits of $2A55; $F0000C, for example,
  // writes $0050.
  const Case cases[] = {{0xF00008, 0x0005}, {0xF0000C, 0x0050}, {0xF0000E, 0x0200}, {0xF00010, 0x0800}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.trap));
    accesses.clear();
    H.intreq = 0x2A55;
    enter_interrupt();
    hle_exec(c.trap);
    ASSERT_EQ(accesses.size(), 1u);
    EXPECT_EQ(accesses[0].kind, 'W');
    EXPECT_EQ(accesses[0].chip, -1);
    EXPECT_EQ(accesses[0].reg, 0x09Cu);
    EXPECT_EQ(accesses[0].value, c.cleared);
    expect_returned_from_interrupt();
  }
}

// Reading CIA-A register 13, its interrupt control register, comes before the INTREQ write of bit
// 3.
TEST_F(OsTest, Level2TrapAcknowledgesCiaAThenItsRequest) {
  enter_interrupt();
  hle_exec(0xF0000A);
  ASSERT_EQ(accesses.size(), 2u);
  EXPECT_EQ(accesses[0].kind, 'R');
  EXPECT_EQ(accesses[0].chip, 0);
  EXPECT_EQ(accesses[0].reg, 13u);
  EXPECT_EQ(accesses[1].kind, 'W');
  EXPECT_EQ(accesses[1].reg, 0x09Cu);
  EXPECT_EQ(accesses[1].value, 0x0008u);
  expect_returned_from_interrupt();
}

// Level 7 touches no chip.
TEST_F(OsTest, Level7TrapOnlyReturns) {
  enter_interrupt();
  hle_exec(0xF00014);
  EXPECT_TRUE(accesses.empty());
  expect_returned_from_interrupt();
}

// A distinct value per register shows any overwrite or swap; A7 is left out because it is the
// stack pointer.
void set_registers() {
  for (int i = 0; i < 8; i++) M.D[i] = 0xD0D00000u + uint32_t(i);
  for (int i = 0; i < 7; i++) M.A[i] = 0xA0A00000u + uint32_t(i);
}

void expect_registers() {
  for (int i = 0; i < 8; i++) EXPECT_EQ(M.D[i], 0xD0D00000u + uint32_t(i)) << "D" << i;
  for (int i = 0; i < 7; i++) EXPECT_EQ(M.A[i], 0xA0A00000u + uint32_t(i)) << "A" << i;
}

// INTENA $4000 lacks bit $2000, so the server code at +18 is not run; the 15 registers are still
// saved and restored around CIA-B's acknowledge and the INTREQ write of $2000.
TEST_F(OsTest, Level6WithExterDisabledSavesAndRestoresWithoutTheServer) {
  enter_interrupt();
  set_registers();
  H.intena = 0x4000;
  WL(0xF01000 + 18, 0x42000);
  hle_exec(0xF00012);
  // The registers lay as MOVEM.L D0-D7/A0-A6,-(A7) leaves them.
  const uint32_t frame = SSP - 6 - 60;
  EXPECT_EQ(peek_l(frame), 0xD0D00000u);
  EXPECT_EQ(peek_l(frame + 28), 0xD0D00007u);
  EXPECT_EQ(peek_l(frame + 32), 0xA0A00000u);
  EXPECT_EQ(peek_l(frame + 56), 0xA0A00006u);
  ASSERT_EQ(accesses.size(), 2u);
  EXPECT_EQ(accesses[0].kind, 'R');
  EXPECT_EQ(accesses[0].chip, 1);
  EXPECT_EQ(accesses[0].reg, 13u);
  EXPECT_EQ(accesses[1].kind, 'W');
  EXPECT_EQ(accesses[1].reg, 0x09Cu);
  EXPECT_EQ(accesses[1].value, 0x2000u);
  expect_registers();
  expect_returned_from_interrupt();
}

TEST_F(OsTest, Level6RunsTheServerThatReturnsIntoTheEndTrap) {
  enter_interrupt();
  set_registers();
  // With bits $4000 and $2000 enabled, the server gets its data from +14 in A1, its code in A5,
  // the chip base in A0, exec in A6 and INTREQ & INTENA in D1.
  H.intena = 0x6028;
  H.intreq = 0x2020;
  WL(0xF01000 + 14, 0x5000);
  WL(0xF01000 + 18, 0x42000);
  hle_exec(0xF00012);
  EXPECT_EQ(M.PC, 0x42000u);
  EXPECT_EQ(M.A[1], 0x5000u);
  EXPECT_EQ(M.A[5], 0x42000u);
  EXPECT_EQ(M.A[0], 0xDFF000u);
  EXPECT_EQ(M.A[6], 0xF20000u);
  EXPECT_EQ(M.D[1], 0x2020u & 0x6028u);
  // Four bytes below the saved registers hold the end trap $F00016 as the server's return address;
  // the INTREQ write waits until the end trap runs.
  EXPECT_EQ(M.A[7], SSP - 6 - 64);
  EXPECT_EQ(peek_l(M.A[7]), 0xF00016u);
  ASSERT_EQ(accesses.size(), 1u);  // only CIA-B's acknowledge so far
  // The server's RTS, done by the boot value of is_Code, lands in the end trap.
  M.D[0] = 0x1234;
  M.PC = 0xF00004;
  hle_exec(M.PC);
  EXPECT_EQ(M.PC, 0xF00016u);
  hle_exec(M.PC);
  expect_registers();
  expect_returned_from_interrupt();
  ASSERT_EQ(accesses.size(), 2u);
  EXPECT_EQ(accesses[1].value, 0x2000u);
}

// A zero code pointer skips the server even when its level is enabled.
TEST_F(OsTest, Level6WithoutServerCodeSkipsTheServer) {
  enter_interrupt();
  set_registers();
  H.intena = 0x6000;
  WL(0xF01000 + 18, 0);
  hle_exec(0xF00012);
  expect_registers();
  expect_returned_from_interrupt();
}

// OpenLibrary on "dos.library" answers that library's base, and popping the JSR's return address
// restores A7.
TEST_F(OsTest, LibraryCallReturnsAfterTheJsr) {
  put_string(0x30000, "dos.library");
  M.A[1] = 0x30000;
  uint32_t sp = M.A[7];
  call(0xF20000, 552);
  EXPECT_EQ(M.D[0], 0xF30000u);
  EXPECT_EQ(M.PC, RETURN_ADDR);
  EXPECT_EQ(M.A[7], sp);
  EXPECT_EQ(g_stop, 0);
}

// These addresses stop the machine with PC and A7 unchanged, so the message and dump point at the
// call itself.
TEST_F(OsTest, AddressesOutsideTrapsAndVectorsAreNotEmulated) {
  for (uint32_t a : {0xF20000u, 0xF01000u, 0xF00018u, 0xF60000u, 0xF1EFFEu, 0xF7FFFEu}) {
    fresh_machine();
    hle_boot();
    M.PC = a;
    uint32_t sp = M.A[7];
    hle_exec(a);
    char expect[100];
    snprintf(expect, sizeof expect, "The game called $%06X in the OS area, which is not emulated.\n\n", a);
    EXPECT_TRUE(starts_with(g_err, expect)) << g_err;
    EXPECT_EQ(M.PC, a);
    EXPECT_EQ(M.A[7], sp);
  }
}

// An unserved offset names the library and the negated offset; the dump's PC is the stacked return
// address $041000, while M.PC stays at base - lvo.
TEST_F(OsTest, OffsetsALibraryDoesNotServeStopTheMachineAtTheCall) {
  struct Case {
    uint32_t base;
    int lvo;
    const char* message;
  };
  const Case cases[] = {
      {0xF20000, 6, "exec.library call -6 is not emulated."},
      {0xF30000, 1000, "dos.library call -1000 is not emulated."},
      {0xF40000, 300, "graphics.library call -300 is not emulated."},
      {0xF50000, 4096, "intuition.library call -4096 is not emulated."},
  };
  for (const Case& c : cases) {
    fresh_machine();
    hle_boot();
    call(c.base, c.lvo);
    EXPECT_EQ(g_stop, 2);
    // The dump shows the return address; the stopped machine's PC names the call.
    EXPECT_TRUE(starts_with(g_err, std::string(c.message) + "\n\nPC=$041000")) << g_err;
    EXPECT_EQ(M.PC, c.base - uint32_t(c.lvo));
  }
}

}  // namespace
