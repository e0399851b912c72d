// One sprite draw checked against the plain reference drawing: the picture of the bitmap being drawn,
// the frame's data (an in-place mirroring is undone), the memory around the bitmaps and the chip block,
// and the state a draw leaves (no mirrored copy pending, BLTPRI cleared).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "chips/hw.h"
#include "game/addresses.h"
#include "tests/game/draw_scene.h"

namespace draw {

// Draws f at (sx, sy) with the node's flag byte over `background` clipped to `clip`, and compares.
inline testing::AssertionResult drawn_as_reference(Scene& s, const Picture& background, const Frame& f,
                                                   int sx, int sy, Box clip, uint8_t flag_byte = 0) {
  s.put(Scene::back, background);
  s.frame(f);
  s.node(sx, sy, flag_byte);
  s.clip(clip);
  fx::CallResult r = s.draw();
  if (r.end != fx::CallEnd::Returned)
    return testing::AssertionFailure() << "the draw did not return: " << s.m().error();
  Picture want = background;
  reference_draw(want, f, sx, sy, clip, flag_byte != 0);
  std::string diff = s.compare(Scene::back, want);
  if (!diff.empty()) return testing::AssertionFailure() << diff;
  if (!s.frame_intact()) return testing::AssertionFailure() << "the frame's data changed";
  std::string guard = s.guards();
  if (!guard.empty()) return testing::AssertionFailure() << guard;
  if (s.m().rb(addr::g_mirror_buffered) != 0)
    return testing::AssertionFailure() << "g_mirror_buffered is set";
  if (H.dmacon & 0x400) return testing::AssertionFailure() << "BLTPRI is left set";
  return testing::AssertionSuccess();
}

}  // namespace draw
