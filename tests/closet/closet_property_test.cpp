// Round trips of seeded random outfits through the closet: what the figure shows at save time
// comes back on load, and the slot's preview figure shows the same.
#include <sstream>

#include "tests/closet/ClosetFixture.h"

using lumi::test::bytes;

namespace {

struct ClosetRoundTrip : lumi::test::ClosetTest {
  std::string describe(const eng::GameObject& part, bool withColor = true) {
    std::ostringstream s;
    auto* r = part.getComponent<eng::SpriteRenderer>();
    s << part.name() << (part.activeSelf() ? " shown" : " hidden");
    if (r) {
      s << " sprite " << spriteName(r) << " order " << r->sortingOrder;
      if (withColor) {
        auto c = bytes(r->color);
        s << " colour " << c[0] << "," << c[1] << "," << c[2] << "," << c[3];
      }
    }
    return s.str();
  }

  // Every layer of the dressed figure, the background, the patterns and the stickers.
  std::vector<std::string> figure() {
    std::vector<std::string> out;
    for (const auto& part : find("Girl2")->children()) out.push_back(describe(*part));
    out.push_back(describe(*find("Background")));
    for (eng::GameObject* p : g->BGpattern)
      out.push_back(p->name() + (p->activeSelf() ? " shown" : " hidden"));
    for (eng::GameObject* s : stickers()) {
      eng::Vec3 at = s->transform().position();
      std::ostringstream line;
      line << describe(*s) << " at " << at.x << "," << at.y << "," << at.z;
      out.push_back(line.str());
    }
    return out;
  }

  // The preview's layers beside the figure's layers of the same names ("Eyes2" without its
  // colour: the preview tints it with the hair colour, the figure does not).
  void expectPreviewLikeFigure(int slot, int round) {
    eng::GameObject* girl = find("Girl2");
    for (const auto& part : g->slotAvatar[static_cast<size_t>(slot)]->children()) {
      eng::GameObject* same = girl->findChild(part->name());
      ASSERT_TRUE(same) << part->name();
      bool withColor = part->name() != "Eyes2";
      EXPECT_EQ(describe(*part, withColor), describe(*same, withColor))
          << "round " << round << " slot " << slot;
    }
  }

  void dropStickers() {
    for (const auto& s : g->stickerParent->children()) eng::GameObject::Destroy(s.get());
    control().stickercount = 0;
  }
};

}  // namespace

TEST_F(ClosetRoundTrip, EveryLayerAndStickerComesBackAndThePreviewShowsTheSame) {
  std::mt19937 rng(20240517);
  for (int round = 0; round < 250; ++round) {
    int slot = std::uniform_int_distribution<int>(0, 39)(rng);
    dropStickers();
    g->applyOutfit(randomOutfit(rng));
    const std::vector<std::string> saved = figure();
    g->SaveClosetSlot(slot);
    g->slotPreview(slot);
    expectPreviewLikeFigure(slot, round);

    dropStickers();
    g->applyOutfit(randomOutfit(rng));
    dropStickers();
    g->LoadClosetSlot(slot);
    ASSERT_EQ(figure(), saved) << "round " << round << " slot " << slot;
    app->frames(1);  // the dropped stickers go
  }
  EXPECT_EQ(log.countLevel(eng::LogLevel::Error), 0);
}
