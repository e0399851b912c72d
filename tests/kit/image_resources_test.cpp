// The program image against what the loader, the converters, the registry and the instance creation own:
// the delta table of packed sounds, the stretches of their routines with their inner entries, and the
// globals of the partition, each at its address and zero at load.
#include <gtest/gtest.h>

#include "game/addresses.h"
#include "machine/image.h"
#include "tests/kit/image_check.h"

namespace {

TEST(ImageResources, TheDeltaTableOfPackedSounds) {
  const int8_t deltas[16] = {-34, -21, -13, -8, -5, -3, -2, -1, 1, 2, 3, 5, 8, 13, 21, 34};
  EXPECT_EQ(addr::delta_table, 0x40D66u);
  for (uint32_t k = 0; k < 16; k++) EXPECT_EQ(image_byte(0x40D66 + k), uint8_t(deltas[k])) << k;
}

TEST(ImageResources, RoutinesOverTheirStretches) {
  tx_init();
  const Stretch stretches[] = {
      {0x40C9E, 0x40D66},
      {0x40D76, 0x40F46},
      {0x46CAC, 0x46DD6},
      {0x46DD6, 0x46E64},
      {0x46E64, 0x46F26},
      {0x46F28, 0x46FA0},
      {0x46FA0, 0x46FC2},
      {0x46FC2, 0x4715E},
      {0x47198, 0x471DE},
      {0x471DE, 0x4721A},
      {0x4721A, 0x472E2},
      {0x472E2, 0x47318},
      {0x47318, 0x473F8},
      {0x473F8, 0x474AE},
      // The instance statements.
      {0x42782, 0x42794},
      {0x42794, 0x4281E},
      {0x4281E, 0x4282E},
      {0x42852, 0x42864},
      {0x42864, 0x4286E},
  };
  expect_stretches(stretches);
  // The inner entries others reach.
  EXPECT_EQ(addr::E_046cc4, 0x46CC4u);
  EXPECT_EQ(addr::E_046cd8, 0x46CD8u);
  EXPECT_EQ(addr::E_046f9a, 0x46F9Au);
  // The unloading of a resource, inside the byte writer's region, and SPAWN's code that SPAWNAT joins.
  EXPECT_EQ(addr::unload_resource_046fe6, 0x46FE6u);
  EXPECT_EQ(addr::E_0427aa, 0x427AAu);
  // The unpacker ends with movem.l (a7)+,d0-d7/a0-a6 at $46F9A and its rts.
  EXPECT_EQ(image_byte(0x46F9A) << 8 | image_byte(0x46F9B), 0x4CDFu);
  EXPECT_EQ(image_byte(0x46F9C) << 8 | image_byte(0x46F9D), 0x7FFFu);
  EXPECT_EQ(image_byte(0x46F9E) << 8 | image_byte(0x46F9F), 0x4E75u);
}

TEST(ImageResources, GlobalsAtTheirAddressesAndZeroAtLoad) {
  const Global globals[] = {
      {addr::g_back_planes, 0x47870, width::g_back_planes, 4},
      {addr::g_back_plane0, 0x47874, width::g_back_plane0, 4},
      {addr::g_heap_start, 0x47C40, width::g_heap_start, 4},
      {addr::g_heap_end, 0x47C44, width::g_heap_end, 4},
      {addr::g_platform_flag, 0x47C5A, width::g_platform_flag, 1},
      {addr::g_unpack_step, 0x47C5C, width::g_unpack_step, 2},
      {addr::g_file_flags, 0x47C5E, width::g_file_flags, 1},
      {addr::g_resource_registry, 0x47C6E, width::g_resource_registry, 4},
      {addr::g_resource_heap, 0x47C72, width::g_resource_heap, 4},
      {addr::g_resource_heap_top, 0x47C76, width::g_resource_heap_top, 4},
      {addr::g_resource_max, 0x47C7A, width::g_resource_max, 2},
      {addr::g_resource_count, 0x47C7C, width::g_resource_count, 2},
      {addr::g_resource_registry_end, 0x47C7E, width::g_resource_registry_end, 4},
      {addr::g_instance_table, 0x47C82, width::g_instance_table, 4},
      {addr::g_instance_heap, 0x47C86, width::g_instance_heap, 4},
      {addr::g_instance_heap_top, 0x47C8A, width::g_instance_heap_top, 4},
      {addr::g_instance_max, 0x47C8E, width::g_instance_max, 2},
      {addr::g_instance_count, 0x47C90, width::g_instance_count, 2},
      {addr::g_instance_free, 0x47C92, width::g_instance_free, 2},
      {addr::g_instance_heap_end, 0x47C94, width::g_instance_heap_end, 4},
      {addr::g_node_area_end, 0x47C98, width::g_node_area_end, 4},
      {addr::g_node_table, 0x47C9C, width::g_node_table, 4},
      {addr::g_node_free, 0x47CA0, width::g_node_free, 2},
      {addr::g_screen_anchor, 0x47CA2, width::g_screen_anchor, 2},
      {addr::g_scratch_node, 0x47CA4, width::g_scratch_node, 2},
      {addr::g_overlay_node, 0x47CA6, width::g_overlay_node, 2},
      {addr::g_overlay_on, 0x47CA8, width::g_overlay_on, 1},
      {addr::g_display_variant, 0x47CA9, width::g_display_variant, 1},
      {addr::g_master_instance, 0x47CAA, width::g_master_instance, 4},
      {addr::g_force_reproject, 0x47CC7, width::g_force_reproject, 1},
      {addr::g_active_views, 0x47CCC, width::g_active_views, 2},
      {addr::g_probe_pos, 0x47D26, width::g_probe_pos, 6},
      {addr::g_header_buffer, 0x47FF8, width::g_header_buffer, 22},
  };
  expect_zero_globals(globals);
}

}  // namespace
