// Slot values exactly at their catalogues' ends: the first number past an item catalogue, the
// palette or the sticker catalogue is left out of a load and of a preview just like any
// number further out, and the last number of each is shown.
#include <gtest/gtest.h>

#include "tests/closet/ClosetFixture.h"

namespace lumi::test {
namespace {

struct ClosetLimits : ClosetTest {
  // Every item, the hair colour and one sticker `back` steps from their catalogues' ends: 0
  // is the first number past the end, 1 the last entry.
  Outfit atTheEnd(int back) {
    Outfit o = plainOutfit();
    for (auto [field, n] : itemCounts()) o.*field = n - back;
    o.colors[kHair] = {static_cast<int>(g->paletteColor.size()) - back};
    o.stickers = {{static_cast<int>(g->Sticker.size()) - back, {1, 1, 0}}};
    return o;
  }
};

TEST_F(ClosetLimits, TheFirstNumberPastEachCatalogueIsLeftOutAndTheLastIsShown) {
  const Outfit worn = plainOutfit();
  WriteClosetSlot(data(), 20, atTheEnd(0));
  WriteClosetSlot(data(), 21, atTheEnd(1));
  g->applyOutfit(worn);
  clearStickers();
  log.clear();

  // Past the ends: one error line per item and for the hair colour and the sticker; the
  // figure keeps what it wore.
  g->LoadClosetSlot(20);
  EXPECT_EQ(log.countLevel(eng::LogLevel::Error), 22) << ::testing::PrintToString(log.texts());
  Outfit shown = g->captureOutfit();
  for (const auto& f : Outfit::itemFields())
    EXPECT_EQ(shown.*(f.outfit), worn.*(f.outfit)) << f.name;
  EXPECT_EQ(g->hairColorint, worn.colors[kHair].index);
  EXPECT_TRUE(stickers().empty());
  EXPECT_EQ(control().stickercount, 0);

  // The last entries load without a word.
  log.clear();
  g->LoadClosetSlot(21);
  EXPECT_EQ(log.countLevel(eng::LogLevel::Error), 0) << ::testing::PrintToString(log.texts());
  shown = g->captureOutfit();
  const Outfit last = atTheEnd(1);
  for (const auto& f : Outfit::itemFields())
    EXPECT_EQ(shown.*(f.outfit), last.*(f.outfit)) << f.name;
  EXPECT_EQ(part("Dress2")->sprite, g->Dresses.back());
  EXPECT_EQ(g->hairColorint, static_cast<int>(g->paletteColor.size()) - 1);
  ASSERT_EQ(stickers().size(), 1u);
  EXPECT_EQ(stickers()[0]->getComponent<eng::SpriteRenderer>()->sprite, g->Sticker.back());

  // The preview figures: past the ends the layers stay as they were (one error line per item
  // and for the hair colour; a preview shows no stickers), the last entries show.
  const eng::Sprite* dressBefore = previewPart(20, "Dress2")->sprite;
  log.clear();
  g->slotPreview(20);
  EXPECT_EQ(log.countLevel(eng::LogLevel::Error), 21) << ::testing::PrintToString(log.texts());
  EXPECT_EQ(previewPart(20, "Dress2")->sprite, dressBefore);
  log.clear();
  g->slotPreview(21);
  EXPECT_EQ(log.countLevel(eng::LogLevel::Error), 0) << ::testing::PrintToString(log.texts());
  EXPECT_EQ(previewPart(21, "Dress2")->sprite, g->Dresses.back());
  EXPECT_EQ(previewPart(21, "Glasses2")->sprite, g->Glasses.back());
}

}  // namespace
}  // namespace lumi::test
