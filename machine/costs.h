// The cycle costs the machine charges outside the instructions of translated code. They belong to the
// same cost table as the instruction rows (tx.h, which includes this header), so that every cost the
// machine charges is written in one place and no chip or OS file types a number of its own.
#pragma once

namespace tx::cost {
// Entering an interrupt or exception: the status register and PC pushed, the vector fetched.
constexpr int EXCEPTION_ENTRY = 44;
// The CPU's share of a blit: the whole blit is done when BLTSIZE is written and costs the CPU this much.
constexpr int BLIT = 4;
// Any emulated OS call or trap, whole: the call's own work stands for the library code it replaces.
constexpr int OS_CALL = 100;
}  // namespace tx::cost
