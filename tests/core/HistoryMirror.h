#pragma once
// Whether a history rebuilt from a journal mirrors the live one it was
// journaled from.

#include "EditHistory.h"

#include <gtest/gtest.h>

// The live history seen from the journal's start: the replayed steps are the
// live ones around the position, shifted by the steps the journal never saw,
// and the saved state sits in the same place (or is gone in both).
inline void ExpectMirrors(const EditHistory& live, const EditHistory& replayed) {
  const int64_t shift = live.DoneSteps() - replayed.DoneSteps();
  ASSERT_GE(shift, 0);
  ASSERT_LE(shift + replayed.StepCount(), live.StepCount());
  for (int64_t i = 0; i < replayed.StepCount(); ++i) {
    ASSERT_EQ(replayed.StepAt(i), live.StepAt(shift + i)) << "step " << i;
    ASSERT_TRUE(HistoryEvent::SameRange(replayed.RangeAt(i).get(), live.RangeAt(shift + i).get()))
        << "step " << i << " of " << replayed.StepCount() << " kind " << int(replayed.StepAt(i).Kind) << " "
        << bool(replayed.RangeAt(i)) << bool(live.RangeAt(shift + i));
  }
  const std::optional<int64_t> saved = replayed.SavedPosition();
  EXPECT_EQ(live.SavedPosition(), saved ? std::optional<int64_t>(shift + *saved) : std::nullopt);
  EXPECT_EQ(live.IsAtSavedState(), replayed.IsAtSavedState());
}
