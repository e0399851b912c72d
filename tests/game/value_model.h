// The numeric operators as a plain model of the rules: 16-bit words, wrap-around, signed comparisons
// giving $FFFF or 0, division rounded toward zero with the remainder taking the dividend's sign, and the
// one quotient that does not fit (-32768 / -1) leaving the dividend in D6.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "tests/fixture/script_asm.h"

namespace vt {

enum Op { AND, OR, XOR, XNOR, EQ, NE, LE, GE, LT, GT, PLUS, MINUS, MOD, DIV, MUL };
inline const char* const kOpNames[] = {"AND", "OR", "XOR",  "XNOR",  "EQ",  "NE",  "LE", "GE",
                                       "LT",  "GT", "PLUS", "MINUS", "MOD", "DIV", "MUL"};

inline fx::E op_item(Op op, fx::E r) {
  switch (op) {
    case AND: return fx::and_(r);
    case OR: return fx::or_(r);
    case XOR: return fx::xor_(r);
    case XNOR: return fx::xnor(r);
    case EQ: return fx::eq(r);
    case NE: return fx::ne(r);
    case LE: return fx::le(r);
    case GE: return fx::ge(r);
    case LT: return fx::lt(r);
    case GT: return fx::gt(r);
    case PLUS: return fx::plus(r);
    case MINUS: return fx::minus(r);
    case MOD: return fx::mod(r);
    case DIV: return fx::div(r);
    case MUL: return fx::mul(r);
  }
  return r;
}

struct Model {
  uint16_t d7, d6;     // low words
  bool full7 = false;  // compare all of D7
  uint32_t d7_32 = 0;
  bool full6 = false;  // compare all of D6
  uint32_t d6_32 = 0;
};

inline Model model(Op op, int16_t l, int16_t r) {
  auto truth = [](bool b) { return uint16_t(b ? 0xFFFF : 0); };
  Model m{0, uint16_t(l)};
  switch (op) {
    case AND: m.d7 = uint16_t(l & r); break;
    case OR: m.d7 = uint16_t(l | r); break;
    case XOR: m.d7 = uint16_t(l ^ r); break;
    case XNOR: m.d7 = uint16_t(~(l ^ r)); break;
    case EQ: m.d7 = truth(l == r); break;
    case NE: m.d7 = truth(l != r); break;
    case LE: m.d7 = truth(l <= r); break;
    case GE: m.d7 = truth(l >= r); break;
    case LT: m.d7 = truth(l < r); break;
    case GT: m.d7 = truth(l > r); break;
    case PLUS: m.d7 = uint16_t(l + r); break;
    case MINUS: m.d7 = m.d6 = uint16_t(l - r); break;
    case MUL:
      m.full7 = true;
      m.d7_32 = uint32_t(int32_t(l) * int32_t(r));
      m.d7 = uint16_t(m.d7_32);
      break;
    case MOD:
    case DIV: {
      int32_t q, rem;
      if (l == -32768 && r == -1) {  // the one quotient that does not fit: D6 keeps the dividend
        m.full6 = true;
        m.d6_32 = 0xFFFF8000u;
        q = -32768;
        rem = -1;  // what MOD reads: the high word of $FFFF8000
      } else {
        q = l / r;  // rounded toward zero, the remainder takes the dividend's sign
        rem = l % r;
        m.full6 = true;
        m.d6_32 = uint32_t(uint16_t(rem)) << 16 | uint16_t(q);
      }
      m.d6 = uint16_t(q);
      if (op == DIV) {
        m.d7 = uint16_t(q);
      } else {
        m.full7 = true;
        m.d7_32 = m.d6_32 << 16 | m.d6_32 >> 16;
        m.d7 = uint16_t(rem);
      }
      break;
    }
  }
  return m;
}

// Left to right with no precedence: the value after applying each (operator, right value) in turn.
inline int16_t fold(int16_t start, const std::vector<std::pair<Op, int16_t>>& steps) {
  int16_t v = start;
  for (const auto& [op, r] : steps) v = int16_t(model(op, v, r).d7);
  return v;
}

}  // namespace vt
