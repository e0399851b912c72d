// keyboard.device: opening it and the read-matrix request.
#include "machine/noxa.h"
#include "tests/os/os_fixture.h"

namespace {
using namespace os_test;

// EXEC is the library base that call subtracts offsets from; REQ holds the I/O request block, NAME
// the device name and BUF the buffer the key matrix is copied into.
constexpr uint32_t EXEC = 0xF20000, REQ = 0x30000, NAME = 0x30100, BUF = 0x30200;
constexpr int OPEN_DEVICE = 444, DO_IO = 456, SEND_IO = 462;

// Puts the name's address in A0 and the request in A1, zeroes D0 and D1, and returns D0, which the
// tests expect as 0 when the open succeeds and 255 when it fails.
uint32_t open_device(const char* name) {
  put_string(NAME, name);
  M.A[0] = NAME;
  M.D[0] = 0;
  M.A[1] = REQ;
  M.D[1] = 0;
  call(EXEC, OPEN_DEVICE);
  return M.D[0];
}

// Fills +32 with $EEEEEEEE so a test can tell whether the call wrote the count of bytes it copied
// there.
void set_request(uint16_t command, uint32_t length, uint32_t data) {
  WW(REQ + 28, command);
  WL(REQ + 36, length);
  WL(REQ + 40, data);
  WL(REQ + 32, 0xEEEEEEEE);
}

TEST_F(OsTest, OpenDeviceOpensOnlyTheKeyboard) {
  // Junk at +24 and +31 shows that a successful open clears both; the test then expects +20 to
  // name $F60000.
  WL(REQ + 24, 0x5555);
  WW(REQ + 28, 0x0777);
  g_ram[REQ + 31] = 0x99;
  EXPECT_EQ(open_device("keyboard.device"), 0u);
  EXPECT_EQ(peek_l(REQ + 20), 0xF60000u);
  EXPECT_EQ(peek_l(REQ + 24), 0u);
  EXPECT_EQ(g_ram[REQ + 31], 0);
  EXPECT_EQ(peek_w(REQ + 28), 0x0777u);  // the command is not touched

  // Zeroing the request first shows that a failed open leaves +20 at zero and sets the error byte
  // to 255; the lowercase and capitalised names show the match is case-sensitive.
  memset(g_ram + REQ, 0, 48);
  EXPECT_EQ(open_device("input.device"), 255u);
  EXPECT_EQ(g_ram[REQ + 31], 255);
  EXPECT_EQ(peek_l(REQ + 20), 0u);
  EXPECT_EQ(open_device("Keyboard.device"), 255u);
}

TEST_F(OsTest, ReadMatrixCopiesTheKeysHeldNow) {
  ASSERT_EQ(open_device("keyboard.device"), 0u);
  // A key code selects byte code / 8 and mask $01 << (code % 8), so 69 gives byte 8 with mask $20.
  noxa_key(69, 1);   // byte 8, bit 5
  noxa_key(0, 1);    // byte 0, bit 0
  noxa_key(103, 1);  // byte 12, bit 7
  noxa_key(104, 1);  // byte 13: beyond the 13 bytes asked for
  // The $EE fill marks every byte the request does not write.
  memset(g_ram + BUF, 0xEE, 32);
  set_request(10, 13, BUF);
  call(EXEC, DO_IO);
  EXPECT_EQ(M.D[0], 0u);
  EXPECT_EQ(g_ram[REQ + 31], 0);
  EXPECT_EQ(peek_l(REQ + 32), 13u);
  EXPECT_EQ(g_ram[BUF + 0], 0x01);
  EXPECT_EQ(g_ram[BUF + 8], 0x20);
  EXPECT_EQ(g_ram[BUF + 12], 0x80);
  EXPECT_EQ(g_ram[BUF + 1], 0x00);
  EXPECT_EQ(g_ram[BUF + 13], 0xEE);

  // A key released shows in the next request.
  noxa_key(69, 0);
  // The matrix is 16 bytes long, so a length of 100 copies 16, reports 16 and leaves BUF+16 at
  // $EE; byte 13 now shows key 104 as bit 0.
  set_request(10, 100, BUF);
  call(EXEC, SEND_IO);
  EXPECT_EQ(peek_l(REQ + 32), 16u);
  EXPECT_EQ(g_ram[BUF + 8], 0x00);
  EXPECT_EQ(g_ram[BUF + 13], 0x01);
  EXPECT_EQ(g_ram[BUF + 16], 0xEE);
}

// A zero length reports 0 and writes no byte.
TEST_F(OsTest, ReadMatrixOfLengthZeroCopiesNothing) {
  ASSERT_EQ(open_device("keyboard.device"), 0u);
  noxa_key(0, 1);
  memset(g_ram + BUF, 0xEE, 4);
  set_request(10, 0, BUF);
  call(EXEC, DO_IO);
  EXPECT_EQ(M.D[0], 0u);
  EXPECT_EQ(peek_l(REQ + 32), 0u);
  EXPECT_EQ(g_ram[BUF], 0xEE);
}

TEST_F(OsTest, OtherRequestsAnswerNoCommand) {
  ASSERT_EQ(open_device("keyboard.device"), 0u);
  memset(g_ram + BUF, 0xEE, 16);
  // Command 9 answers -3, both in D0 and in the error byte $FD, and leaves the buffer and the
  // count at +32 untouched.
  set_request(9, 13, BUF);
  call(EXEC, DO_IO);
  EXPECT_EQ(M.D[0], 0xFFFFFFFDu);
  EXPECT_EQ(g_ram[REQ + 31], 0xFD);
  EXPECT_EQ(g_ram[BUF], 0xEE);
  EXPECT_EQ(peek_l(REQ + 32), 0xEEEEEEEEu);

  // Only the base at +20 decides whether the request reaches the keyboard, not which device was
  // opened earlier.
  WL(REQ + 20, 0xF50000);  // not the keyboard
  set_request(10, 13, BUF);
  call(EXEC, SEND_IO);
  EXPECT_EQ(M.D[0], 0xFFFFFFFDu);
  EXPECT_EQ(g_ram[BUF], 0xEE);
}

TEST_F(OsTest, ReadMatrixWrapsAtTheEndOfTheAddressSpace) {
  ASSERT_EQ(open_device("keyboard.device"), 0u);
  // Codes 0, 8, ..., 120 set bit 0 in each of the 16 bytes.
  for (int code = 0; code < 128; code += 8) noxa_key(code, 1);  // every byte 0x01
  g_ram[0x1000000] = 0x55;  // the spare bytes behind $FFFFFF stay untouched
  // Sixteen bytes from $FFFFFA fill $FFFFFA..$FFFFFF (6 bytes) and then wrap to $0..$9 (10 bytes),
  // so byte 10 stays zero.
  set_request(10, 16, 0xFFFFFA);
  call(EXEC, DO_IO);
  for (uint32_t a = 0xFFFFFA; a <= 0xFFFFFF; a++) EXPECT_EQ(g_ram[a], 0x01) << std::hex << a;
  for (uint32_t a = 0; a < 10; a++) EXPECT_EQ(g_ram[a], 0x01) << a;
  EXPECT_EQ(g_ram[10], 0x00);
  EXPECT_EQ(g_ram[0x1000000], 0x55);
}

}  // namespace
