// The program image and the region table, built once from the game folders' declarations.
#include "game/image.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/regions.h"

// Filled by tx_init through build_image: TX_IMAGE_SIZE bytes starting at TX_IMAGE_BASE, zero
// wherever no block is declared.
uint8_t tx_image[TX_IMAGE_SIZE];

// Each start lies 8 bytes past its segment, after the header. The segments must chain: 0x40008 +
// 0x784C = 0x47854, which rounds up to 0x47858 = 0x47860 - 8.
const TxHunk tx_hunks[] = {{0x40008, 0x784C, 0}, {0x47860, 0x03D8, 1}, {0x47C40, 0x026C, 0},
                           {0x47EB8, 0x1014, 0}, {0x48ED8, 0x0B88, 0}, {0x49A68, 0x1298, 0}};
const int tx_hunk_count = 6;

// Points into g_region_union once tx_init has run, and is null with a count of 0 before that.
const TxRegion* tx_regions;
int tx_region_count;

namespace {

// Owns the sorted region table and is not changed after tx_init, so tx_regions stays valid.
std::vector<TxRegion> g_region_union;

std::string hex(uint32_t a) {
  char buf[16];
  snprintf(buf, sizeof buf, "$%05X", a);
  return buf;
}

// Every block of the image: the segment headers, the folders' data and the dispatch tables.
std::vector<DataBlock> all_blocks(std::vector<std::string>& problems) {
  // The headers come first, so an overlap is reported against them by the later block's name.
  std::vector<DataBlock> blocks = segment_headers({tx_hunks, size_t(tx_hunk_count)});
  for (auto data : {data_platform(), data_interpreter(), data_world(), data_graphics(), data_sound()})
    blocks.insert(blocks.end(), data.begin(), data.end());
  for (const DispatchTable& t : dispatch_tables()) blocks.push_back(dispatch_block(t, problems));
  return blocks;
}

}  // namespace

std::vector<DataBlock> segment_headers(std::span<const TxHunk> hunks) {
  std::vector<DataBlock> out;
  for (size_t k = 0; k < hunks.size(); k++) {
    uint32_t seg = hunks[k].start - 8;
    // The link long is (next segment + 4) / 4, or 0 for the last hunk. For hunk 0 that is (0x47858
    // + 4) / 4 = 0x11E17, and its size long is 0x784C + 8.
    uint32_t link = k + 1 < hunks.size() ? (hunks[k + 1].start - 8 + 4) / 4 : 0;
    out.push_back({seg, Bytes().l(hunks[k].size + 8).l(link).v, "segment header"});
  }
  return out;
}

DataBlock dispatch_block(const DispatchTable& t, std::vector<std::string>& problems) {
  // Codes that no handler names keep offset 0, which marks them as having no handler.
  std::vector<int32_t> entry(size_t(t.entries), 0);
  std::vector<bool> named(size_t(t.entries), false);
  for (auto [code, handler] : t.handlers) {
    std::string what = std::string(t.name) + " code " + std::to_string(code);
    // A bad code is skipped entirely. The other problems below are only recorded, and the entry is
    // still written, so a code named twice keeps its last handler.
    if (code < 0 || code % t.code_step != 0 || code / t.code_step >= t.entries) {
      problems.push_back(what + ": no such code");
      continue;
    }
    size_t i = size_t(code / t.code_step);
    int32_t off = int32_t(handler) - int32_t(t.addr);
    if (named[i]) problems.push_back(what + ": named twice");
    if (handler % 2 || handler < TX_CODE_START || handler >= TX_CODE_END)
      problems.push_back(what + ": handler " + hex(handler) + " is not code");
    // An offset of 0 would read as "no handler", so it is rejected along with offsets beyond 16
    // bits.
    if (off < -32768 || off > 32767 || off == 0)
      problems.push_back(what + ": handler " + hex(handler) + " out of reach of the table");
    named[i] = true;
    entry[i] = off;
  }
  Bytes b;
  // Only the low 16 bits are stored, big-endian.
  for (int32_t e : entry) b.w(uint32_t(e) & 0xFFFF);
  return {t.addr, b.v, t.name};
}

std::vector<std::string> build_image(std::span<const DataBlock> blocks, std::span<const TxHunk> hunks,
                                     uint8_t* image) {
  std::vector<std::string> problems;
  // Each segment spans its header and contents; the next one starts at the next 8-byte boundary.
  uint32_t expect = TX_IMAGE_BASE;
  for (const TxHunk& h : hunks) {
    if (h.start - 8 != expect)
      problems.push_back("segment of hunk at " + hex(h.start) + " is not where the last ended");
    // The next segment must begin at the next 8-byte boundary after this hunk's contents.
    expect = (h.start + h.size + 7) & ~7u;
  }
  if (!hunks.empty() && hunks.back().start + hunks.back().size != TX_IMAGE_BASE + TX_IMAGE_SIZE)
    problems.push_back("the last hunk does not end the image");

  memset(image, 0, TX_IMAGE_SIZE);
  // Holds the index of the block that wrote each byte, or -1 if none has.
  std::vector<int> owner(TX_IMAGE_SIZE, -1);
  for (size_t n = 0; n < blocks.size(); n++) {
    const DataBlock& d = blocks[n];
    uint32_t end = d.addr + uint32_t(d.bytes.size());
    bool placed = false;
    for (const TxHunk& h : hunks) {
      // A block must fit wholly in one header or wholly in one contents. A block that straddles a
      // header and its contents is rejected.
      bool in_header = d.addr >= h.start - 8 && end <= h.start;
      bool in_contents = d.addr >= h.start && end <= h.start + h.size;
      placed = placed || in_header || in_contents;
    }
    if (!placed) {
      problems.push_back(std::string(d.name) + " at " + hex(d.addr) + " lies outside one hunk");
      continue;
    }
    for (uint32_t a = d.addr; a < end; a++) {
      size_t i = a - TX_IMAGE_BASE;
      uint8_t byte = d.bytes[a - d.addr];
      if (owner[i] >= 0) {
        const DataBlock& o = blocks[size_t(owner[i])];
        // An overlap is allowed only when both blocks are shared and the byte matches. At the
        // first conflict the rest of the block is dropped, but the bytes already written stay.
        if (!(d.shared && o.shared) || image[i] != byte) {
          problems.push_back(std::string(d.name) + " at " + hex(d.addr) + " overlaps " + o.name + " at " +
                             hex(o.addr));
          break;
        }
      }
      owner[i] = int(n);
      image[i] = byte;
    }
  }
  return problems;
}

std::vector<std::string> check_regions(std::span<const TxRegion> regions) {
  std::vector<std::string> problems;
  uint32_t last_end = 0;
  for (size_t k = 0; k < regions.size(); k++) {
    const TxRegion& r = regions[k];
    std::string what = "region " + hex(r.start) + "-" + hex(r.end);
    if (r.start % 2 || r.end % 2) problems.push_back(what + ": odd bound");
    if (r.start >= r.end) problems.push_back(what + ": empty");
    if (r.start < TX_CODE_START || r.end > TX_CODE_END) problems.push_back(what + ": outside the code");
    // This expects the table in start order. A start equal to the previous end is allowed as
    // adjacency.
    if (r.start < last_end) problems.push_back(what + ": overlaps or precedes the one before");
    if (!r.routine) problems.push_back(what + ": no routine");
    last_end = r.end;
  }
  if (!regions.empty() && regions[0].start != TX_CODE_START)
    problems.push_back("the first region is not at $40008");
  return problems;
}

std::string tx_address_map() {
  std::vector<std::string> problems;
  // Problems are ignored here, since the listing only shows what was declared.
  std::vector<DataBlock> blocks = all_blocks(problems);
  std::sort(blocks.begin(), blocks.end(),
            [](const DataBlock& a, const DataBlock& b) { return a.addr < b.addr; });
  std::string out;
  char line[160];
  for (const DataBlock& d : blocks) {
    snprintf(line, sizeof line, "$%05X-$%05X %6zu  %s\n", d.addr, d.addr + unsigned(d.bytes.size()),
             d.bytes.size(), d.name);
    out += line;
  }
  return out;
}

void tx_init() {
  static bool done = false;
  if (done) return;
  done = true;

  std::vector<std::string> problems;
  std::vector<DataBlock> blocks = all_blocks(problems);
  auto more = build_image(blocks, {tx_hunks, size_t(tx_hunk_count)}, tx_image);
  problems.insert(problems.end(), more.begin(), more.end());

  // Sorting happens before check_regions, so its order test catches only overlaps and duplicate
  // starts.
  for (auto table :
       {regions_platform(), regions_interpreter(), regions_world(), regions_graphics(), regions_sound()})
    g_region_union.insert(g_region_union.end(), table.begin(), table.end());
  std::sort(g_region_union.begin(), g_region_union.end(),
            [](const TxRegion& a, const TxRegion& b) { return a.start < b.start; });
  more = check_regions(g_region_union);
  problems.insert(problems.end(), more.begin(), more.end());
  tx_regions = g_region_union.data();
  tx_region_count = int(g_region_union.size());

  // A broken image or region table is a fault of this program, never of the user's data.
  if (!problems.empty()) {
    for (const std::string& p : problems) fprintf(stderr, "program image: %s\n", p.c_str());
    // The process stops after every problem has been printed.
    abort();
  }
}
