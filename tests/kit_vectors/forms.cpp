// Finding an instruction's form among the generated ones.
#include "tests/kit_vectors/forms.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "tools/m68k/emit.h"

// Binary search with strcmp ordering, so tx_forms must stay sorted by key in strcmp order or forms
// are silently not found.
const Form* find_form(const m68k::Instr& i) {
  if (i.unsupported) return nullptr;
  std::string key = m68k::form_key(i);
  const Form* end = tx_forms + tx_form_count;
  const Form* f = std::lower_bound(tx_forms, end, key, [](const Form& a, const std::string& k) {
    return std::strcmp(a.key, k.c_str()) < 0;
  });
  // lower_bound may stop at a larger key, so an exact match is checked as well.
  return f != end && key == f->key ? f : nullptr;
}
