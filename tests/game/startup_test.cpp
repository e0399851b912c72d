// Start-up from R_040010 on a game folder holding only MAIN.CO and BLANC.SND, and the shutdown at
// game_shutdown back to the machine's quiet stop. Expected values follow the start-up's steps and the OS
// emulation's rules: first-fit allocation from one free block, library bases at fixed places, screens
// built with their planes back to back.
#include <gtest/gtest.h>

#include "chips/hw.h"
#include "game/addresses.h"
#include "machine/noxa.h"
#include "os/memlist.h"
#include "os/os_area.h"
#include "os/screens.h"
#include "tests/game/started.h"

namespace {

using trace::EXEC;
using trace::GFX;
using trace::INTUITION;

// The copper list as the display set-up gives it, with the plane pointers of `planes` (five longs).
std::vector<uint16_t> copper_model(const uint32_t planes[5]) {
  std::vector<uint16_t> w;
  for (int p = 0; p < 5; p++) {
    w.push_back(uint16_t(0xE0 + 4 * p));
    w.push_back(uint16_t(planes[p] >> 16));
    w.push_back(uint16_t(0xE2 + 4 * p));
    w.push_back(uint16_t(planes[p] & 0xFFFF));
  }
  const uint16_t fixed[] = {0x8E,  0x3D81, 0x90,  0x05C1, 0x92,  0x38,   0x94, 0xD0,
                            0x108, 0,      0x10A, 0,      0x100, 0x5200, 0x9A, 0x8010};
  w.insert(w.end(), std::begin(fixed), std::end(fixed));
  const uint16_t odd[] = {0xF00, 0x0F0, 0x00F};
  for (int n = 0; n < 32; n++) {
    w.push_back(uint16_t(0x180 + 2 * n));
    w.push_back(n % 2 ? odd[((n - 1) / 2) % 3] : 0);
  }
  w.push_back(0xFFFF);
  w.push_back(0xFFFE);
  return w;
}

TEST(StartUp, OpensEverythingInOrderAndLaysOutTheDisplayTheHeapAndTheSound) {
  Booted b;
  fx::Headless& m = b.m;
  trace::Run run = trace::call(addr::R_040010, {});
  ASSERT_EQ(run.end, fx::CallEnd::Returned) << m.error();
  EXPECT_TRUE(run.standins.empty());

  // Libraries, opened by name in order.
  auto opens = run.calls(EXEC, -408);
  ASSERT_EQ(opens.size(), 3u);
  EXPECT_EQ(m.cstr(opens[0].a[1]), "dos.library");
  EXPECT_EQ(m.cstr(opens[1].a[1]), "graphics.library");
  EXPECT_EQ(m.cstr(opens[2].a[1]), "intuition.library");
  EXPECT_EQ(m.rl(addr::g_dos_base), 0xF30000u);
  EXPECT_EQ(m.rl(addr::g_gfx_base), 0xF40000u);
  EXPECT_EQ(m.rl(addr::g_intuition_base), 0xF50000u);
  EXPECT_EQ(m.rb(addr::g_platform_flag), 1u);
  EXPECT_EQ(m.rb(addr::g_pal_flag), 1u);

  // The keyboard: the port's task, the request's fields, the device opened on it.
  EXPECT_EQ(m.rl(addr::g_kbd_port + 16), OS_TASK);
  EXPECT_EQ(run.calls(EXEC, -354).at(0).a[1], addr::g_kbd_port);
  const uint32_t req = addr::g_kbd_request;
  EXPECT_EQ(m.rl(req + 14), addr::g_kbd_port);
  EXPECT_EQ(m.rw(req + 28), 10u);
  EXPECT_EQ(m.rl(req + 36), 13u);
  EXPECT_EQ(m.rl(req + 40), addr::g_kbd_matrix);
  EXPECT_EQ(m.rl(req + 20), KBD_DEVICE);
  auto dev = run.calls(EXEC, -444);
  ASSERT_EQ(dev.size(), 1u);
  EXPECT_EQ(m.cstr(dev[0].a[0]), "keyboard.device");
  EXPECT_EQ(dev[0].a[1], req);
  EXPECT_EQ(dev[0].d[0], 0u);
  EXPECT_EQ(dev[0].d[1], 0u);

  // The start-up screen and the game's screen and window.
  const uint32_t wb = m.rl(INTUITION_BASE + 0x38);
  const uint32_t screen = m.rl(addr::g_game_screen);
  EXPECT_EQ(m.rl(addr::g_wb_screen), wb);
  EXPECT_EQ(m.rl(addr::g_wb_viewport), wb + 44);
  EXPECT_EQ(screen, hle_open_screen());
  EXPECT_EQ(run.calls(INTUITION, -198).at(0).a[0], addr::new_screen);
  auto win = run.calls(INTUITION, -204);
  ASSERT_EQ(win.size(), 1u);
  EXPECT_EQ(win[0].a[0], addr::new_window);
  EXPECT_EQ(m.rl(addr::new_window + 30), screen);  // the Screen field holds the game screen
  EXPECT_EQ(m.rw(screen + SC_WIDTH), 320u);
  EXPECT_EQ(m.rw(screen + SC_HEIGHT), 200u);
  EXPECT_EQ(m.rb(screen + SC_BITMAP + BM_DEPTH), 4u);
  EXPECT_EQ(m.rw(screen + SC_TOP_EDGE), 20u);  // moved down 20 lines
  EXPECT_EQ(m.rw(wb + SC_TOP_EDGE), 20u);
  EXPECT_EQ(m.rl(addr::g_rastport), screen + 84);
  EXPECT_EQ(m.rl(addr::g_viewport), screen + 44);
  auto rast = run.calls(GFX, -234);
  ASSERT_EQ(rast.size(), 2u);  // the start-up screen, then the game screen, cleared to pen 0
  EXPECT_EQ(rast[0].a[1], wb + 84);
  EXPECT_EQ(rast[1].a[1], screen + 84);
  EXPECT_EQ(rast[0].d[0] & 0xFFFF, 0u);
  auto moves = run.calls(INTUITION, -162);
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[0].a[0], wb);
  EXPECT_EQ(moves[1].a[0], screen);
  for (const auto& c : moves) EXPECT_EQ(c.d[1] & 0xFFFF, 20u);

  // Allocations, first fit from the free block start-up found: chip block, the screen's four planes,
  // buffer A's own plane, then the heap.
  auto allocs = run.calls(EXEC, -198);
  ASSERT_EQ(allocs.size(), 3u);
  EXPECT_EQ(allocs[0].d[0], 8288u);
  EXPECT_EQ(allocs[0].d[1], 0x10002u);
  EXPECT_EQ(allocs[1].d[0], 8000u);
  EXPECT_EQ(allocs[1].d[1], 0x10002u);
  EXPECT_EQ(allocs[2].d[0], 518288u);
  EXPECT_EQ(allocs[2].d[1], 0x30002u);
  EXPECT_EQ(run.calls(EXEC, -216).at(0).d[1], 0x20002u);
  const uint32_t block = m.rl(addr::g_chip_block);
  EXPECT_EQ(block, b.free_start);
  EXPECT_EQ(m.rl(addr::g_copper_list), block + 0x20);
  EXPECT_EQ(m.rl(addr::g_mask_buffer), block + 0x120);
  EXPECT_EQ(m.rl(addr::g_mirror_buffer), block + 0x8F0);
  const uint32_t planes0 = m.rl(screen + SC_BITMAP + BM_PLANES);
  EXPECT_EQ(planes0, block + 8288);
  const uint32_t own_plane = planes0 + 4 * 8000;
  const uint32_t heap = own_plane + 8000;

  auto ptr = run.calls(INTUITION, -270);
  ASSERT_EQ(ptr.size(), 1u);
  EXPECT_EQ(ptr[0].a[0], m.rl(addr::g_game_window));
  EXPECT_EQ(ptr[0].a[1], block);
  EXPECT_EQ(ptr[0].d[0] & 0xFFFF, 1u);
  EXPECT_EQ(ptr[0].d[1] & 0xFFFF, 1u);
  EXPECT_EQ(ptr[0].d[2] & 0xFFFF, 0u);
  EXPECT_EQ(ptr[0].d[3] & 0xFFFF, 0u);

  // The two PlaneLists.
  const uint32_t p = m.rl(wb + SC_BITMAP + BM_PLANES);
  const uint32_t a_want[5] = {p, p + 8000, p + 16000, own_plane, p + 24000};
  const uint32_t b_want[5] = {planes0, planes0 + 8000, planes0 + 16000, planes0 + 24000, p + 32000};
  for (int i = 0; i < 5; i++) {
    EXPECT_EQ(m.rl(addr::g_planes_a + 4 * i), a_want[i]) << i;
    EXPECT_EQ(m.rl(addr::g_planes_b + 4 * i), b_want[i]) << i;
  }
  EXPECT_EQ(m.rl(addr::g_initial_front), addr::g_planes_b);
  EXPECT_EQ(m.rl(addr::g_initial_back), addr::g_planes_a);
  EXPECT_EQ(m.rl(addr::g_front_planes), addr::g_planes_b);
  EXPECT_EQ(m.rl(addr::g_back_planes), addr::g_planes_a);
  EXPECT_EQ(m.rl(addr::g_back_plane0), p);

  // The heap and its sound area.
  EXPECT_EQ(m.rl(addr::g_heap_base), heap);
  EXPECT_EQ(m.rl(addr::g_heap_size), 518288u);
  EXPECT_EQ(m.rl(addr::g_heap_end) - m.rl(addr::g_heap_start), 516286u);
  EXPECT_EQ(m.rl(addr::g_heap_start), heap + 2002);
  EXPECT_EQ(m.rl(addr::g_sound_area), heap);
  EXPECT_EQ(m.rl(addr::g_tone_wave), heap);
  EXPECT_EQ(m.rl(addr::g_noise_wave), heap + 2);
  EXPECT_EQ(m.rb(heap), 0x50u);
  EXPECT_EQ(m.rb(heap + 1), 0xB0u);
  EXPECT_EQ(m.read(heap + 2, 2000), fx::default_blanc());

  // The copper list in chip memory, with the PAL window, and the copper running it.
  const uint32_t list = m.rl(addr::g_copper_list);
  EXPECT_EQ(m.rl(addr::g_copper_colors), list + 74);
  std::vector<uint16_t> want = copper_model(b_want);
  ASSERT_EQ(want.size(), 102u);
  for (size_t k = 0; k < want.size(); k++) EXPECT_EQ(m.rw(list + 2 * uint32_t(k)), want[k]) << k;
  EXPECT_EQ(H.cop1lc, list);
  EXPECT_EQ(H.dmacon & 0x3E0, 0x3C0);  // master, planes, copper, blitter on; sprites off
  EXPECT_EQ(run.calls(EXEC, -132).size(), 1u);
  EXPECT_EQ(run.calls(EXEC, -138).size(), 1u);

  // The game's handlers in the vectors, the old ones kept.
  EXPECT_EQ(m.rl(0x6C), addr::R_040a94);
  EXPECT_EQ(m.rl(0x70), 0x49092u);
  EXPECT_EQ(m.rl(addr::g_old_level3_vector), 0xF0000Cu);
  EXPECT_EQ(m.rl(addr::g_old_level4_vector), 0xF0000Eu);
  EXPECT_EQ(m.rb(addr::g_frame_period), 0u);
  EXPECT_EQ(H.intena & 0x780, 0u);  // the audio interrupts off

  // Frames go on: the picture is the copper's 320 x 200 window, and the handler counts every frame.
  const uint64_t frames = H.frame_count;
  const uint32_t ticks = m.rw(addr::g_tick_count);
  trace::Run wait = trace::call(addr::R_041144, {}, {}, 5 * 142102);  // no key comes
  EXPECT_EQ(wait.end, fx::CallEnd::OutOfCycles);
  EXPECT_GE(H.frame_count - frames, 4u);
  EXPECT_EQ(m.rw(addr::g_tick_count) - ticks, H.frame_count - frames);
  EXPECT_EQ(m.width(), 320);
  EXPECT_EQ(m.height(), 200);
}

TEST(Shutdown, GivesEverythingBackAndStopsQuietly) {
  Booted b;
  fx::Headless& m = b.m;
  ASSERT_EQ(trace::call(addr::R_040010, {}).end, fx::CallEnd::Returned) << m.error();
  const uint32_t heap = m.rl(addr::g_heap_base), block = m.rl(addr::g_chip_block);
  const uint32_t wb = m.rl(addr::g_wb_screen);

  trace::Run run = trace::call(addr::E_040442, {}, {0x4913C, 0x491A8});
  ASSERT_EQ(run.end, fx::CallEnd::Stopped);
  EXPECT_FALSE(m.fatal()) << m.error();
  EXPECT_EQ(M.D[0], 0u);
  // The sampled effects and the music are stopped first, in that order.
  ASSERT_EQ(run.standins.size(), 2u);
  EXPECT_EQ(run.standins[0].addr, 0x4913Cu);
  EXPECT_EQ(run.standins[1].addr, 0x491A8u);

  EXPECT_EQ(m.rl(0x6C), 0xF0000Cu);
  EXPECT_EQ(m.rl(0x70), 0xF0000Eu);
  EXPECT_EQ(H.dmacon & 0xF, 0u);
  EXPECT_EQ(H.intena & 0x780, 0u);

  auto cw = run.calls(INTUITION, -72);
  auto cs = run.calls(INTUITION, -66);
  ASSERT_EQ(cw.size(), 1u);
  ASSERT_EQ(cs.size(), 1u);
  EXPECT_EQ(cw[0].a[0], m.rl(addr::g_game_window));
  EXPECT_EQ(cs[0].a[0], m.rl(addr::g_game_screen));
  auto rgb = run.calls(GFX, -288);
  ASSERT_EQ(rgb.size(), 1u);
  EXPECT_EQ(rgb[0].a[0], wb + 44);
  for (int i = 0; i < 4; i++) EXPECT_EQ(rgb[0].d[i] & 0xFFFF, 0u);
  auto move = run.calls(INTUITION, -162);
  ASSERT_EQ(move.size(), 1u);
  EXPECT_EQ(move[0].a[0], wb);
  EXPECT_EQ(move[0].d[1] & 0xFFFF, 0xFFECu);  // -20
  EXPECT_EQ(m.rw(wb + SC_TOP_EDGE), 0u);
  auto frees = run.calls(EXEC, -210);
  ASSERT_EQ(frees.size(), 2u);
  EXPECT_EQ(frees[0].a[1], heap);
  EXPECT_EQ(frees[0].d[0], 518288u);
  EXPECT_EQ(frees[1].a[1], block);
  EXPECT_EQ(frees[1].d[0], 8288u);
  auto cd = run.calls(EXEC, -450);
  ASSERT_EQ(cd.size(), 1u);
  EXPECT_EQ(cd[0].a[1], addr::g_kbd_request);
  auto cl = run.calls(EXEC, -414);
  ASSERT_EQ(cl.size(), 3u);
  EXPECT_EQ(cl[0].a[1], 0xF30000u);
  EXPECT_EQ(cl[1].a[1], 0xF40000u);
  EXPECT_EQ(cl[2].a[1], 0xF50000u);
  // The heap and the chip block are free memory again.
  auto is_free = [](uint32_t a, uint32_t n) {
    for (int i = 0; i < mem_block_count(); i++)
      if (mem_block(i).start <= a && a + n <= mem_block(i).end) return true;
    return false;
  };
  EXPECT_TRUE(is_free(heap, 518288));
  EXPECT_TRUE(is_free(block, 8288));
}

// Too little chip memory is told on the console and waited on with a key, then start-up goes on with the
// heap it has. The free list is cut so that AvailMem's largest block is the size each case names.
TEST(StartUp, TooLittleMemoryIsToldAndWaitedOnButNotFatal) {
  struct Case {
    uint32_t largest;  // AvailMem's answer when the heap is sized
    bool told;
  };
  const Case cases[] = {{308000, false}, {307992, true}};  // 302,000 is not below the threshold
  for (const Case& c : cases) {
    SCOPED_TRACE(c.largest);
    Booted b;
    fx::Headless& m = b.m;
    // Chip block, the game screen's planes and buffer A's plane come first.
    mem_reset(b.free_start, b.free_start + 8288 + 4 * 8000 + 8000 + c.largest);
    const std::set<uint32_t> console = {0x4126C, 0x4125E};
    noxa_key(0x40, 1);  // the space bar, held through the wait
    trace::Run run = trace::call(addr::R_040010, {}, console, 3 * 142102);
    if (c.told) {
      ASSERT_EQ(run.end, fx::CallEnd::OutOfCycles);  // waiting for the key's release
      noxa_key(0x40, 0);
      trace::resume(run, console);
    }
    noxa_key(0x40, 0);
    ASSERT_EQ(run.end, fx::CallEnd::Returned) << m.error();
    EXPECT_EQ(m.rl(addr::g_heap_size), c.largest - 6000);
    EXPECT_EQ(m.rl(addr::g_heap_end) - m.rl(addr::g_heap_base), c.largest - 6000);
    if (!c.told) {
      EXPECT_TRUE(run.standins.empty());
      continue;
    }
    ASSERT_EQ(run.standins.size(), 4u);
    EXPECT_EQ(run.standins[0].addr, 0x4126Cu);  // the cursor to column 0, row 0
    EXPECT_EQ(run.standins[0].d0 & 0xFFFF, 0u);
    EXPECT_EQ(run.standins[0].d1 & 0xFFFF, 0u);
    EXPECT_EQ(run.standins[1].addr, 0x4125Eu);  // print
    EXPECT_EQ(run.standins[1].a0, addr::no_memory_text);
    EXPECT_EQ(run.standins[2].addr, 0x4126Cu);  // column 0, row 1
    EXPECT_EQ(run.standins[2].d0 & 0xFFFF, 0u);
    EXPECT_EQ(run.standins[2].d1 & 0xFFFF, 1u);
    EXPECT_EQ(run.standins[3].addr, 0x4125Eu);
    EXPECT_EQ(run.standins[3].a0, addr::reboot_text);
  }
}

// A library that does not open ends the program through the saved stack pointer, quietly, with D0 = 0
// and nothing opened after it.
TEST(StartUp, ALibraryThatDoesNotOpenEndsTheProgram) {
  Booted b;
  fx::Headless& m = b.m;
  // The name of graphics.library spelled so that the emulation does not know it.
  m.wb(addr::graphics_name, 'G');
  trace::Run run = trace::call(addr::R_040010, {});
  ASSERT_EQ(run.end, fx::CallEnd::Stopped);
  EXPECT_FALSE(m.fatal()) << m.error();
  EXPECT_EQ(M.D[0], 0u);
  EXPECT_EQ(run.calls(EXEC, -408).size(), 2u);
  EXPECT_EQ(m.rl(addr::g_dos_base), 0xF30000u);
  EXPECT_EQ(m.rl(addr::g_gfx_base), 0u);
  EXPECT_TRUE(run.calls(EXEC, -444).empty());
}

}  // namespace
