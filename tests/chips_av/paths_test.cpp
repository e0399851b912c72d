// The blitter and Paula as the rest of the machine reaches them: register writes through the custom chip
// block, the beam's catch-up advancing Paula, CIA-A's port A switching the LED filter, and noxa_audio.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "chips/cia.h"
#include "chips/hw.h"
#include "chips/paula.h"
#include "machine/cpu.h"
#include "machine/noxa.h"
#include "tests/chips/chip_test.h"
#include "tests/doubles/doubles.h"

namespace {

constexpr int CHIP_FRAME_CC = 71051;

struct PathTest : ChipTest {
  static void put(uint32_t a, uint16_t v) { put_word(a, v); }
  static uint16_t get(uint32_t a) { return uint16_t(g_ram[a] << 8 | g_ram[a + 1]); }
  // A word write by the CPU to a custom register.
  static void poke(uint32_t reg, uint16_t value) { WW(0xDFF000 + reg, value); }
  static uint16_t peek(uint32_t reg) { return uint16_t(RW(0xDFF000 + reg)); }
};

TEST_F(PathTest, ADmaconWriteStartsAChannelThatReloadsEvery496ColourClocks) {
  put(0x10000, 0x1122);
  put(0x10002, 0x3344);
  run_to(1000);
  poke(0x0A0, 0x0001);
  poke(0x0A2, 0x0000);
  poke(0x0A4, 2);
  poke(0x0A6, 124);
  poke(0x0A8, 64);
  poke(0x09C, 0x7FFF);  // clear every request
  poke(0x096, 0x8201);
  EXPECT_EQ(peek(0x01E) & 0x0080, 0x0080);
  EXPECT_EQ(paula_channel(0).out, 0x11);
  poke(0x09C, 0x0080);
  run_to(1000 + 495);
  EXPECT_EQ(H.intreq & 0x0080, 0);
  EXPECT_EQ(paula_channel(0).out, 0x44);
  run_to(1000 + 496);
  EXPECT_EQ(H.intreq & 0x0080, 0x0080);
  EXPECT_EQ(paula_channel(0).out, 0x11);
  // DMACON $0200 stops it; $0001 alone (DMAEN off) does not start it again.
  poke(0x096, 0x0200);
  EXPECT_EQ(paula_channel(0).dma_on, 0);
  poke(0x09C, 0x0080);
  poke(0x096, 0x8001);
  EXPECT_EQ(paula_channel(0).dma_on, 0);
  EXPECT_EQ(H.intreq & 0x0080, 0);
  poke(0x096, 0x8200);
  EXPECT_EQ(paula_channel(0).dma_on, 1);
  EXPECT_EQ(H.intreq & 0x0080, 0x0080);
}

TEST_F(PathTest, TheBeamMakes961Or962FramesPerChipFrameAndNoxaAudioHandsThemOut) {
  poke(0x0B8, 64);      // channel 1 (right) at full volume
  poke(0x0BA, 0x4000);  // holding 64 without DMA
  std::vector<StereoFrame> buf(4096);
  int64_t total = 0;
  for (int k = 1; k <= 5; k++) {
    run_to(int64_t(k) * CHIP_FRAME_CC);
    int n = noxa_audio(buf.data(), 4096);
    EXPECT_TRUE(n == 961 || n == 962) << n;
    total += n;
    EXPECT_EQ(total, int64_t(k) * CHIP_FRAME_CC * 48000 / 3546895);
    EXPECT_NE(int16_t(buf[100] >> 16), 0);
    EXPECT_EQ(int16_t(buf[100] & 0xFFFF), 0);
  }
  EXPECT_EQ(H.frame_count, 5u);
  EXPECT_EQ(noxa_audio(buf.data(), 4096), 0);
}

TEST_F(PathTest, CiaAPortABitOneDrivesTheLedFilter) {
  EXPECT_EQ(paula_led_on(), 1);  // after reset: bit 1 an output at 0
  const struct {
    int reg;
    uint8_t value;
    int led;
  } steps[] = {{0, 0x02, 0}, {0, 0x00, 1}, {2, 0x01, 0}, {0, 0x00, 0}, {2, 0x03, 1}};
  for (const auto& s : steps) {
    WB(0xBFE001 + 0x100 * s.reg, s.value);
    EXPECT_EQ(paula_led_on(), s.led) << "register " << s.reg << " value " << int(s.value);
  }
}

TEST_F(PathTest, ABltsizeWriteBlitsAtOnce) {
  put(0x1000, 0x1234);
  put(0x1002, 0x5678);
  run_to(500);
  poke(0x040, 0x09F0);  // USEA, USED, D = A
  poke(0x042, 0x0000);
  poke(0x044, 0xFFFF);
  poke(0x046, 0xFFFF);
  poke(0x050, 0x0000);
  poke(0x052, 0x1000);
  poke(0x054, 0x0000);
  poke(0x056, 0x2000);
  poke(0x064, 0);
  poke(0x066, 0);
  poke(0x09C, 0x7FFF);
  int64_t before = M.cycles;
  poke(0x058, 0x0042);  // one row of two words
  EXPECT_EQ(M.cycles, before + 4);
  EXPECT_EQ(get(0x2000), 0x1234);
  EXPECT_EQ(get(0x2002), 0x5678);
  EXPECT_EQ(H.bltpt[0], 0x1004u);
  EXPECT_EQ(peek(0x01E) & 0x0040, 0x0040);
  EXPECT_EQ(peek(0x002) & 0x6000, 0x0000);  // not zero, never busy
  // A blit of zeros sets the flag again.
  poke(0x040, 0x0100);  // USED, LF 0
  poke(0x058, 0x0041);
  EXPECT_EQ(get(0x2004), 0x0000);
  EXPECT_EQ(peek(0x002) & 0x6000, 0x2000);
}

}  // namespace
