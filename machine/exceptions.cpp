// Supervisor state, exception frames and interrupt entry. All frames are the 68000's six-byte short
// frame: the status register word at the stack pointer, the PC long above it.
#include "machine/costs.h"
#include "machine/cpu.h"
#include "machine/runtime.h"

// Loads the bits of a status-register value; when S changes, A7 and alt_sp trade places.
static void load_sr(uint16_t sr) {
  M.X = (sr >> 4) & 1;
  M.N = (sr >> 3) & 1;
  M.Z = (sr >> 2) & 1;
  M.V = (sr >> 1) & 1;
  M.C = sr & 1;
  M.T = (sr >> 15) & 1;
  M.imask = (sr >> 8) & 7;
  uint8_t s = (sr >> 13) & 1;
  if (s != M.S) {
    uint32_t t = M.A[7];
    M.A[7] = M.alt_sp;
    M.alt_sp = t;
    M.S = s;
  }
  // A new mask may allow a pending interrupt: service the chips at the next opportunity.
  request_service();
}

void SET_SR(uint16_t sr) { load_sr(sr); }

void RTE() {
  uint16_t sr = uint16_t(RW(M.A[7]));
  M.A[7] += 2;
  M.PC = RL(M.A[7]);
  M.A[7] += 4;
  load_sr(sr);
}

void take_exception(int vector, int level) {
  uint16_t sr = GET_SR();
  if (!M.S) {
    uint32_t t = M.A[7];
    M.A[7] = M.alt_sp;
    M.alt_sp = t;
    M.S = 1;
  }
  M.T = 0;
  if (level >= 0) M.imask = uint8_t(level & 7);
  PUSH32(M.PC);
  M.A[7] -= 2;
  WW(M.A[7], sr);
  M.PC = RL(uint32_t(vector) * 4);
  M.cycles += tx::cost::EXCEPTION_ENTRY;
}

void rt_exception(int n) {
  if (n == 0 || n == 4 || n == 10 || n == 11)
    rt_fatal("CPU exception %d (illegal instruction or reset) at $%06X.", n, M.PC);
  else if (n == 5 || n == 6 || n == 7 || n >= 32)
    take_exception(n, -1);
  else
    rt_fatal("CPU exception %d at $%06X.", n, M.PC);
}

void rt_bad_pc() {
  rt_fatal("The recompiled code was entered at $%06X, which is not an instruction start.", M.PC);
}

int pending_level(uint16_t intena, uint16_t intreq) {
  if (!(intena & 0x4000)) return 0;
  uint16_t p = intena & intreq;
  if (p & 0x2000) return 6;
  if (p & 0x1800) return 5;
  if (p & 0x0780) return 4;
  if (p & 0x0070) return 3;
  if (p & 0x0008) return 2;
  if (p & 0x0007) return 1;
  return 0;
}
