// The interpreter test machine: boot, the stand-ins of the value routines, and hand-built instances.
#include "tests/game/interp.h"

#include <algorithm>

#include "machine/runtime.h"
#include "system/dispatch.h"

namespace it {
namespace {

// The entries of the value statements the flow statements call: read one operand, add to a destination.
constexpr uint32_t kReadOperand = 0x45EBA, kAddToDestination = 0x4231E;

uint32_t fetch_b() { return RB(M.A[3]++); }
uint32_t fetch_w() {
  uint32_t hi = fetch_b();
  return hi << 8 | fetch_b();
}

// Reads one operand item into D7 (low word): IMM8 ($00 b8, sign-extended) and IMM16 ($02 w16).
void standin_operand() {
  if ((M.PC & ADDR_MASK) != kReadOperand) return rt_bad_pc();
  uint32_t code = fetch_b();
  uint32_t v;
  if (code == 0x00)
    v = uint32_t(int32_t(int8_t(fetch_b())));
  else if (code == 0x02)
    v = fetch_w();
  else
    return rt_fatal("The operand stand-in reads IMM8 and IMM16 only, not $%02X.", code);
  M.D[7] = (M.D[7] & 0xFFFF0000u) | (v & 0xFFFF);
  M.cycles += 40;
  M.PC = POP32();
}

// Adds D7 to one destination of the running instance's own variables: LVARB ($06 w16), LVARW ($08 w16),
// LVARB8 ($12 b8) and LVARW8 ($14 b8). Swaps the current and store-source string pointers first and
// leaves Z set when the new value is zero.
void standin_add() {
  if ((M.PC & ADDR_MASK) != kAddToDestination) return rt_bad_pc();
  uint32_t cur = RL(addr::g_string_buffers), src = RL(addr::g_string_buffers + 8);
  WL(addr::g_string_buffers, src);
  WL(addr::g_string_buffers + 8, cur);
  uint32_t code = fetch_b();
  int32_t disp;
  if (code == 0x06 || code == 0x08)
    disp = int16_t(fetch_w());
  else if (code == 0x12 || code == 0x14)
    disp = int32_t(fetch_b());
  else
    return rt_fatal("The add stand-in adds to own byte and word variables only, not $%02X.", code);
  uint32_t a = M.A[6] + uint32_t(disp);
  uint32_t result;
  if (code == 0x06 || code == 0x12) {
    result = (RB(a) + M.D[7]) & 0xFF;
    WB(a, result);
    M.N = result >> 7;
  } else {
    result = (RW(a) + M.D[7]) & 0xFFFF;
    WW(a, result);
    M.N = result >> 15;
  }
  M.Z = result == 0;
  M.D[0] = uint32_t(disp);
  M.cycles += 60;
  M.PC = POP32();
}

// Stopping every sampled effect and stopping the music (the shutdown's first step): in these machines
// nothing plays, so there is nothing to stop.
constexpr uint32_t kStopSamples = 0x4913C, kStopMusic = 0x491A8;
void standin_nothing_to_stop() {
  uint32_t pc = M.PC & ADDR_MASK;
  if (pc != kStopSamples && pc != kStopMusic) return rt_bad_pc();
  M.cycles += 16;
  M.PC = POP32();
}

bool covered(uint32_t a) {
  for (int k = 0; k < tx_region_count; k++)
    if (a >= tx_regions[k].start && a < tx_regions[k].end) return true;
  return false;
}

}  // namespace

bool has_code(uint32_t a) {
  tx_init();
  for (int k = 0; k < tx_region_count; k++)
    if (a >= tx_regions[k].start && a < tx_regions[k].end && tx_regions[k].routine != standin_operand &&
        tx_regions[k].routine != standin_add && tx_regions[k].routine != standin_nothing_to_stop)
      return true;
  return false;
}

StandIns::StandIns() {
  saved_ = tx_regions;
  saved_count_ = tx_region_count;
  regions_.assign(tx_regions, tx_regions + tx_region_count);
  if (!covered(kReadOperand)) regions_.push_back({kReadOperand, kReadOperand + 2, standin_operand});
  if (!covered(kAddToDestination))
    regions_.push_back({kAddToDestination, kAddToDestination + 2, standin_add});
  for (uint32_t a : {kStopSamples, kStopMusic})
    if (!covered(a)) regions_.push_back({a, a + 2, standin_nothing_to_stop});
  std::sort(regions_.begin(), regions_.end(),
            [](const TxRegion& a, const TxRegion& b) { return a.start < b.start; });
  tx_regions = regions_.data();
  tx_region_count = int(regions_.size());
  if (!build_region_index()) throw fx::AsmError("no memory for the region index");
}

StandIns::~StandIns() {
  tx_regions = saved_;
  tx_region_count = saved_count_;
  build_region_index();
}

Machine::Machine() {
  dir_.main(fx::Script(0).end());
  std::string msg;
  if (!m_.boot(dir_.data(), dir_.save(), &msg)) throw fx::AsmError("boot failed: " + msg);
  stand_ins_ = std::make_unique<StandIns>();
  m_.wl(kStack, fx::kCallReturn);
}

fx::ScriptLayout Machine::resource(uint32_t at, const fx::Script& s) {
  fx::ScriptLayout l = s.assemble();
  m_.write(at, l.bytes);
  return l;
}

void Machine::instance(uint32_t base, uint32_t res, int handle, int next, int queue) {
  int32_t low = -int32_t(hdr::kSize) - queue;  // the call stack's top, empty
  for (uint32_t a = base - hdr::kSize; a < base; a++) m_.wb(a, 0);
  set_b(base, hdr::kFormat, int(m_.rb(res + 2)));
  set_b(base, hdr::kFlags, 2);
  set_w(base, hdr::kMsgRead, low);
  set_w(base, hdr::kMsgWrite, low);
  set_w(base, hdr::kZone, -1);
  set_l(base, hdr::kResource, res);
  set_w(base, hdr::kId, int(m_.rw(res)));
  set_w(base, hdr::kHandle, handle);
  set_w(base, hdr::kSp, low);
  set_l(base, hdr::kPc, res + 2 + m_.rw(res + 4));
  set_b(base, hdr::kState, 0xFF);
  set_b(base, hdr::kPeriod, 1);
  set_b(base, hdr::kCountdown, 1);
  m_.wl(addr::g_instance_table, kInstanceTable);
  m_.wl(kInstanceTable + uint32_t(handle), base);
  m_.ww(kInstanceTable + uint32_t(handle) + 4, uint32_t(next));
  if (handle == 0) m_.wl(addr::g_master_instance, base);
}

fx::Regs Machine::script_regs(uint32_t base, uint32_t a3, int d4, int handle) const {
  fx::Regs r;
  r.a[2] = addr::statement_table;
  r.a[5] = addr::operand_table;
  r.a[6] = base;
  r.a[3] = a3;
  r.a[4] = addr::g_eval_stack;
  r.d[4] = uint32_t(d4) & 0xFFFF;
  r.d[5] = uint32_t(handle);
  r.sp = kStack;
  r.sr = 0;  // user state, as the game runs
  return r;
}

fx::CallResult Machine::call(uint32_t routine, const fx::Regs& r, bool main_thread, int64_t max_cycles) {
  m_.wb(addr::g_in_main_thread, main_thread ? 1 : 0);
  m_.wl(kStack, fx::kCallReturn);
  return m_.call(routine, r, max_cycles);
}

bool Machine::run(const fx::Regs& r, bool main_thread) {
  fx::CallResult c = call(addr::R_04200a, r, main_thread);
  return c.end == fx::CallEnd::Returned && M.A[7] == kStack;
}

}  // namespace it
