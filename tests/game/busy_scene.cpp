// The busy scene's activities and its runner.
#include "tests/game/busy_scene.h"

#include "game/addresses.h"
#include "machine/cpu.h"

namespace busy {

namespace {

using fx::gvarw;
using fx::imm;
using fx::lvarw;

constexpr int kChildId = 1;
constexpr int kChild = 0x06;  // the child's handle
constexpr int kAcc = 0x08;    // arithmetic
constexpr int kLoop = 0x0A;   // loop counter
constexpr int kView = 0x40;   // the View, 48 bytes
// The master's variables need 0x80 bytes: the View at 0x40 takes 48 bytes and ends at 0x70, and
// the words at 0x00 to 0x0C don't overlap it.
constexpr int kVarBytes = 0x80;

// Adds the statements of `body`, run when the phase of the cycle satisfies `test` (an operator with its
// right operand, such as fx::eq(imm(5))).
void when(fx::Script& s, fx::E test, const std::function<void()>& body) {
  // The condition is the phase word with `test` applied, so fx::eq(imm(5)) runs the body only on
  // phase 5; ifz jumps past the body whenever the result is zero.
  fx::Label skip = s.label();
  s.eval(fx::expr({gvarw(kPhase), test})).ifz(skip);
  body();
  s.bind(skip);
}

void interpreter_pass(fx::Script& s, const Items&) {
  // The subroutine is written inline, so the caller calls it and then jumps over its body; without
  // `over`, control would fall into the body a second time and reach RETURN with nothing to return
  // to.
  fx::Label sub = s.label(), over = s.label();
  s.call(sub).jump(over);
  s.bind(sub).let(8, gvarw(kLoop));
  fx::Label l = s.here();
  // Each round adds (count * 3) xor 0x55 to the accumulator while the loop counter, set to 8, is
  // counted down by DJNZ.
  s.addto(fx::expr({gvarw(kCount), fx::mul(imm(3)), fx::xor_(imm(0x55))}), gvarw(kAcc));
  s.djnz(l, gvarw(kLoop)).return_();
  s.bind(over);
}

Activity drawing(int sprites) {
  auto setup = [sprites](fx::Script& s, Items& it) {
    // Box sizes cycle by index: sprite 0 gets box(1, 8, 6) and sprite 1 gets box(2, 12, 9).
    for (int i = 0; i < sprites; i++)
      it.boxes.push_back(s.bank().box(1 + i % 31, 8 + 4 * (i % 5), 6 + 3 * (i % 4)));
    s.defview(kView, 0, fx::ViewBlock{}).selview(kView).showview(kView);
  };
  auto pass = [](fx::Script& s, const Items& it) {
    for (size_t i = 0; i < it.boxes.size(); i++) {
      int k = int(i);
      // x moves with the phase at a speed that depends on the sprite, wrapping at 300. For sprite
      // 1 at phase 10: 10 * 3 + 7 = 37.
      fx::E x = fx::expr({gvarw(kPhase), fx::mul(imm(2 + k % 3)), fx::plus(imm(7 * k)), fx::mod(imm(300))});
      // y is fixed for each sprite, for example 10 + 17 = 27 for sprite 1.
      int y = 10 + (17 * k) % 180;
      if (k % 2)
        s.drawatm(x, y, 0, it.boxes[i], k % 4);
      else
        s.drawat(x, y, 0, it.boxes[i], k % 4);
    }
    when(s, fx::eq(imm(100)), [&] { s.undrawview(); });
  };
  return {"drawing", "DEFVIEW SELVIEW SHOWVIEW DRAWAT DRAWATM UNDRAWVIEW", setup, pass};
}

void sound_setup(fx::Script& s, Items& it) {
  fx::Sample smp;
  smp.rate = 10;
  // A square wave: samples 0 to 19 are 90, samples 20 to 39 are -90, and so on for 1000 samples.
  for (int i = 0; i < 1000; i++) smp.pcm.push_back(int8_t((i / 20) % 2 ? -90 : 90));
  it.sample = s.bank().sample(smp);
}

void sound_pass(fx::Script& s, const Items& it) {
  when(s, fx::eq(imm(3)), [&] { s.tone(5, 60, 1000, 0, 7); });
  when(s, fx::eq(imm(30)), [&] { s.noisefade(5, 100, 320, 50); });
  when(s, fx::eq(imm(60)), [&] { s.tonefade(5, 60, 1000, 0); });
  when(s, fx::eq(imm(75)), [&] { s.sample(it.sample, 1, 64, 1, 10); });
  // SOUNDOFF at phase 115 silences everything before the cycle starts again at 0.
  when(s, fx::eq(imm(115)), [&] { s.soundoff(); });
}

void instances_pass(fx::Script& s, const Items&) {
  // The child is alive from phase 10 to 70 of each cycle, and its resource stays loaded from 5 to
  // 80; SPAWN stores the new handle in kChild for KILL and SEND.
  when(s, fx::eq(imm(5)), [&] { s.load(kChildId, "CHILD.AO"); });
  when(s, fx::eq(imm(10)), [&] { s.spawn(kChildId, gvarw(kChild)); });
  when(s, fx::eq(imm(70)), [&] { s.kill(gvarw(kChild)); });
  when(s, fx::eq(imm(80)), [&] { s.unload(kChildId); });
}

void messages_pass(fx::Script& s, const Items& it) {
  instances_pass(s, it);
  fx::Label skip = s.label();
  // Both tests jump to the same label, so messages are sent only for 20 <= phase < 60, inside the
  // window when the child is alive.
  s.eval(fx::expr({gvarw(kPhase), fx::ge(imm(20))})).ifz(skip);
  s.eval(fx::expr({gvarw(kPhase), fx::lt(imm(60))})).ifz(skip);
  s.send(gvarw(kChild), {gvarw(kCount)});
  s.bind(skip);
}

void none(fx::Script&, Items&) {}

}  // namespace

fx::Script child_script() {
  fx::Script c(kChildId);
  c.var_bytes(0x20).queue_bytes(32);
  fx::Label msgs = c.label();
  c.msgrelease();
  fx::Label loop = c.here();
  // The main loop counts its passes in local 0x00 and yields each time; it never falls through
  // into the handler below.
  c.addto(1, lvarw(0x00)).yield().jump(loop);
  c.bind(msgs);
  // The message handler stores the next message in local 0x02 and counts the messages it handled
  // in local 0x04.
  c.let(fx::msgnext(), lvarw(0x02)).addto(1, lvarw(0x04)).return_();
  c.messages(msgs);
  return c;
}

std::vector<Activity> activities(int sprites) {
  std::vector<Activity> a;
  a.push_back({"interpreter", "CALL RETURN DJNZ LET ADDTO and the operators", none, interpreter_pass});
  a.push_back(drawing(sprites));
  a.push_back({"sound effects", "TONE NOISEFADE TONEFADE SAMPLE SOUNDOFF", sound_setup, sound_pass});
  a.push_back({"instances", "LOAD SPAWN KILL UNLOAD", none, instances_pass});
  a.push_back(
      {"messages", "SEND, MSGRELEASE and MSGNEXT (with LOAD SPAWN KILL UNLOAD)", none, messages_pass});
  a.push_back({"text", "LOCATE PRINTS PRINTN", none,
               [](fx::Script& s, const Items&) { s.locate(2, 2).prints("SOAK ").printn(gvarw(kCount)); }});
  a.push_back({"pen drawing", "INK MOVETO LINE BOX BAR", none, [](fx::Script& s, const Items&) {
                 when(s, fx::eq(imm(40)),
                      [&] { s.ink(3).moveto(10, 150).line(120, 190).box(200, 180).ink(4).bar(250, 195); });
               }});
  a.push_back(
      {"palette", "SETCOLOR", none, [](fx::Script& s, const Items&) {
         when(s, fx::eq(imm(50)), [&] { s.setcolor(2, fx::expr({gvarw(kCount), fx::and_(imm(0xFFF))})); });
       }});
  a.push_back({"music", "MUSIC MUSICFADE",
               [](fx::Script& s, Items& it) {
                 it.song = s.bank().song(fx::Song{0, {}}.delay(20).delay(20).end());
               },
               [](fx::Script& s, const Items& it) {
                 when(s, fx::eq(imm(1)), [&] { s.music(it.song, 100, 16, 10, 0, 10); });
                 when(s, fx::eq(imm(90)), [&] { s.musicfade(10); });
               }});
  return a;
}

Activity activity(const std::string& name, int sprites) {
  // The whole list is rebuilt on each lookup so that `sprites` takes effect; an unknown name
  // throws.
  for (Activity& a : activities(sprites))
    if (a.name == name) return a;
  throw fx::AsmError("no activity " + name);
}

fx::Script scene(const std::vector<const Activity*>& chosen) {
  fx::Script s(0);
  s.var_bytes(kVarBytes);
  Items items;
  // Setups are emitted before the loop label, so bank items and views are made once and not on
  // every pass.
  for (const Activity* a : chosen) a->setup(s, items);
  fx::Label loop = s.here();
  s.let(0, gvarw(kDone)).addto(1, gvarw(kCount)).addto(1, gvarw(kPhase));
  fx::Label same_cycle = s.label();
  // The phase is incremented before this test, so it runs 1, 2, …, 119, then 0. On reaching kCycle
  // it wraps to 0, and that pass counts as a new cycle.
  s.eval(fx::expr({gvarw(kPhase), fx::eq(imm(kCycle))})).ifz(same_cycle);
  s.let(0, gvarw(kPhase)).addto(1, gvarw(kCycles));
  s.bind(same_cycle);
  for (const Activity* a : chosen) a->pass(s, items);
  s.let(1, gvarw(kDone)).yield().jump(loop);
  return s;
}

Run::Run(const std::vector<const Activity*>& chosen) {
  dir.main(scene(chosen));
  dir.resource("CHILD.CO", child_script());
  char msg[600];
  if (noxa_boot(dir.data().c_str(), dir.save().c_str(), msg, sizeof msg) != 0)
    throw fx::AsmError(std::string("boot failed: ") + msg);
}

bool Run::frame(size_t* loud) {
  static StereoFrame audio[4096];
  int r = noxa_run_frame();
  // Drains the frame's sound in chunks of up to 4096; a short chunk means the queue is empty. The
  // static buffer is shared by every Run.
  for (int n; (n = noxa_audio(audio, 4096)) > 0;) {
    if (loud)
      for (int i = 0; i < n; i++) *loud += audio[i] != 0;
    if (n < 4096) break;
  }
  return r != 0;
}

int Run::global_w(int off) const {
  auto rd = [](uint32_t a) { return uint32_t(g_ram[a & ADDR_MASK]); };
  uint32_t p = addr::g_master_instance;
  // The master's instance pointer is stored big-endian at g_master_instance and masked to a RAM
  // address.
  uint32_t base = (rd(p) << 24 | rd(p + 1) << 16 | rd(p + 2) << 8 | rd(p + 3)) & ADDR_MASK;
  uint32_t a = base + uint32_t(off);
  // The word is read big-endian and sign-extended, so the bytes FF FE give -2.
  return int16_t(rd(a) << 8 | rd(a + 1));
}

Outcome try_alone(const Activity& a, int frames, std::string* message) {
  Run r({&a});
  for (int f = 0; f < frames; f++) {
    if (r.frame()) continue;
    std::string err = noxa_error();
    // Only the first line is kept, which drops the register dump that follows it.
    if (message) *message = err.substr(0, err.find('\n'));
    return err.find("not recompiled code") != std::string::npos ? Outcome::Waits : Outcome::Fails;
  }
  return Outcome::Runs;
}

}  // namespace busy
