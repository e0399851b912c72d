// Three hand-built script instances for the value tests, and ways to run operand items, destinations and
// statements of poked bytecode through the game's own routines:
// - the running instance (handle 12) at kSelf: A6, its own variables;
// - the master instance (handle 0) at kMaster, whose variables are the global ones;
// - another instance (handle 6) at kOther, reached through a handle variable.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/game/interp.h"

namespace vt {

constexpr uint32_t kSelf = 0x52000;
constexpr uint32_t kMaster = 0x54000;
constexpr uint32_t kOther = 0x56000;
constexpr uint32_t kResource = 0x58000;
constexpr uint32_t kCode = 0x5A000;
constexpr int kSelfHandle = 12, kOtherHandle = 6;
constexpr int kSp0 = -0x3E;  // the running instance's empty call stack

// The three string buffers as the entry code sets them: current, second, store source.
constexpr uint32_t kBuf0 = addr::g_string_storage, kBuf1 = kBuf0 + 256, kBuf2 = kBuf0 + 512;

// The bytecode of a script's statements, without the resource header and the sprite bank.
fx::Bytes code_of(const fx::Script& s);

struct Values : ::testing::Test {
  it::Machine mc;
  fx::Headless& m = mc.m();

  void SetUp() override;

  // The registers of a run of the running instance from A3 = a3, with D7 and D6 as given.
  fx::Regs regs(uint32_t a3 = kCode, uint32_t d7 = 0, uint32_t d6 = 0) const;
  // Writes the operand item at kCode and reads it through R_045eba; true when the item returned.
  bool item(const fx::E& e, uint32_t d7 = 0, uint32_t d6 = 0);
  // Writes the destination at kCode and calls the store (R_0422ee) or add (R_04231e) entry, as DJNZ
  // does; true when the handler returned to the caller.
  bool store(const fx::D& d, uint32_t d7, bool add = false);
  // Writes the statements, then YIELD, at kCode and runs them through the statement loop; true when the
  // run ended at the YIELD.
  bool run(fx::Script s, uint32_t d7 = 0, uint32_t d6 = 0);

  uint16_t d7() const { return uint16_t(M.D[7]); }
  uint16_t d6() const { return uint16_t(M.D[6]); }
  uint32_t a3() const { return M.A[3]; }
  uint32_t a4() const { return M.A[4]; }
  // The text named by the current, second or store-source pointer.
  std::string current() const { return m.cstr(m.rl(addr::g_string_buffers)); }
  std::string second() const { return m.cstr(m.rl(addr::g_string_buffers + 4)); }
  std::string source() const { return m.cstr(m.rl(addr::g_string_buffers + 8)); }
  // Puts a text (with its NUL) into the buffer the current pointer names.
  void set_current(const std::string& text);

  int16_t w(uint32_t a) const { return int16_t(m.rw(a)); }
  int8_t b(uint32_t a) const { return int8_t(m.rb(a)); }
  void put_w(uint32_t a, int v) { m.ww(a, uint32_t(v) & 0xFFFF); }
  void put_b(uint32_t a, int v) { m.wb(a, uint32_t(v) & 0xFF); }
  void put_s(uint32_t a, const std::string& text);
  // An array descriptor below offset o of the block at base: n = strides, element length len.
  void descriptor(uint32_t base, int o, int len, std::initializer_list<int> strides);
  // Pushes words on the evaluation stack as PUSH would, the last one on top; A4 of the next call.
  void stack(std::initializer_list<int> words);

  uint32_t a4_ = addr::g_eval_stack;  // A4 for the next call
};

}  // namespace vt
