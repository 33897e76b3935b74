// The undo history as a plain container: steps, redo dropped by a new change, the limit.
#include "game/Scripts/System/History.h"

#include <gtest/gtest.h>

namespace {

using lumi::History;

TEST(HistoryTest, UndoAndRedoWalkTheStepsAndANewChangeDropsRedo) {
  History<int> h(0, 100);
  EXPECT_FALSE(h.canUndo());
  EXPECT_FALSE(h.canRedo());
  EXPECT_EQ(h.undo(), nullptr);
  for (int v : {1, 2, 3}) h.record(v);
  EXPECT_EQ(*h.undo(), 2);
  EXPECT_EQ(*h.undo(), 1);
  EXPECT_EQ(*h.redo(), 2);
  EXPECT_EQ(h.now(), 2);
  EXPECT_TRUE(h.canRedo());
  h.record(9);  // a new change after an undo
  EXPECT_FALSE(h.canRedo());
  EXPECT_EQ(h.redo(), nullptr);
  EXPECT_EQ(*h.undo(), 2);
  EXPECT_EQ(*h.undo(), 1);
  EXPECT_EQ(*h.undo(), 0);
  EXPECT_EQ(h.undo(), nullptr);
  EXPECT_EQ(h.now(), 0);
  h.amend(5);  // the present changes without a step
  EXPECT_EQ(h.undoCount(), 0u);
  EXPECT_EQ(*h.redo(), 1);
}

TEST(HistoryTest, KeepsTheLastHundredStepsAndForgetsTheOldest) {
  History<int> h(0);
  for (int v = 1; v <= 150; ++v) h.record(v);
  EXPECT_EQ(h.undoCount(), 100u);
  int last = h.now();
  while (const int* v = h.undo()) last = *v;
  EXPECT_EQ(last, 50);  // 150 back by 100 steps
  EXPECT_EQ(h.redoCount(), 100u);
  h.reset(7);
  EXPECT_FALSE(h.canUndo() || h.canRedo());
}

}  // namespace
