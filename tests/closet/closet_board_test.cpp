// The closet board on the real game scene, pressed through the event system.
#include <cerrno>
#include <filesystem>
#include <functional>

#include "engine/platform/Files.h"
#include "game/Scripts/Toast.h"
#include "tests/closet/ClosetFixture.h"

namespace {

struct ClosetBoard : lumi::test::ClosetTest {
  std::string slotPath(int i) {
    return "//closetBd/Frame/ClosetSlotP" + std::to_string(i / 4) + "/slotObj" + std::to_string(i);
  }
  std::string saveButtonPath(int i) {
    return "//closetBd/Frame/ClosetaddP" + std::to_string(i / 4) + "/slotSaveBtnObj" +
           std::to_string(i);
  }
  std::string dateOf(int i) {
    return g->slotObj[static_cast<size_t>(i)]->child(3)->getComponent<eng::Text>()->text();
  }
  void openCloset() {
    click("//closetBtn");
    ASSERT_TRUE(g->closetBd->activeInHierarchy());
  }
  void turnTo(int page) {
    while (g->currentPageint < page) click("//closetBd/Frame/closetRightArrow");
  }
  std::string toast() {
    eng::GameObject* msg = find("ToastCanvas/toastMsg");
    if (!msg || !msg->activeSelf()) return "";
    return msg->findChild("Text")->getComponent<eng::Text>()->text();
  }
  // The record as the save file holds it, as the next run reads it.
  lumi::GameData fromTheFile() {
    lumi::DataController::Instance()._gameData.reset();
    return data();
  }
};

}  // namespace

TEST_F(ClosetBoard, AtStartOnlyTheSavedSlotsShowTheirPanelsWithTheirDates) {
  for (int i : {0, 13}) {
    lumi::WriteClosetSlot(data(), i, plainOutfit());
    data().closetSaveDate[static_cast<size_t>(i)] = i == 0 ? "24/05/17" : "25/01/02";
  }
  data().dressint[13] = 3;
  openRoom();
  for (int i = 0; i < 40; ++i) {
    bool saved = i == 0 || i == 13;
    EXPECT_EQ(g->slotObj[static_cast<size_t>(i)]->activeSelf(), saved) << i;
    EXPECT_EQ(g->slotSaveBtnObj[static_cast<size_t>(i)]->activeSelf(), !saved) << i;
  }
  EXPECT_EQ(dateOf(0), "24/05/17");
  EXPECT_EQ(dateOf(13), "25/01/02");
  EXPECT_EQ(previewPart(13, "Dress2")->sprite, g->Dresses[3]);
  EXPECT_FALSE(g->closetBd->activeSelf());
  EXPECT_EQ(g->PageTMP->text(), "1 / 10");
  EXPECT_FALSE(g->closetLeftArrow->activeSelf());
  EXPECT_TRUE(g->closetRightArrow->activeSelf());
}

TEST_F(ClosetBoard, ASaveFromTheBoardReachesTheSaveFileAtOnce) {
  openCloset();
  turnTo(3);
  EXPECT_EQ(g->PageTMP->text(), "4 / 10");
  click(saveButtonPath(13));
  EXPECT_TRUE(shown(slotPath(13)));
  EXPECT_FALSE(g->slotSaveBtnObj[13]->activeSelf());
  EXPECT_TRUE(g->closetBd->activeSelf());
  const std::string date = dateOf(13);
  ASSERT_EQ(date.size(), 8u);
  EXPECT_EQ(date[2], '/');
  EXPECT_EQ(data().closetSaveDate[13], date);

  // What the file holds: the record read back from it, as the next run reads it.
  lumi::DataController::Instance()._gameData.reset();
  EXPECT_TRUE(data().closetSlotSaved[13]);
  EXPECT_EQ(data().closetSaveDate[13], date);

  click(slotPath(13) + "/slotRemoveBtn");
  click("//slotRemoveBd/Frame/OkBtn");
  lumi::DataController::Instance()._gameData.reset();
  EXPECT_FALSE(data().closetSlotSaved[13]);
}

// A save or a removal that cannot be written (a full or read-only disk) stays on the board
// and in the record for the run, the player is told so in plain words, and the next pause
// (or save, or quit) writes it once the disk lets it.
TEST_F(ClosetBoard, AChangeTheDiskCannotTakeStaysForTheRunAndThePlayerIsTold) {
  const std::string saveFile = lumi::DataController::Instance().saveFilePath();
  const std::string retry = "\n옷은 그대로 있고, 나중에 다시 저장해 볼게요";
  // Writes of the save file fail with this error while it is not 0.
  int failWith = 0;
  eng::files::setSyncForTests([&](int fd, const std::filesystem::path& path) {
    if (failWith == 0 || path.string() != saveFile + ".tmp") return ::fsync(fd);
    errno = failWith;
    return -1;
  });
  struct Case {
    const char* what;
    int error;  // from the flush of the save file; 0: the temporary name is taken
    const char* message;
  } cases[] = {
      {"a full disk", ENOSPC, "저장 공간이 부족해서 옷장을 저장하지 못했어요"},
      {"a read-only disk", EROFS, "저장할 폴더에 쓸 수 없어서 옷장을 저장하지 못했어요"},
      {"any other failure", 0, "옷장을 저장하지 못했어요"},
  };
  openCloset();
  for (int slot = 0; slot < 3; ++slot) {
    const Case& c = cases[slot];
    SCOPED_TRACE(c.what);
    auto breakTheDisk = [&] {
      if (c.error)
        failWith = c.error;
      else
        std::filesystem::create_directory(saveFile + ".tmp");
    };
    auto mendTheDisk = [&] {
      failWith = 0;
      std::filesystem::remove(saveFile + ".tmp");
    };
    breakTheDisk();
    click(saveButtonPath(slot));
    EXPECT_EQ(toast(), c.message + retry);
    EXPECT_TRUE(shown(slotPath(slot)));
    EXPECT_FALSE(g->slotSaveBtnObj[static_cast<size_t>(slot)]->activeSelf());
    EXPECT_TRUE(data().closetSlotSaved[static_cast<size_t>(slot)]);
    EXPECT_NE(lumi::DataController::Instance().lastSaveProblem(),
              lumi::DataController::SaveProblem::none);
    app->engine().notifyPause(true);  // still failing: still only in memory
    EXPECT_TRUE(data().closetSlotSaved[static_cast<size_t>(slot)]);

    mendTheDisk();
    app->engine().notifyPause(true);
    EXPECT_EQ(lumi::DataController::Instance().lastSaveProblem(),
              lumi::DataController::SaveProblem::none);
    EXPECT_TRUE(fromTheFile().closetSlotSaved[static_cast<size_t>(slot)]);

    // A removal the disk cannot take is told the same way and written later too.
    app->seconds(Toast::kSeconds + 0.1);
    breakTheDisk();
    click(slotPath(slot) + "/slotRemoveBtn");
    click("//slotRemoveBd/Frame/OkBtn");
    EXPECT_EQ(toast(), c.message + retry);
    EXPECT_FALSE(data().closetSlotSaved[static_cast<size_t>(slot)]);
    EXPECT_TRUE(g->slotSaveBtnObj[static_cast<size_t>(slot)]->activeSelf());
    mendTheDisk();
    app->engine().notifyPause(true);
    EXPECT_FALSE(fromTheFile().closetSlotSaved[static_cast<size_t>(slot)]);

    // A save the disk takes says nothing.
    app->seconds(Toast::kSeconds + 0.1);
    click(saveButtonPath(slot));
    EXPECT_EQ(toast(), "");
    EXPECT_TRUE(fromTheFile().closetSlotSaved[static_cast<size_t>(slot)]);
  }
  eng::files::setSyncForTests(nullptr);
}

TEST_F(ClosetBoard, ConfirmingALoadReplacesTheStickersAndLeavesTheBalloons) {
  for (size_t k : {1u, 2u}) {
    eng::EventSystem::current()->SetSelectedGameObject(g->StickerGrid->child(k));
    g->StickerOn();
  }
  g->SaveClosetSlot(5);
  g->slotImgLoad();
  eng::EventSystem::current()->SetSelectedGameObject(g->StickerGrid->child(4));
  g->StickerOn();
  eng::EventSystem::current()->SetSelectedGameObject(
      find("Canvas/GirlList2/itemList/panel20/balloonList/BalloonGrid")->child(0));
  g->BalloonOn();
  app->frames(1);

  openCloset();
  turnTo(1);
  click(slotPath(5) + "/slotLoadBtn");
  EXPECT_FALSE(g->closetBd->activeSelf());
  EXPECT_TRUE(g->slotLoadBd->activeSelf());
  click("//slotLoadBd/Frame/CancelBtn");  // back to the same page, nothing changed
  EXPECT_TRUE(g->closetBd->activeSelf());
  EXPECT_EQ(g->currentPageint, 1);
  EXPECT_EQ(stickers().size(), 3u);

  click(slotPath(5) + "/slotLoadBtn");
  click("//slotLoadBd/Frame/OkBtn");
  app->frames(1);
  EXPECT_FALSE(g->closetBd->activeSelf());
  EXPECT_FALSE(g->slotLoadBd->activeSelf());
  ASSERT_EQ(stickers().size(), 2u);
  EXPECT_EQ(stickers()[0]->getComponent<eng::SpriteRenderer>()->sprite, g->Sticker[1]);
  EXPECT_EQ(control().stickercount, 2);
  EXPECT_EQ(g->BalloonParent->childCount(), 1u);
}

TEST_F(ClosetBoard, ThePressedButtonMustBeASlotButtonOfTheCurrentPage) {
  openCloset();
  // A save button of page 0 pressed while page 2 is current (as a stale press would be):
  // it names slot 9, whose button it is not, so nothing happens.
  eng::EventSystem::current()->SetSelectedGameObject(g->slotSaveBtnObj[1]);
  g->currentPageint = 2;
  g->SaveCurrentSlot();
  g->currentPageint = 0;
  eng::EventSystem::current()->SetSelectedGameObject(nullptr);
  g->SaveCurrentSlot();
  g->LoadCurrentSlot();
  g->removeCurrentSlot();
  for (int i = 0; i < 40; ++i) EXPECT_FALSE(data().closetSlotSaved[static_cast<size_t>(i)]) << i;
  EXPECT_TRUE(g->closetBd->activeSelf());
  EXPECT_FALSE(g->slotLoadBd->activeSelf());
  EXPECT_FALSE(g->slotRemoveBd->activeSelf());
}

// A slot loaded by hand leaves each palette list with the loaded colour's swatch on and no
// other: pressed colours first, then other ones pressed, then the load through the board.
TEST_F(ClosetBoard, ALoadMarksTheLoadedColoursInThePalettes) {
  struct Case {
    eng::GameObject* girl2::*list;
    int saved, pressedAfter;
  };
  const Case cases[] = {{&girl2::haircolorList, 14, 3},
                        {&girl2::eyescolorList, 5, girl2::kNoEyeColor},
                        {&girl2::eyescolorList, girl2::kNoEyeColor, 8},
                        {&girl2::shirtcolorList, 7, 20},
                        {&girl2::backgroundcolorList, 2, 9}};
  for (const Case& c : cases) {
    eng::GameObject* list = g->*(c.list);
    ASSERT_TRUE(list);
    SCOPED_TRACE(list->name() + " " + std::to_string(c.saved));
    clickSwatch(list, c.saved);
    g->SaveClosetSlot(6);
    g->slotImgLoad();
    clickSwatch(list, c.pressedAfter);
    ASSERT_TRUE(swatch(list, c.pressedAfter)->isOn());
    list->SetActive(false);
    openCloset();
    turnTo(1);
    click(slotPath(6) + "/slotLoadBtn");
    click("//slotLoadBd/Frame/OkBtn");
    app->frames(1);
    std::vector<std::string> on;
    for (eng::Toggle* t : list->getComponentsInChildren<eng::Toggle>(true))
      if (t->isOn()) on.push_back(t->gameObject().name());
    EXPECT_EQ(on, std::vector<std::string>{std::to_string(c.saved)});
  }
}

// Escape on the desktop closes the open closet: one press leaves the dressing room in view,
// two within a second bring up the exit board with no closet left over it.
TEST_F(ClosetBoard, EscapeClosesTheClosetBeforeTheExitBoardShows) {
  for (int presses : {1, 2}) {
    SCOPED_TRACE(presses);
    openCloset();
    turnTo(2);
    for (int k = 0; k < presses; ++k) app->key(eng::KeyCode::Escape);
    app->frames(2);
    EXPECT_FALSE(g->closetBd->activeSelf());
    EXPECT_EQ(g->currentPageint, 0);  // closed as its close button does
    EXPECT_EQ(control().exitBd->activeSelf(), presses == 2);
    control().exitBd->SetActive(false);
    app->seconds(1.2);
  }
}

namespace {

// Everything on the board lies inside its frame: the slots, the look-code and closet-file
// rows and the pager, none over another; in a slot, the preview figure in whatever it wears
// (every hat and every pair of ears, the tallest reaching highest) stays inside the slot and
// clear of the date tag.
TEST_F(ClosetBoard, TheBoardsPartsAndEveryPreviewFitInsideTheirFrames) {
  openCloset();
  app->frames(1);
  using eng::Rect;
  auto rectOf = [&](const std::string& path) {
    eng::GameObject* o = find(path);
    return o ? o->getComponent<eng::RectTransform>()->windowRect() : Rect{};
  };
  auto inside = [](const Rect& in, const Rect& r) {
    return r.x >= in.x - 0.5f && r.y >= in.y - 0.5f && r.x + r.w <= in.x + in.w + 0.5f &&
           r.y + r.h <= in.y + in.h + 0.5f;
  };
  auto overlap = [](const Rect& a, const Rect& b) {
    return std::min(a.x + a.w, b.x + b.w) > std::max(a.x, b.x) + 0.5f &&
           std::min(a.y + a.h, b.y + b.h) > std::max(a.y, b.y) + 0.5f;
  };
  const Rect frame = rectOf("//closetBd/Frame");
  std::vector<std::pair<std::string, Rect>> parts;
  for (int i = 0; i < 4; ++i) parts.push_back({saveButtonPath(i), rectOf(saveButtonPath(i))});
  for (const char* p : {"//closetBd/Frame/lookCodePasteBtn", "//closetBd/Frame/closetExportBtn",
                        "//closetBd/Frame/closetImportBtn", "//closetBd/Frame/closetRightArrow",
                        "//closetBd/Frame/PageTMP"})
    parts.push_back({p, rectOf(p)});
  for (size_t a = 0; a < parts.size(); ++a) {
    EXPECT_TRUE(inside(frame, parts[a].second)) << parts[a].first << " leaves the board";
    for (size_t b = a + 1; b < parts.size(); ++b)
      EXPECT_FALSE(overlap(parts[a].second, parts[b].second))
          << parts[a].first << " over " << parts[b].first;
  }

  eng::GameObject* panel = g->slotObj[0];
  panel->SetActive(true);
  const int hats = static_cast<int>(g->Hat.size()), ears = static_cast<int>(g->Ears.size());
  ASSERT_GT(hats, 1);
  for (int k = 0; k < std::max(hats, ears); ++k) {
    SCOPED_TRACE("hat " + std::to_string(k % hats) + ", ears " + std::to_string(k % ears));
    data().hatint[0] = k % hats;
    data().earsint[0] = k % ears;
    g->slotPreview(0);
    app->frames(1);
    const Rect slot = panel->getComponent<eng::RectTransform>()->windowRect();
    const Rect tag = panel->findChild("DateTag")->getComponent<eng::RectTransform>()->windowRect();
    int drawn = 0;
    std::function<void(eng::GameObject&)> visit = [&](eng::GameObject& o) {
      if (!o.activeSelf()) return;
      if (auto* r = o.getComponent<eng::SpriteRenderer>(); r && r->sprite) {
        ++drawn;
        const Rect box = r->windowRect();
        EXPECT_TRUE(inside(slot, box)) << o.name() << " leaves the slot";
        EXPECT_GE(box.y, tag.y + tag.h) << o.name() << " reaches the date tag";
      }
      for (auto& c : o.children()) visit(*c);
    };
    visit(*g->slotAvatar[0]);
    EXPECT_GT(drawn, 10);
  }
}

}  // namespace
