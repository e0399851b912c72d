// The converters run on every registered resource: chunky images to planes and the fourth plane to the
// transparency mask, delta-packed sampled sounds unpacked in place; both within their 32,000-byte
// scratch. Also the loader's rewrite of a file name, seen through a load of an id already registered.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/fixture/unpack_ref.h"
#include "tests/game/platform_bench.h"

namespace {

using fx::Bytes;
using pt::kHeap;
using pt::Res;

constexpr uint8_t kChunkyFile = 0x01;

// Puts the resource at kHeap, runs the converter on it with the file flags given and answers the
// resource's bytes afterwards.
Bytes convert(pt::Bench& b, const Res& r, uint8_t file_flags, uint32_t converter) {
  Bytes bytes = r.bytes();
  b.m.write(kHeap, bytes);
  b.m.wb(addr::g_file_flags, file_flags);
  fx::Regs regs;
  regs.a[1] = kHeap;
  b.call(converter, regs);
  return b.m.read(kHeap, bytes.size());
}

Res with_bank(const fx::Bank& bank, bool chunky) {
  Res r;
  r.body = Bytes(6, 0x4E);  // some bytecode before the bank
  r.bank = bank.build(chunky);
  return r;
}

fx::Image image(int w, int h, uint8_t kind, uint8_t flags, uint32_t seed) {
  fx::Image img;
  img.kind = kind;
  img.flags = flags;
  img.width = w;
  img.height = h;
  std::mt19937 rng(seed);
  for (int k = 0; k < w * h; k++) img.pixels.push_back(uint8_t(rng() & 15));
  return img;
}

// The planes a converted image holds: planes 0 to 2, then the mask its flags ask for, or plane 3.
Bytes converted_planes(const fx::Image& img) {
  Bytes p = fx::planar(img, 4);
  const size_t n = p.size() / 4;
  for (size_t i = 0; i < n; i++) {
    if (img.flags & 0x10)
      p[3 * n + i] = p[i] | p[n + i];
    else if (img.flags & 0x20)
      p[3 * n + i] = p[i] | p[n + i] | p[2 * n + i];
  }
  return p;
}

size_t frame_at(const Res& r, const fx::Bank& bank, int frame, bool chunky) {
  return r.bank_offset() + bank.frame_offset(frame, chunky);
}

TEST(ImageConversion, TurnsChunkyPixelsIntoPlanesAndMasks) {
  // Pixels 0 to 15 in one 16 x 1 row: $0123 $4567 $89AB $CDEF.
  struct Case {
    uint8_t kind, flags;
    uint16_t fourth;
  };
  const Case cases[] = {{0, 0x00, 0x00FF}, {0, 0x10, 0x7777}, {0, 0x20, 0x7F7F},
                        {0, 0x30, 0x7777}, {2, 0x00, 0x00FF}, {2, 0x20, 0x7F7F}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " flags " << int(c.flags));
    fx::Image img;
    img.kind = c.kind;
    img.flags = c.flags;
    for (int k = 0; k < 16; k++) img.pixels.push_back(uint8_t(k));
    fx::Bank bank;
    bank.image(img);
    Res r = with_bank(bank, true);
    pt::Bench b;
    const size_t f = frame_at(r, bank, 0, true) + 6;
    ASSERT_EQ(fx::get16(r.bytes(), f), 0x0123u);
    Bytes out = convert(b, r, kChunkyFile, addr::R_040d76);
    EXPECT_EQ(fx::get16(out, f), 0x5555u);
    EXPECT_EQ(fx::get16(out, f + 2), 0x3333u);
    EXPECT_EQ(fx::get16(out, f + 4), 0x0F0Fu);
    EXPECT_EQ(fx::get16(out, f + 6), c.fourth);
  }
}

TEST(ImageConversion, ConvertsEveryImageOfAChunkyFileToItsPlanes) {
  fx::Bank bank;
  std::vector<fx::Image> images = {image(48, 5, 0, 0x00, 1), image(16, 3, 2, 0x10, 2),
                                   image(32, 7, 0, 0x20, 3), image(64, 2, 2, 0x30, 4)};
  for (const auto& img : images) bank.image(img);
  bank.box(3, 10, 10);
  Res r = with_bank(bank, true);
  pt::Bench b;
  Bytes out = convert(b, r, kChunkyFile, addr::R_040d76);
  const Bytes in = r.bytes();
  for (size_t k = 0; k < images.size(); k++) {
    SCOPED_TRACE(k);
    const size_t f = frame_at(r, bank, int(k), true);
    Bytes planes = converted_planes(images[k]);
    EXPECT_EQ(Bytes(out.begin() + long(f + 6), out.begin() + long(f + 6 + planes.size())), planes);
    EXPECT_EQ(Bytes(out.begin() + long(f), out.begin() + long(f + 6)),
              Bytes(in.begin() + long(f), in.begin() + long(f + 6)));  // header unchanged
  }
}

TEST(ImageConversion, APlanarFileOnlyGetsTheMasksItsFlagsAskFor) {
  fx::Bank bank;
  std::vector<fx::Image> images = {image(32, 4, 0, 0x00, 5), image(32, 4, 0, 0x10, 6),
                                   image(16, 6, 2, 0x20, 7), image(48, 3, 0, 0x30, 8)};
  for (const auto& img : images) bank.image(img);
  Res r = with_bank(bank, false);
  pt::Bench b;
  Bytes out = convert(b, r, 0, addr::R_040d76);
  for (size_t k = 0; k < images.size(); k++) {
    SCOPED_TRACE(k);
    const size_t f = frame_at(r, bank, int(k), false) + 6;
    Bytes planes = converted_planes(images[k]);  // no flag: plane 3 as it was
    EXPECT_EQ(Bytes(out.begin() + long(f), out.begin() + long(f + planes.size())), planes);
  }
}

TEST(ImageConversion, LeavesEveryOtherKindAsItIs) {
  fx::Bank bank;
  bank.box(5, 20, 8);
  bank.box(31, 1, 1, fx::FRAME_BOX2);
  bank.alias(-1, 3, 4, true);
  bank.palette({0x0FFF, 0x0123, 0x0F00});
  bank.composite({{0, false, 1, 2, 3}, {1, true, -4, 5, 6}});
  fx::Image five = image(16, 2, fx::FRAME_MASKED5, 0x30, 9);
  five.pixels[0] = 31;
  bank.image(five);
  five.kind = fx::FRAME_OPAQUE5;
  bank.image(five);
  bank.raw_frame({0x05, 0x30, 0x00, 0x0F, 0x00, 0x00, 0x12, 0x34});  // another kind below $80
  for (bool chunky : {false, true}) {
    SCOPED_TRACE(chunky);
    Res r = with_bank(bank, chunky);
    pt::Bench b;
    EXPECT_EQ(convert(b, r, chunky ? kChunkyFile : 0, addr::R_040d76), r.bytes());
    EXPECT_EQ(b.m.rb(addr::g_force_reproject), 1u);
  }
}

TEST(ImageConversion, SetsTheReprojectionForABankWithoutFramesAndKeepsEveryRegister) {
  pt::Bench b;
  Res r;
  b.m.write(kHeap, r.bytes());
  b.m.wb(addr::g_file_flags, kChunkyFile);
  fx::Regs regs = pt::marked_regs();
  regs.a[1] = kHeap;
  b.call(addr::R_040d76, regs);
  EXPECT_EQ(b.m.rb(addr::g_force_reproject), 1u);
  for (int i = 0; i < 8; i++) EXPECT_EQ(M.D[i], regs.d[i]) << "D" << i;
  for (int i = 0; i < 7; i++) EXPECT_EQ(M.A[i], regs.a[i]) << "A" << i;
}

// A plane of 8,000 bytes (320 x 200) is the most the scratch holds: larger frames stay as they are,
// and nothing past the scratch's 32,000 bytes is written.
TEST(ImageConversion, NeverWritesPastItsScratch) {
  struct Case {
    int w, h;
    bool converted;
  };
  const Case cases[] = {{320, 200, true}, {336, 200, false}, {16, 4000, true}, {16, 4001, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    fx::Bank bank;
    fx::Image img = image(c.w, c.h, 0, 0x20, uint32_t(c.w + c.h));
    bank.image(img);
    Res r = with_bank(bank, true);
    pt::Bench b;
    for (uint32_t a = pt::kScratch + pt::kScratchBytes; a < pt::kScratch + pt::kScratchBytes + 64; a++)
      b.m.wb(a, 0xE1);
    Bytes out = convert(b, r, kChunkyFile, addr::R_040d76);
    const size_t f = frame_at(r, bank, 0, true) + 6;
    Bytes want = c.converted ? converted_planes(img) : fx::chunky(img);
    EXPECT_TRUE(std::equal(want.begin(), want.end(), out.begin() + long(f)));
    for (uint32_t a = pt::kScratch + pt::kScratchBytes; a < pt::kScratch + pt::kScratchBytes + 64; a++)
      ASSERT_EQ(b.m.rb(a), 0xE1u) << std::hex << a;
  }
}

// A sampled sound's block: header (type, rate, length L, packed flag), then the data bytes.
Bytes sound(uint8_t type, uint32_t length, uint8_t packed, const Bytes& data) {
  Bytes s = {type, 10};
  fx::put32(s, length);
  s.push_back(packed);
  s.resize(16, 0);
  fx::put(s, data);
  return s;
}

// A resource whose bank holds the given sounds as raw blocks, and where each sound lies in it.
struct Sounds {
  fx::Bank bank;
  Res r;
  explicit Sounds(const std::vector<Bytes>& sounds) {
    for (const Bytes& s : sounds) bank.raw_sound(s);
    r = with_bank(bank, true);
  }
  size_t at(int i) const { return r.bank_offset() + bank.sound_offset(i, true); }
};

TEST(SoundConversion, UnpacksTheDeltaCodesInPlace) {
  struct Case {
    const char* what;
    Bytes block;  // the sound as stored
    Bytes want;   // the samples from +16 afterwards
    uint32_t length;
  };
  const Case cases[] = {
      // Four packed bytes: $00, then $07 (-34, -1), $F8 (+34, +1), $00 (-34, -34: cleared); +23 stays.
      {"L = 24",
       sound(1, 24, 1, {0x00, 0x07, 0xF8, 0x00, 0x11, 0x22, 0x33, 0x99}),
       {0x00, 0xDE, 0xDD, 0xFF, 0x00, 0x00, 0x00, 0x99},
       22},
      // Three packed bytes (odd): the third is not copied to the scratch, its samples are cleared.
      {"L = 22",
       sound(2, 22, 1, {0x10, 0x8F, 0x07, 0x44, 0x55, 0x66}),
       {0x10, 0x11, 0x33, 0x00, 0x00, 0x66},
       20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sounds s({c.block});
    pt::Bench b;
    for (uint32_t k = 0; k < 16; k++) b.m.wb(pt::kScratch + k, 0xA5);  // stale scratch
    Bytes out = convert(b, s.r, kChunkyFile, addr::R_040c9e);
    const size_t at = s.at(0);
    EXPECT_EQ(Bytes(out.begin() + long(at + 16), out.begin() + long(at + 16 + c.want.size())), c.want);
    EXPECT_EQ(fx::get32(out, at + 2), c.length);
    EXPECT_EQ(out[at + 6], 1u);  // still marked packed
  }
}

TEST(SoundConversion, MatchesTheReferenceOnPackedSamples) {
  fx::Bank bank;
  std::mt19937 rng(11);
  for (int n : {4, 5, 40, 301}) {
    fx::Sample smp;
    smp.type = uint8_t(1 + (n & 1));
    smp.packed = true;
    for (int k = 0; k < n; k++) smp.pcm.push_back(int8_t(rng()));
    bank.sample(smp);
  }
  Res r = with_bank(bank, true);
  pt::Bench b;
  Bytes out = convert(b, r, kChunkyFile, addr::R_040c9e);
  Bytes want = r.bytes();
  for (int i = 0; i < 4; i++) {
    const size_t at = r.bank_offset() + bank.sound_offset(i, true);
    Bytes block(want.begin() + long(at), want.begin() + long(at + fx::get32(want, at + 2)));
    // An odd packed length leaves its last byte out of the scratch, but its two samples are cleared, so
    // whatever the scratch held does not matter.
    ASSERT_TRUE(fx::delta_unpack(block));
    std::copy(block.begin(), block.end(), want.begin() + long(at));
  }
  EXPECT_EQ(out, want);
}

TEST(SoundConversion, LeavesEverythingElseAsItIs) {
  struct Case {
    const char* what;
    Bytes block;
    uint8_t file_flags;
  };
  const Bytes data = {0x10, 0x8F, 0x07, 0x44, 0x55, 0x66, 0x77, 0x88};
  const Case cases[] = {
      {"not marked packed", sound(1, 24, 0, data), kChunkyFile},
      {"a song marked packed", sound(3, 24, 1, data), kChunkyFile},
      {"type 0 marked packed", sound(0, 24, 1, data), kChunkyFile},
      {"a file without packed sounds", sound(1, 24, 1, data), 0},
      {"one packed byte (L = 19)", sound(1, 19, 1, data), kChunkyFile},
      {"one packed byte (L = 18)", sound(2, 18, 1, data), kChunkyFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sounds s({c.block});
    pt::Bench b;
    EXPECT_EQ(convert(b, s.r, c.file_flags, addr::R_040c9e), s.r.bytes());
  }
}

// The packed part of a sound is copied to the scratch: a sound whose packed part is larger than the
// scratch's 32,000 bytes is cut to the samples of its first 32,000 packed bytes.
TEST(SoundConversion, CutsASoundLargerThanItsScratch) {
  const uint32_t n = 40000, kept = pt::kScratchBytes;
  std::mt19937 rng(12);
  Bytes data(2 * n);
  for (uint32_t k = 0; k < n; k++) data[k] = uint8_t(rng());
  for (uint32_t k = n; k < 2 * n; k++) data[k] = uint8_t(k);
  Bytes block = sound(1, 16 + 2 * n, 1, data);
  Sounds s({block});
  pt::Bench b;
  for (uint32_t a = pt::kScratch + kept; a < pt::kScratch + kept + 64; a++) b.m.wb(a, 0xE1);
  Bytes out = convert(b, s.r, kChunkyFile, addr::R_040c9e);
  // The model: the same sound with the length that 32,000 packed bytes stand for.
  Bytes model = block;
  fx::set32(model, 2, 16 + 2 * kept);
  ASSERT_TRUE(fx::delta_unpack(model));
  const size_t at = s.at(0);
  EXPECT_TRUE(std::equal(model.begin(), model.begin() + 16 + 2 * kept, out.begin() + long(at)));
  EXPECT_EQ(fx::get32(out, at + 2), 16 + 2 * kept - 2);
  for (uint32_t a = pt::kScratch + kept; a < pt::kScratch + kept + 64; a++)
    ASSERT_EQ(b.m.rb(a), 0xE1u) << std::hex << a;
}

TEST(SoundConversion, KeepsEveryRegister) {
  Sounds s({sound(1, 24, 1, {0x00, 0x07, 0xF8, 0x00, 0, 0, 0, 0})});
  pt::Bench b;
  b.m.write(kHeap, s.r.bytes());
  b.m.wb(addr::g_file_flags, kChunkyFile);
  fx::Regs regs = pt::marked_regs();
  regs.a[1] = kHeap;
  b.call(addr::R_040c9e, regs);
  EXPECT_EQ(b.m.rl(kHeap + uint32_t(s.at(0)) + 2), 22u);  // converted
  for (int i = 0; i < 8; i++) EXPECT_EQ(M.D[i], regs.d[i]) << "D" << i;
  for (int i = 0; i < 7; i++) EXPECT_EQ(M.A[i], regs.a[i]) << "A" << i;
}

// A load of an id that is registered already opens nothing, yet leaves the rewritten name in the
// current string buffer: the character after the last '.' becomes 'C' once start-up has run, else 'A'.
TEST(NameRewrite, ReplacesTheCharacterAfterTheLastDot) {
  struct Case {
    const char* name;
    uint8_t platform_flag;
    const char* opened;
  };
  const Case cases[] = {
      {"MAIN.AO", 1, "MAIN.CO"}, {"X.Y.AO", 1, "X.Y.CO"},
      {"NODOT", 1, "NODOT"},     {"LEVEL.1", 1, "LEVEL.C"},
      {".AO", 1, ".CO"},         {"", 1, ""},
      {"MAIN.CO", 0, "MAIN.AO"}, {"A.B", 0, "A.A"},
      {"END.", 1, "END."},  // nothing after the last '.': the name as it is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pt::Bench b;
    const uint32_t reg = kHeap, res = kHeap + 0x100, name = kHeap + 0x200;
    b.m.ww(res, 7);
    b.m.wl(reg, res);
    b.m.wl(addr::g_resource_registry, reg);
    b.m.wl(addr::g_resource_registry_end, reg + 4);
    b.m.ww(addr::g_resource_count, 1);
    b.m.wb(addr::g_platform_flag, c.platform_flag);
    for (uint32_t k = 0; k < 16; k++) b.m.wb(pt::kStringBuffer + k, 0xEE);
    Bytes text;
    fx::put_str0(text, c.name);
    b.m.write(name, text);
    fx::Regs regs = pt::marked_regs();
    regs.a[0] = name;
    regs.d[2] = 7;
    b.call(addr::R_046e64, regs);  // no file is opened: the call returns
    EXPECT_EQ(b.m.cstr(pt::kStringBuffer), c.opened);
    EXPECT_EQ(b.m.cstr(name), c.name);  // the caller's name is not changed
    EXPECT_EQ(M.A[1], res);
    EXPECT_EQ(M.A[0], pt::kStringBuffer);
    for (int i = 2; i < 8; i++) EXPECT_EQ(M.D[i], regs.d[i]) << "D" << i;
    for (int i = 2; i < 7; i++) EXPECT_EQ(M.A[i], regs.a[i]) << "A" << i;
  }
}

}  // namespace
