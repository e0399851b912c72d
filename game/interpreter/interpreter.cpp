// The interpreter folder's region table, image data and the four dispatch tables.
#include "game/image.h"
#include "game/regions.h"

std::span<const TxRegion> regions_interpreter() { return {}; }
std::span<const DataBlock> data_interpreter() { return {}; }

// Handlers are named as their routines are written; until then every entry is 0.
std::span<const DispatchTable> dispatch_tables() {
  static const DispatchTable tables[] = {
      {"statement_table", 0x41C12, 214, 1, {}},
      {"operand_table", 0x41DBE, 83, 2, {}},
      {"store_table", 0x41E64, 30, 2, {}},
      {"add_table", 0x41EA0, 30, 2, {}},
  };
  return tables;
}
