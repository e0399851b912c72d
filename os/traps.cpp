// hle_exec: every PC in the OS area lands here. The twelve trap entries at $F00000-$F00016 stand for the
// operating system's own code (the program's return, interrupt handlers, the exception handler); the
// vector areas below the four library bases stand for the library functions, found by the offset of
// the address from the base.
#include "chips/cia.h"
#include "chips/hw.h"
#include "machine/costs.h"
#include "machine/cpu.h"
#include "machine/runtime.h"
#include "os/hle.h"
#include "os/os_area.h"

namespace {
constexpr uint32_t INTREQ_REG = 0x09C;
constexpr uint32_t CUSTOM_BASE = 0xDFF000;
constexpr int CIA_ICR = 13;

// A write of the bits with bit 15 clear acknowledges those interrupt requests.
void clear_intreq(uint16_t bits) { custom_write(INTREQ_REG, bits & 0x7FFF); }

void level6_end() {
  for (int i = 0; i < 8; i++) M.D[i] = POP32();
  for (int i = 0; i < 7; i++) M.A[i] = POP32();
  clear_intreq(0x2000);
  RTE();
}

// The level-6 interrupt (CIA-B): saves the registers as MOVEM.L D0-D7/A0-A6,-(A7) would, acknowledges
// CIA-B and runs the interrupt server as game code, which returns by RTS into the end trap.
void level6() {
  for (int i = 6; i >= 0; i--) PUSH32(M.A[i]);
  for (int i = 7; i >= 0; i--) PUSH32(M.D[i]);
  cia_read(1, CIA_ICR);
  uint32_t code = RL(LEVEL6_SERVER + 18);
  if (code != 0 && (H.intena & 0x2000)) {
    M.A[1] = RL(LEVEL6_SERVER + 14);
    M.A[5] = code;
    M.A[0] = CUSTOM_BASE;
    M.A[6] = EXEC_BASE;
    M.D[1] = H.intreq & H.intena;
    PUSH32(OS_TRAP_LEVEL6_END);
    M.PC = code;
    return;
  }
  level6_end();
}

void trap(int n) {
  switch (n) {
    case 1: g_stop = 1; break;  // the program returned: a quiet end
    case 2: M.PC = POP32(); break;
    case 3: rt_fatal("An unexpected CPU exception (stacked PC $%06X).", RL(M.A[7] + 2)); break;
    case 4: clear_intreq(H.intreq & 0x0007), RTE(); break;
    case 5:
      cia_read(0, CIA_ICR);
      clear_intreq(0x0008);
      RTE();
      break;
    case 6: clear_intreq(H.intreq & 0x0070), RTE(); break;
    case 7: clear_intreq(H.intreq & 0x0780), RTE(); break;
    case 8: clear_intreq(H.intreq & 0x1800), RTE(); break;
    case 9: level6(); break;
    case 10: RTE(); break;
    case 11: level6_end(); break;
    default: rt_fatal("Unknown OS trap %d.", n); break;
  }
}

struct Library {
  uint32_t base;
  bool (*call)(int offset);
  const char* name;
};

const Library LIBRARIES[] = {
    {EXEC_BASE, exec_call, "exec"},
    {DOS_BASE, dos_call, "dos"},
    {GFX_BASE, gfx_call, "graphics"},
    {INTUITION_BASE, intuition_call, "intuition"},
};
}  // namespace

void hle_exec(uint32_t a) {
  M.cycles += tx::cost::OS_CALL;
  a &= ADDR_MASK;
  if (a >= OS_TRAP_BASE && a < OS_TRAP_END) {
    trap(int((a - OS_TRAP_BASE) >> 1));
    return;
  }
  const Library* lib = nullptr;
  for (const Library& l : LIBRARIES)
    if (a >= l.base - VECTOR_AREA_SIZE && a < l.base) lib = &l;
  if (!lib) {
    rt_fatal("The game called $%06X in the OS area, which is not emulated.", a);
    return;
  }
  M.PC = POP32();  // the return address of the caller's JSR
  int offset = int(a) - int(lib->base);
  if (!lib->call(offset)) rt_fatal("%s.library call %d is not emulated.", lib->name, offset);
  // A stopped machine's PC names the call.
  if (g_stop == 2) M.PC = a;
}
