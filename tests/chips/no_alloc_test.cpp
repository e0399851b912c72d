// The frame path allocates nothing: whole frames of the beam with the copper, a five-plane picture, blits
// started by the copper, four playing audio channels through the mixer and filters, a running CIA timer,
// and the host taking the audio frames. This binary's operator new counts while the count is armed.
#include <cstdlib>
#include <new>

#include "chips/paula.h"
#include "tests/chips/chip_test.h"

namespace {

bool g_armed;
long g_allocations;

void* counted(std::size_t n) {
  if (g_armed) g_allocations++;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t n) { return counted(n); }
void* operator new[](std::size_t n) { return counted(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using NoAllocTest = ChipTest;

TEST_F(NoAllocTest, FramesWithPictureBlitsAndSoundAllocateNothing) {
  paula_reset();
  // The copper list: five planes with colours, a blit of 4 rows of 20 words (the CPU sets the danger bit),
  // the end.
  const uint16_t list[] = {
      0x00E0, 0x0001, 0x00E2, 0x0000, 0x00E4, 0x0001, 0x00E6, 0x2000, 0x00E8, 0x0001, 0x00EA, 0x4000, 0x00EC,
      0x0001, 0x00EE, 0x6000, 0x00F0, 0x0001, 0x00F2, 0x8000, 0x0100, 0x5200, 0x0102, 0x0021, 0x0182, 0x0F00,
      0x019E, 0x00F0, 0x0040, 0x0FCA, 0x0042, 0x1000, 0x0050, 0x0003, 0x0052, 0x0000, 0x004C, 0x0003, 0x004E,
      0x1000, 0x0048, 0x0003, 0x004A, 0x2000, 0x0054, 0x0003, 0x0056, 0x2000, 0x0058, 0x0114, 0xFFFF, 0xFFFE};
  uint32_t a = 0x1000;
  for (uint16_t w : list) put_word(a, w), a += 2;
  for (uint32_t i = 0; i < 5 * 0x2000; i += 2) put_word(0x10000 + i, uint16_t(i * 0x9E37));
  for (uint32_t i = 0; i < 0x400; i += 2) put_word(0x40000 + i, uint16_t(i * 0x1357));
  custom_write(0x02E, 0x0002);
  custom_write(0x080, 0x0000);
  custom_write(0x082, 0x1000);
  custom_write(0x088, 0);
  for (int x = 0; x < 4; x++) {
    const uint32_t r = 0x0A0 + 16 * x;
    custom_write(r, 0x0004);
    custom_write(r + 2, uint16_t(0x0100 * x));
    custom_write(r + 4, uint16_t(64 + 32 * x));
    custom_write(r + 6, uint16_t(124 + 50 * x));
    custom_write(r + 8, 64);
  }
  cia_write(1, 4, 0x00);
  cia_write(1, 5, 0x01);
  cia_write(1, 13, 0x81);
  cia_write(1, 14, 0x11);

  static StereoFrame out[4096];
  int taken = 0;
  g_allocations = 0;
  g_armed = true;
  custom_write(0x096, 0x83CF);  // DMAEN, BPLEN, COPEN and the four audio channels
  for (int frame = 1; frame <= 3; frame++) {
    M.cycles = int64_t(2) * 313 * 227 * frame;
    hw_sync(M.cycles);
    taken += paula_take(out, 4096);
    cia_read(1, 13);
  }
  g_armed = false;

  EXPECT_EQ(g_allocations, 0);
  // The work was done: three frames, the blits, the sound.
  EXPECT_EQ(H.frame_count, 3u);
  EXPECT_EQ(H.intreq & 0x07C0, 0x07C0);  // BLIT and AUD0-AUD3
  EXPECT_EQ(taken, 2884);                // 3 × 71,051 × 48,000 / 3,546,895 = 2,884.4
  EXPECT_EQ(H.cop_halted, 0);
}

}  // namespace
