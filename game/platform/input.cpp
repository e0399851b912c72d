// Keyboard reading.
#include "game/platform/routines.h"
#include "machine/tx.h"

using namespace tx;

// Waits until the key reader at $41310 reports a key and then until it reports none; answers the key in
// D0. Every turn calls the reader, which makes an OS call, so frames and interrupts go on while it waits.
void R_041144() {
  ROUTINE(41144, 41162)
  AT(41144) JSR(AbsL(0x41310), 4114A);      // jsr $41310.l
  AT(4114A) TST<B>(Dn(0));                  // tst.b d0
  AT(4114C) BCC(4114C, EQ, 41144);          // beq.b $41144
  AT(4114E) MOVEM_ST<L>(Dec(7), REGS(D0));  // movem.l d0,-(a7)
  AT(41152) JSR(AbsL(0x41310), 41158);      // jsr $41310.l
  AT(41158) TST<B>(Dn(0));                  // tst.b d0
  AT(4115A) BCC(4115A, NE, 41152);          // bne.b $41152
  AT(4115C) MOVEM_LD<L>(Inc(7), REGS(D0));  // movem.l (a7)+,d0
  AT(41160) RTS();                          // rts
  END_ROUTINE(41162)
}
