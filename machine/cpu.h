// The 68000's registers, its 24-bit big-endian address space and the memory and condition-code helpers.
//
// There is exactly one CPU (the record M) and one address space (g_ram). Every address is masked to 24 bits
// before use. Three 64 KB pages are not memory but chips: $BF (the CIAs), $DC (reads 0, ignores writes)
// and $DF (the custom registers); g_iopage flags them and every access to a flagged page goes out of line
// to io_read/io_write, which the system layer above the chips defines. Everything here runs on the main
// thread.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

struct CpuState {
  uint32_t D[8];
  uint32_t A[8];    // A[7] is always the active stack pointer
  uint32_t PC;      // only the low 24 bits select code
  uint32_t alt_sp;  // the inactive stack pointer (SSP in user mode, USP in supervisor mode)
  uint8_t X, N, Z, V, C;
  uint8_t S;  // supervisor state
  uint8_t T;  // trace bit: kept and restored, never acts
  uint8_t imask;
  int64_t cycles;      // 68000 cycles since boot
  int64_t next_event;  // cycle at which the dispatcher next services the chips
};

extern CpuState M;

// Asks the dispatcher for a service step at its next opportunity: the next cycle test finds the event due,
// so the chips catch up and a pending interrupt is entered before the program goes on. Called by whatever
// may change an interrupt's outcome: a new status register, a new interrupt request, a write of INTENA or
// INTREQ, a CIA timer or control write, the OS emulation's UserState.
inline void request_service() { M.next_event = M.cycles; }

constexpr uint32_t RAM_SIZE = 1u << 24;
constexpr uint32_t ADDR_MASK = 0xFFFFFF;
// 16 spare bytes behind $FFFFFF take the second byte of a word access at $FFFFFF.
extern uint8_t g_ram[RAM_SIZE + 16];
extern uint8_t g_iopage[256];

// Decoding of the flagged pages (system layer). size 1 is a byte, anything else a word. Addresses are 24-bit.
uint32_t io_read(uint32_t a, int size);
void io_write(uint32_t a, uint32_t value, int size);

#ifdef NOXA_CHECKED_IO
// In the checked build every access to a chip page must come from an instruction marked for the I/O test
// (or from outside translated code); io_read/io_write stop the machine otherwise.
extern int g_tx_in_routine;  // non-zero while a translated instruction runs
extern int g_tx_io_ok;       // non-zero while the running instruction carries the I/O test
extern uint32_t g_tx_at;     // address of the running instruction
#endif

// Composes the status register: T<<15 | S<<13 | imask<<8 | X<<4 | N<<3 | Z<<2 | V<<1 | C.
inline uint16_t GET_SR() {
  return uint16_t(M.T << 15 | M.S << 13 | (M.imask & 7) << 8 | M.X << 4 | M.N << 3 | M.Z << 2 | M.V << 1 |
                  M.C);
}

// Big-endian words and longs of host memory, one access each.
inline uint32_t load_be16(const uint8_t* p) {
  uint16_t v;
  memcpy(&v, p, 2);
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap16(v);
  return v;
}
inline uint32_t load_be32(const uint8_t* p) {
  uint32_t v;
  memcpy(&v, p, 4);
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap32(v);
  return v;
}
inline void store_be16(uint8_t* p, uint32_t v) {
  uint16_t w = uint16_t(v);
  if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap16(w);
  memcpy(p, &w, 2);
}
inline void store_be32(uint8_t* p, uint32_t v) {
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap32(v);
  memcpy(p, &v, 4);
}

inline uint32_t RB(uint32_t a) {
  a &= ADDR_MASK;
  if (__builtin_expect(g_iopage[a >> 16], 0)) return io_read(a, 1) & 0xFF;
  return g_ram[a];
}

// A word at $FFFFFF takes its second byte from the first spare byte.
inline uint32_t RW(uint32_t a) {
  a &= ADDR_MASK;
  if (__builtin_expect(g_iopage[a >> 16], 0)) return io_read(a, 2) & 0xFFFF;
  return load_be16(g_ram + a);
}

// A long is two word accesses, high word first, each with its own page test: on an I/O page that is two
// calls of io_read/io_write, and a long whose low word lies on the next page ($xxFFFE, $xxFFFF) tests that
// page for it (a long at $FFFFFE takes its low word from $000000). Everywhere else both words are plain
// memory and the long is one access.
uint32_t read_long_split(uint32_t a);
void write_long_split(uint32_t a, uint32_t v);
inline bool long_is_plain(uint32_t a) { return !g_iopage[a >> 16] && (a & 0xFFFF) <= 0xFFFD; }

inline uint32_t RL(uint32_t a) {
  a &= ADDR_MASK;
  if (__builtin_expect(!long_is_plain(a), 0)) return read_long_split(a);
  return load_be32(g_ram + a);
}

inline void WB(uint32_t a, uint32_t v) {
  a &= ADDR_MASK;
  if (__builtin_expect(g_iopage[a >> 16], 0)) return io_write(a, v & 0xFF, 1);
  g_ram[a] = uint8_t(v);
}

inline void WW(uint32_t a, uint32_t v) {
  a &= ADDR_MASK;
  if (__builtin_expect(g_iopage[a >> 16], 0)) return io_write(a, v & 0xFFFF, 2);
  store_be16(g_ram + a, v);
}

inline void WL(uint32_t a, uint32_t v) {
  a &= ADDR_MASK;
  if (__builtin_expect(!long_is_plain(a), 0)) return write_long_split(a, v);
  store_be32(g_ram + a, v);
}

// A7 itself is never masked; only the addresses taken from it are.
inline void PUSH32(uint32_t v) {
  M.A[7] -= 4;
  WL(M.A[7], v);
}

inline uint32_t POP32() {
  uint32_t v = RL(M.A[7]);
  M.A[7] += 4;
  return v;
}

// Size helpers: sizes are 1, 2 or 4; any other size counts as 4.
constexpr uint32_t size_mask(int size) { return size == 1 ? 0xFFu : size == 2 ? 0xFFFFu : 0xFFFFFFFFu; }
constexpr uint32_t size_msb(int size) { return size == 1 ? 0x80u : size == 2 ? 0x8000u : 0x80000000u; }
constexpr int size_bits(int size) { return size == 1 ? 8 : size == 2 ? 16 : 32; }

// Condition-code functions with the 68000's rules. Operands are masked to the size first; msb is bit 7,
// 15 or 31 of the masked value. Inline, so that a constant size folds away in translated code.
inline uint8_t msb_of(uint32_t v, int size) { return (v & size_msb(size)) != 0; }

// N, Z, V, C from dst - src; X unchanged.
inline void CMP(uint32_t src, uint32_t dst, int size) {
  uint32_t m = size_mask(size);
  src &= m;
  dst &= m;
  uint32_t r = (dst - src) & m;
  M.N = msb_of(r, size);
  M.Z = r == 0;
  M.V = msb_of((src ^ dst) & (dst ^ r), size);
  M.C = dst < src;
}

inline uint32_t ADD(uint32_t src, uint32_t dst, int size) {
  uint32_t m = size_mask(size);
  src &= m;
  dst &= m;
  uint64_t s = uint64_t(src) + dst;
  uint32_t r = uint32_t(s) & m;
  M.X = M.C = (s >> size_bits(size)) & 1;
  M.V = msb_of((src ^ r) & (dst ^ r), size);
  M.N = msb_of(r, size);
  M.Z = r == 0;
  return r;
}

inline uint32_t SUB(uint32_t src, uint32_t dst, int size) {
  uint32_t m = size_mask(size);
  src &= m;
  dst &= m;
  uint32_t r = (dst - src) & m;
  M.X = M.C = dst < src;
  M.V = msb_of((src ^ dst) & (dst ^ r), size);
  M.N = msb_of(r, size);
  M.Z = r == 0;
  return r;
}

// ASL: bits leave at the top, zeros enter at the bottom; V is set when the sign bit changes at any step,
// that is when the count + 1 top bits of the value (all of them and the zeros behind, for a count of the
// size or more) are not all equal. X = C = the last bit shifted out (0 once the count exceeds the size).
// Count 0 clears C and V and leaves X. The count is 0-63.
inline uint32_t ASL(uint32_t value, int count, int size) {
  const uint32_t m = size_mask(size);
  const int n = size_bits(size);
  const uint32_t v = value & m;
  uint32_t r;
  if (count <= 0) {
    r = v;
    M.C = M.V = 0;
  } else if (count < n) {
    r = (v << count) & m;
    M.X = M.C = (v >> (n - count)) & 1;
    const uint32_t top = v >> (n - 1 - count);  // the bits that pass through the sign
    M.V = top != 0 && top != (m >> (n - 1 - count));
  } else {
    r = 0;
    M.X = M.C = count == n ? v & 1 : 0;
    M.V = v != 0;
  }
  M.N = msb_of(r, size);
  M.Z = r == 0;
  return r;
}

// LSR: zeros enter at the top; X = C = the last bit shifted out (0 once the count exceeds the size), V = 0.
// Count 0 clears C and leaves X. The count is 0-63.
inline uint32_t LSR(uint32_t value, int count, int size) {
  const uint32_t v = value & size_mask(size);
  const int n = size_bits(size);
  M.V = 0;
  uint32_t r;
  if (count <= 0) {
    r = v;
    M.C = 0;
  } else {
    r = count >= n ? 0 : v >> count;
    M.X = M.C = count > n ? 0 : (v >> (count - 1)) & 1;
  }
  M.N = msb_of(r, size);
  M.Z = r == 0;
  return r;
}

// Status register, exceptions and interrupt entry.
void SET_SR(uint16_t sr);
void RTE();
void take_exception(int vector, int level);  // level -1 keeps the interrupt mask
void rt_exception(int n);
void rt_bad_pc();
// The interrupt level that INTENA and INTREQ ask for (0 when none), by the dispatcher's rule.
int pending_level(uint16_t intena, uint16_t intreq);
