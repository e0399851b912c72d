// MOVE, MOVEA and MOVEQ. The MOVE size field is 1 byte, 3 word, 2 long; the destination's register and
// mode fields are swapped; the source's extension words come first.
#include "tests/kit_vectors/execute.h"

namespace kv {

using namespace tx;

Outcome execute_move(uint16_t op, Ext& ext) {
  if (op >> 12 == 7) {
    if (op & 0x100) return skip("not a 68000 instruction (line 7)");
    MOVEQ(int8_t(op & 0xFF), Dn((op >> 9) & 7));
    return ran();
  }
  int field = (op >> 12) & 3;
  int code = field == 1 ? 0 : field == 3 ? 1 : 2;
  int dmode = (op >> 6) & 7, dreg = (op >> 9) & 7;
  return with_size(code, [&](auto size) -> Outcome {
    constexpr int S = decltype(size)::value;
    return with_ea<S>((op >> 3) & 7, op & 7, ext, [&](auto src) -> Outcome {
      using Src = decltype(src);
      if (dmode == 1) {
        if constexpr (S == 1)
          return skip("MOVEA.B does not exist");
        else {
          MOVEA<S>(src, An(dreg));
          return ran();
        }
      }
      return with_ea<S>(dmode, dreg, ext, [&](auto dst) -> Outcome {
        using Dst = decltype(dst);
        constexpr const char* why = move_rule(S, Src::kind, Dst::kind);
        if constexpr (why != nullptr)
          return skip(why);
        else {
          MOVE<S>(src, dst);
          return ran();
        }
      });
    });
  });
}

}  // namespace kv
