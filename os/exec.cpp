// exec.library: libraries by name, the memory list, supervisor state and the task. Calls the game makes
// only for their side effects on a real Amiga (Disable, Forbid, AddPort, ...) are accepted and do nothing.
#include <cstring>

#include "machine/cpu.h"
#include "machine/runtime.h"
#include "os/keyboard.h"
#include "os/memlist.h"
#include "os/os_area.h"

namespace {
bool g_task;  // the task OS_TASK exists

constexpr int NAME_MAX = 63;

uint32_t library_base(const char* name) {
  if (!strcmp(name, "exec.library")) return EXEC_BASE;
  if (!strcmp(name, "dos.library")) return DOS_BASE;
  if (!strcmp(name, "graphics.library")) return GFX_BASE;
  if (!strcmp(name, "intuition.library")) return INTUITION_BASE;
  return 0;
}

void open_library() {
  char name[NAME_MAX + 1];
  ram_read_name(M.A[1], name, NAME_MAX);
  M.D[0] = library_base(name);
  if (!M.D[0]) rt_log("exec OpenLibrary \"%s\": not available", name);
}

// SuperState: the supervisor state with the user stack staying active; answers the supervisor stack.
void super_state() {
  if (M.S) {
    M.D[0] = 0;
    return;
  }
  M.S = 1;
  M.D[0] = M.alt_sp;
  M.alt_sp = M.A[7];
}

// UserState: back to user state; the stack in use stays active as the user stack.
void user_state() {
  if (!M.S) return;
  M.alt_sp = M.D[0];
  M.S = 0;
  request_service();
}

void alloc_mem() {
  uint32_t size = M.D[0];
  M.D[0] = hle_alloc_chip(size, M.D[1]);
  rt_log("exec AllocMem %u $%X -> $%06X", size, M.D[1], M.D[0]);
}
}  // namespace

void exec_set_task(bool exists) { g_task = exists; }

bool exec_call(int offset) {
  switch (offset) {
    case -120:  // Disable
    case -126:  // Enable
    case -132:  // Forbid
    case -138:  // Permit
    case -354:  // AddPort
    case -360:  // RemPort
    case -414:  // CloseLibrary
    case -450:  // CloseDevice
      return true;
    case -150: super_state(); return true;
    case -156: user_state(); return true;
    case -168: rt_log("exec AddIntServer %u $%06X", M.D[0], M.A[1]); return true;
    case -198: alloc_mem(); return true;
    case -210: mem_free(M.A[1], M.D[0]); return true;
    case -216: M.D[0] = mem_avail(M.D[1]); return true;
    case -294: M.D[0] = g_task ? OS_TASK : 0; return true;
    case -408:  // OldOpenLibrary
    case -552:  // OpenLibrary
      open_library();
      return true;
    case -444: M.D[0] = kbd_open_device(M.A[0], M.A[1]); return true;
    case -456:  // DoIO
    case -462:  // SendIO: complete when the call returns, as DoIO
      M.D[0] = kbd_do_io(M.A[1]);
      return true;
    default: return false;
  }
}
