#pragma once
// The one headless game of the game benchmarks. An engine is one to a process, so every
// benchmark of the binary shares this app (the canvas's full 1080 x 1920, or the window size
// LUMI_BENCH_WINDOW=WxH names; the game's scenes, the log kept quiet).
#include "tests/support/HeadlessApp.h"

class girl2;

namespace bench {

eng::test::HeadlessApp& app();

// Makes the next dressing room start as a first run's does: no kept look (which would bring
// back the stickers and balloons an earlier benchmark placed) and an empty closet.
void forgetEarlierRooms();

// A fresh dressing room (as above), after settleFrames frames.
girl2& freshDressingRoom(int settleFrames);

}  // namespace bench
