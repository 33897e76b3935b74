// The one-time repair of closet slots saved under the older palette layout, run by the
// dressing room's start-up.
#include "game/Scripts/System/DataController.h"
#include "tests/palette/PaletteFixture.h"

using lumi::DataController;
using lumi::GameData;

namespace {

constexpr const char* kRepairLine = "저장슬롯의 컬러 복원을 시도합니다.";

struct RepairTest : lumi::test::PaletteTest {
  GameData& data() { return DataController::Instance().gameData(); }

  // Slot colours as saved: hair, shirt, skirt, outerwear, eyes.
  using SlotColors = std::array<int, 5>;
  void saveSlot(int slot, bool saved, SlotColors c) {
    GameData& d = data();
    auto i = static_cast<size_t>(slot);
    d.closetSlotSaved[i] = saved;
    d.hairColorint[i] = c[0];
    d.shirtColorint[i] = c[1];
    d.skirtColorint[i] = c[2];
    d.outerColorint[i] = c[3];
    d.eyesColorint[i] = c[4];
  }
  SlotColors slot(int slot) {
    GameData& d = data();
    auto i = static_cast<size_t>(slot);
    return {d.hairColorint[i], d.shirtColorint[i], d.skirtColorint[i], d.outerColorint[i],
            d.eyesColorint[i]};
  }
};

}  // namespace

TEST_F(RepairTest, TheFirstStartMapsSavedSlotsToTheCurrentPaletteOnce) {
  ASSERT_EQ(data().colorPaletteRecovery, 0);
  saveSlot(3, true, {2, 19, 0, 16, 7});
  saveSlot(4, false, {2, 19, 0, 16, 7});     // empty: left alone
  saveSlot(9, true, {20, 21, 12, 17, 99});   // the last entry of each table
  saveSlot(12, true, {-1, -1, 40, 18, -1});  // custom colours and indexes the old layout lacked
  openRoom();
  EXPECT_EQ(log.count(kRepairLine), 1);
  EXPECT_EQ(data().colorPaletteRecovery, 1);
  EXPECT_EQ(slot(3), (SlotColors{37, 11, 0, 9, 99}));
  EXPECT_EQ(slot(4), (SlotColors{2, 19, 0, 16, 7}));
  EXPECT_EQ(slot(9), (SlotColors{27, 29, 3, 10, 99}));
  EXPECT_EQ(slot(12), (SlotColors{-1, -1, 40, 18, 99}));

  // The next start of the game scene finds the record repaired.
  log.clear();
  openRoom();
  EXPECT_EQ(log.count(kRepairLine), 0);
  EXPECT_EQ(slot(3), (SlotColors{37, 11, 0, 9, 99}));
  EXPECT_EQ(data().colorPaletteRecovery, 1);
}

TEST_F(RepairTest, ARecordAlreadyRepairedIsLeftAsItIs) {
  data().colorPaletteRecovery = 1;
  saveSlot(0, true, {2, 19, 0, 16, 7});
  openRoom();
  EXPECT_EQ(log.count(kRepairLine), 0);
  EXPECT_EQ(slot(0), (RepairTest::SlotColors{2, 19, 0, 16, 7}));
  EXPECT_EQ(data().colorPaletteRecovery, 1);
}
