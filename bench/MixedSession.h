#pragma once
// The bytes and the session the history benchmark replays: a large document
// of patterned bytes, and a plausible session of edits, undos and redos on
// it, each event made against the bytes as they are.

#include "StepReplayer.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <vector>

inline unsigned char PatternByte(int64_t i) { return static_cast<unsigned char>((uint64_t(i) * 2654435761u) >> 11); }

// A buffer of exactly size bytes, as a file of that size loads.
inline void LoadPattern(ByteArray& buffer, int64_t size) {
  buffer.Release();
  GrowBuffer(buffer, size);
  buffer.Length = int32_t(size);
  for (int64_t i = 0; i < size; ++i)
    buffer.Data[i] = PatternByte(i);
}

// Events of a plausible session on a large file, each made against the
// bytes as they are by replaying it at once: visits of about 500 events
// until there are enough, nine in ten to places spread over the whole file
// (in random order, so the places are far apart), one in ten to its end. At
// a place: runs of 2 to 64 digits typed over bytes (65 % of the runs), of 1
// to 32 Delete or Backspace (17 %), of 1 to 10 undos (12 %) and redos (6 %).
// At the end: runs of 1 to 32 bytes typed (two digits each: an append and a
// low nibble, 70 %), of Backspace (15 %) and of undos (15 %). The counts by
// kind are printed.
class MixedSession {
public:
  MixedSession(int64_t size, size_t steps) : Steps(steps) {
    LoadPattern(Buffer, size);
    Replayer.emplace(Buffer, History);
  }
  const size_t Steps;
  ByteArray Buffer;
  EditHistory History;
  std::optional<StepReplayer> Replayer;
  std::vector<HistoryEvent> Events;
  std::mt19937 Rng{2026};

  int Pick(int n) { return int(Rng() % unsigned(n)); }

  void Add(const HistoryEvent& event) {
    if (Events.size() >= Steps)
      return; // the session is long enough; runs still under way end here
    if (Replayer->Replay(event) != ReplayOutcome::Applied)
      std::abort();
    Events.push_back(event);
  }
  void TypeOver(int64_t offset, int digits) {
    for (int64_t cursor = offset * 2; digits-- > 0 && cursor / 2 < Replayer->Length(); ++cursor) {
      const auto off = int32_t(cursor / 2);
      const unsigned char old = Replayer->ByteAt(off);
      const int shift = cursor % 2 ? 0 : 4;
      const auto now = static_cast<unsigned char>(old ^ ((1 + Pick(15)) << shift));
      Add({HistoryAction::Edit, {cursor, cursor + 1, off, StepKind::Overwrite, old, now}});
    }
  }
  void Remove(int64_t offset, int count, bool backspace) {
    for (int64_t off = offset; count-- > 0 && off >= 0 && off < Replayer->Length(); off -= backspace) {
      const int64_t cursor = backspace ? off * 2 + 2 : off * 2;
      Add({HistoryAction::Edit,
           {cursor, backspace ? cursor - 2 : cursor, int32_t(off), StepKind::Delete, Replayer->ByteAt(off), 0}});
    }
  }
  void TypeAtEnd(int bytes) {
    while (bytes-- > 0) {
      const int64_t length = Replayer->Length(), cursor = length * 2;
      const auto high = static_cast<unsigned char>(Pick(16) << 4);
      Add({HistoryAction::Edit, {cursor, cursor + 1, int32_t(length), StepKind::Append, 0, high}});
      Add({HistoryAction::Edit,
           {cursor + 1, cursor + 2, int32_t(length), StepKind::Overwrite, high,
            static_cast<unsigned char>(high | Pick(16))}});
    }
  }
  void Undo(int n) {
    while (n-- > 0 && History.CanUndo())
      Add({HistoryAction::Undo, History.StepToUndo()});
  }
  void Redo(int n) {
    while (n-- > 0 && History.CanRedo())
      Add({HistoryAction::Redo, History.StepToRedo()});
  }

  void PrintMix() const {
    int64_t actions[4] = {}, kinds[4] = {};
    for (const HistoryEvent& event : Events) {
      ++actions[int(event.Action)];
      ++kinds[int(event.Step.Kind)];
    }
    std::printf("mixed session: %lld edits, %lld undos, %lld redos; steps: %lld overwrites, %lld appends, %lld "
                "deletes; %lld bytes at the end\n",
                (long long)actions[1], (long long)actions[2], (long long)actions[3], (long long)kinds[1],
                (long long)kinds[2], (long long)kinds[3], (long long)Replayer->Length());
  }

  void Make() {
    for (int visit = 0; Events.size() < Steps; ++visit) {
      const bool atEnd = visit % 10 == 9;
      const int64_t place = int64_t(Rng() % uint64_t(Replayer->Length() - 4096));
      for (const size_t until = Events.size() + 500; Events.size() < until && Events.size() < Steps;) {
        const int kind = Pick(100);
        const int64_t near = place + Pick(2048);
        if (atEnd)
          kind < 70   ? TypeAtEnd(1 + Pick(32))
          : kind < 85 ? Remove(Replayer->Length() - 1, 1 + Pick(8), true)
                      : Undo(1 + Pick(10));
        else if (kind < 65)
          TypeOver(near, 2 + Pick(63));
        else if (kind < 82)
          Remove(near, 1 + Pick(32), Pick(2) == 0);
        else if (kind < 94)
          Undo(1 + Pick(10));
        else
          Redo(1 + Pick(10));
      }
    }
  }
};
