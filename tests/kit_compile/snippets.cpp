// Kit lines that must not compile: each case is one literal out of its range. Case 0 holds the same lines
// with their numbers in range and must compile.
#include "machine/tx.h"

using namespace tx;

void lines() {
#if CASE == 0
  MOVE<L>(Dn(7), Dec(7));
  MOVEQ(-128, Dn(0));
  MOVEQ(127, Dn(1));
  ADDQ<L>(8, An(7));
  SUBQ<W>(1, Dn(0));
  ASL<W>(8, Dn(1));
  LSR<B>(1, Dn(1));
  BTST(Bit(31), Dn(0));
  BSET(Bit(7), Ind(0));
  MOVE<W>(D16(-32768, 0), Idx(127, 7, XAl(7)));
  MOVE<W>(Idx(-128, 0, XDw(0)), Dn(0));
#elif CASE == 1
  MOVE<L>(Dn(8), Dn(0));
#elif CASE == 2
  MOVEQ(200, Dn(0));
#elif CASE == 3
  ADDQ<L>(9, Dn(0));
#elif CASE == 4
  ASL<W>(0, Dn(1));
#elif CASE == 5
  BTST(Bit(32), Dn(0));
#elif CASE == 6
  MOVE<W>(D16(40000, 0), Dn(0));
#elif CASE == 7
  MOVE<W>(Idx(200, 0, XDw(0)), Dn(0));
#elif CASE == 8
  MOVE<W>(Idx(0, 0, XDw(9)), Dn(0));
#elif CASE == 9
  BTST(Imm(3), Dn(0));
#elif CASE == 10
  MOVE<W>(Ind(-1), Dn(0));
#elif CASE == 11
  SUBQ<W>(0, An(0));
#endif
}
