// The value tests' instances and runners.
#include "tests/game/values.h"

#include "machine/runtime.h"

namespace vt {

// Drops the 24-byte header and stops at the bank offset, so a script offset maps to kCode + offset
// - 24.
fx::Bytes code_of(const fx::Script& s) {
  fx::ScriptLayout l = s.assemble();
  return fx::Bytes(l.bytes.begin() + 24, l.bytes.begin() + long(l.bank));
}

void Values::SetUp() {
  mc.resource(kResource, fx::Script(1).end());
  mc.instance(kMaster, kResource, 0, kOtherHandle);
  mc.instance(kOther, kResource, kOtherHandle, kSelfHandle);
  mc.instance(kSelf, kResource, kSelfHandle, 0);
  m.wl(addr::g_string_buffers, kBuf0);
  m.wl(addr::g_string_buffers + 4, kBuf1);
  m.wl(addr::g_string_buffers + 8, kBuf2);
}

fx::Regs Values::regs(uint32_t a3, uint32_t d7, uint32_t d6) const {
  fx::Regs r = mc.script_regs(kSelf, a3, kSp0, kSelfHandle);
  r.a[4] = a4_;
  r.d[7] = d7;
  r.d[6] = d6;
  return r;
}

// Passes only when the call returned and A7 came back to it::kStack, so the item left the machine
// stack balanced.
bool Values::item(const fx::E& e, uint32_t d7, uint32_t d6) {
  m.write(kCode, e.b);
  return mc.call(addr::R_045eba, regs(kCode, d7, d6), true).end == fx::CallEnd::Returned &&
         M.A[7] == it::kStack;
}

bool Values::store(const fx::D& d, uint32_t d7, bool add) {
  m.write(kCode, d.b);
  return mc.call(add ? addr::R_04231e : addr::R_0422ee, regs(kCode, d7), true).end == fx::CallEnd::Returned &&
         M.A[7] == it::kStack;
}

bool Values::run(fx::Script s, uint32_t d7, uint32_t d6) {
  // The label is taken before the YIELD is added, so it marks the YIELD's own offset, and A3
  // should end one byte past it.
  fx::Label end = s.here();
  s.yield();
  m.write(kCode, code_of(s));
  if (!mc.run(regs(kCode, d7, d6), true)) return false;
  // The run ended at the YIELD, with A3 after it.
  return g_stop == 0 && M.A[3] == kCode + uint32_t(s.offset(end)) - 24 + 1;
}

void Values::set_current(const std::string& text) { put_s(m.rl(addr::g_string_buffers), text); }

void Values::put_s(uint32_t a, const std::string& text) {
  fx::Bytes b(text.begin(), text.end());
  b.push_back(0);
  m.write(a, b);
}

// Writes the count of strides at o-1 and len at o-2, then each stride as a word further down: with
// two strides, they go at o-4 and o-6.
void Values::descriptor(uint32_t base, int o, int len, std::initializer_list<int> strides) {
  uint32_t at = base + uint32_t(o);
  put_b(at - 1, int(strides.size()));
  put_b(at - 2, len);
  uint32_t k = 1;
  for (int s : strides) put_w(at - 2 - 2 * k++, s);
}

// Words go downward from g_eval_stack in list order, so the last one ends at A4: for {1, 2}, 1
// lies at -2 and 2 at -4.
void Values::stack(std::initializer_list<int> words) {
  a4_ = addr::g_eval_stack;
  for (int v : words) {
    a4_ -= 2;
    put_w(a4_, v);
  }
}

}  // namespace vt
