// Line E: ASL/ASR, LSL/LSR, ROXL/ROXR, ROL/ROR on a data register, by #1-8 (count field 0 means 8) or by
// the count in a data register. The one-bit shifts of a memory word (size field 3) do not occur in the
// game's code and have no template.
#include "tests/kit_vectors/execute.h"

namespace kv {

using namespace tx;

namespace {

template <int S>
Outcome shift(uint16_t op) {
  int field = (op >> 9) & 7;
  bool by_reg = op & 0x20, left = op & 0x100;
  Dn d(op & 7);
  auto run = [&](auto imm_form, auto reg_form) {
    if (by_reg)
      reg_form(Dn(field), d);
    else
      imm_form(field ? field : 8, d);
  };
  switch ((op >> 3) & 3) {
    case 0:
      if (left)
        run([](int n, Dn r) { ASL<S>(n, r); }, [](Dn c, Dn r) { ASL<S>(c, r); });
      else
        run([](int n, Dn r) { ASR<S>(n, r); }, [](Dn c, Dn r) { ASR<S>(c, r); });
      break;
    case 1:
      if (left)
        run([](int n, Dn r) { LSL<S>(n, r); }, [](Dn c, Dn r) { LSL<S>(c, r); });
      else
        run([](int n, Dn r) { LSR<S>(n, r); }, [](Dn c, Dn r) { LSR<S>(c, r); });
      break;
    case 2:
      if (left)
        run([](int n, Dn r) { ROXL<S>(n, r); }, [](Dn c, Dn r) { ROXL<S>(c, r); });
      else
        run([](int n, Dn r) { ROXR<S>(n, r); }, [](Dn c, Dn r) { ROXR<S>(c, r); });
      break;
    case 3:
      if (left)
        run([](int n, Dn r) { ROL<S>(n, r); }, [](Dn c, Dn r) { ROL<S>(c, r); });
      else
        run([](int n, Dn r) { ROR<S>(n, r); }, [](Dn c, Dn r) { ROR<S>(c, r); });
      break;
  }
  return ran();
}

}  // namespace

Outcome execute_shift(uint16_t op) {
  switch ((op >> 6) & 3) {
    case 0: return shift<1>(op);
    case 1: return shift<2>(op);
    case 2: return shift<4>(op);
  }
  return skip("shift or rotate on memory: the game's code has none");
}

}  // namespace kv
