// Look links in the real game scene: the capture row's link, the closet board's paste, a link
// handed at start, the confirmation board, and the look as one undo step.
#include "game/Scripts/LookLink.h"

#include <lumidoll/settings.h>

#include "engine/platform/Clipboard.h"
#include "game/Scripts/System/DataController.h"
#include "game/Scripts/Toast.h"
#include "game/closet/ClosetRecord.h"
#include "tests/history/HistoryFixture.h"

namespace {

// Works on the scene that HistoryTest sets up and swaps the clipboard service for one that records
// what it is given. clip and link are borrowed: the engine's services own the clipboard after
// SetUp, and the scene owns the LookLink component.
struct LookLinkTest : lumi::test::HistoryTest {
  eng::RecordingClipboard* clip = nullptr;
  LookLink* link = nullptr;

  void SetUp() override {
    HistoryTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so without this check the
    // lines below would go on with a scene that was not fully set up.
    if (HasFatalFailure()) return;
    auto c = std::make_unique<eng::RecordingClipboard>();
    // Taken before the move, since c is empty once the services have it.
    clip = c.get();
    app->engine().services().set<eng::Clipboard>(std::move(c));
    eng::GameObject* holder = eng::GameObject::Find("LookLink");
    ASSERT_TRUE(holder);
    link = holder->getComponent<LookLink>();
    ASSERT_TRUE(link);
    app->frames(2);
  }

  // A missing or inactive message object reads as an empty string, so "no toast" and a wrong text
  // are checked with the same comparison.
  std::string toast() {
    eng::GameObject* msg = find("ToastCanvas/toastMsg");
    if (!msg || !msg->activeSelf()) return "";
    return msg->findChild("Text")->getComponent<eng::Text>()->text();
  }
  // activeInHierarchy looks at the parents too, so a board under a hidden parent counts as not
  // shown.
  bool boardShown() { return link->lookConfirmBd->activeInHierarchy(); }

  // A friend's look: other items and colours, a custom colour and two stickers.
  static lumi::Outfit friendsLook() {
    lumi::Outfit o;
    o.hairFint = 5;
    o.hairBint = 7;
    o.dressint = 3;
    o.shoesint = 2;
    o.hatint = 6;
    o.SkirtSortingOrderint = 35;
    // The second entry pairs index -1 with an RGBA value of its own, the custom colour; the others
    // give an index alone.
    o.colors = {
        lumi::OutfitColor{25}, {-1, {0.25f, 0.5f, 1.0f, 1.0f}}, {7}, {19}, {99}, {0}, {12}, {0}};
    o.stickers = {{1, {-1.5f, 2.25f, 0}}, {4, {2.0f, -3.0f, 0}}};
    return o;
  }
  // Uses a base address written out here instead of kLookLinkBase, so the tests that take this
  // link do not rely on the app's own address.
  std::string friendsLink() {
    return lumi::LookLink("https://friend.example/play/", lumi::WriteLookCode(friendsLook()));
  }

  // The finished look with its capture row open.
  void openCaptureRow() {
    // The wait lets what the first button starts run out before the second is pressed. The ASSERT
    // at the end leaves only this helper, so a caller still goes on to its next line.
    click("Canvas/doneBtn2");
    app->seconds(2.5);
    click("Canvas/moreBtn");
    app->frames(1);
    ASSERT_TRUE(shown("Canvas/moreBtn/captureChoices/lookLinkBtn"));
  }
};

TEST_F(LookLinkTest, TheCaptureRowCopiesTheLinkOfTheLookOnTheFigure) {
  placeSticker(3);
  pressItem(g->dressList, 4);
  app->frames(1);
  // Taken before the finished view opens, so the link is compared with the look as it was dressed.
  const lumi::Outfit worn = g->captureOutfit();
  openCaptureRow();
  click("Canvas/moreBtn/captureChoices/lookLinkBtn");
  app->frames(2);
  ASSERT_EQ(clip->copied.size(), 1u);
  const std::string& copied = clip->copied[0];
  // rfind from position 0 can match only at the very start, so this is a prefix test: 0 when the
  // text begins that way, npos otherwise.
  EXPECT_EQ(copied.rfind(std::string(lumi::settings::kLookLinkBase) + "#look=", 0), 0u) << copied;
  lumi::LookCodeRead read = lumi::ReadLookText(copied, lumi::LookCataloguesFromAtlas());
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.outfit, worn);
  EXPECT_EQ(toast(), "코디 링크를 복사했어요\n친구에게 붙여 넣어 보내 보세요");
  EXPECT_FALSE(shown("Canvas/moreBtn/captureChoices"));
}

TEST_F(LookLinkTest, AShareSheetTakesTheLinkAndFailuresAreSaid) {
  struct Case {
    eng::Clipboard::Shared answer;
    const char* toast;
  };
  // All three answers share a rule: once the sheet has been offered the link, nothing goes to the
  // clipboard, not even when sharing failed. A dismissed sheet expects no message at all.
  for (Case c : {Case{eng::Clipboard::Shared::Shared, "코디 링크를 보냈어요"},
                 Case{eng::Clipboard::Shared::Dismissed, ""},
                 Case{eng::Clipboard::Shared::Failed, "코디 링크를 복사하지 못했어요"}}) {
    clip->shareAnswer = c.answer;
    clip->copied.clear();
    app->seconds(3);  // the last message has gone
    link->ShareLookLink();
    app->frames(2);
    // offered is not emptied between the rounds, so only its last entry belongs to this one.
    EXPECT_EQ(clip->offered.back(), link->CurrentLink());
    EXPECT_TRUE(clip->copied.empty());
    EXPECT_EQ(toast(), c.toast);
  }
}

TEST_F(LookLinkTest, AHandedLinkIsOfferedAndTakenAsOneUndoStep) {
  pressItem(g->dressList, 5);
  placeSticker(2);
  app->frames(1);
  const std::string before = look();
  const lumi::Outfit beforeOutfit = g->captureOutfit();
  // Counted after the dress and the sticker, so only wearing the friend's look can add to it.
  const size_t steps = history->steps().undoCount();
  eng::linkInbox().hand(friendsLink());
  app->frames(1);
  ASSERT_TRUE(boardShown());
  EXPECT_EQ(find("//lookConfirmBd/Frame/Message")->getComponent<eng::Text>()->text(),
            "친구의 코디를 입어 볼까요?");
  EXPECT_EQ(look(), before) << "nothing is worn before the answer";
  click("//lookConfirmBd/Frame/lookConfirmBtn");
  app->frames(2);
  EXPECT_FALSE(boardShown());
  EXPECT_EQ(g->captureOutfit(), friendsLook());
  // The friend's look has two stickers. The one placed at the start must be gone, or this would be
  // 3.
  EXPECT_EQ(stickers()->childCount(), 2u);
  // Hair, clothes, colours and stickers all change, yet they make a single step, so one press of
  // undo has to bring all of them back.
  EXPECT_EQ(history->steps().undoCount(), steps + 1);
  const std::string worn = look();

  click("Canvas/GirlList2/undoBtn");
  app->frames(1);
  EXPECT_EQ(look(), before) << diff(look(), before);
  EXPECT_EQ(g->captureOutfit(), beforeOutfit);
  click("Canvas/GirlList2/redoBtn");
  app->frames(1);
  EXPECT_EQ(look(), worn) << diff(look(), worn);
}

TEST_F(LookLinkTest, SayingNoChangesNothing) {
  const std::string before = look();
  const size_t steps = history->steps().undoCount();
  eng::linkInbox().hand(friendsLink());
  app->frames(1);
  ASSERT_TRUE(boardShown());
  click("//lookConfirmBd/Frame/lookCancelBtn");
  app->frames(2);
  EXPECT_FALSE(boardShown());
  // A closed board is not enough: the look that was waiting for an answer has to be dropped as
  // well.
  EXPECT_FALSE(link->offered());
  EXPECT_EQ(look(), before);
  EXPECT_EQ(history->steps().undoCount(), steps);
  // Back answers no as well.
  eng::linkInbox().hand(friendsLink());
  app->frames(1);
  ASSERT_TRUE(boardShown());
  app->key(eng::KeyCode::Escape);
  EXPECT_FALSE(boardShown());
  EXPECT_EQ(look(), before);
}

TEST_F(LookLinkTest, TheClosetBoardPastesALinkOrACode) {
  // The bare code is wrapped in spaces and a line break, as text copied out of a message may be,
  // and must be read all the same.
  for (std::string text : {friendsLink(), "  " + lumi::WriteLookCode(friendsLook()) + "\n"}) {
    click("Canvas/GirlList2/undoBtn");  // back to the room's own look between the two
    app->frames(1);
    clip->content = text;
    click("//closetBtn");
    click("//closetBd/Frame/lookCodePasteBtn");
    app->frames(1);
    EXPECT_FALSE(g->closetBd->activeSelf()) << text;
    ASSERT_TRUE(boardShown()) << text;
    click("//lookConfirmBd/Frame/lookConfirmBtn");
    app->frames(1);
    EXPECT_EQ(g->captureOutfit(), friendsLook()) << text;
  }
}

TEST_F(LookLinkTest, APasteThatIsNoLookIsRefusedWithTheReason) {
  const std::string before = look();
  const std::string code = lumi::WriteLookCode(friendsLook());
  std::string damaged = code;
  // An 'A' becomes 'B' and anything else becomes 'A', so the character surely changes and the
  // code's check value no longer fits.
  damaged[10] = damaged[10] == 'A' ? 'B' : 'A';
  struct Case {
    std::optional<std::string> clipboard;
    std::string toast;
  };
  // Three failures with three messages: no text on the clipboard, an address that holds no look,
  // and a code that is damaged.
  const Case cases[] = {
      {std::nullopt, "클립보드에 코디 코드가 없어요\n친구에게 받은 링크나 코드를 복사해 주세요"},
      {"https://example.com/lumidoll/play/", "코디를 읽지 못했어요: 코디 링크가 아니에요"},
      {damaged, "코디를 읽지 못했어요: 코디 코드가 잘못됐어요 (확인 값이 맞지 않아요)"},
  };
  // Opened once, outside the loop: each refusal must leave the board open, and the next round
  // pastes from it.
  click("//closetBtn");
  for (const Case& c : cases) {
    clip->content = c.clipboard;
    click("//closetBd/Frame/lookCodePasteBtn");
    app->frames(1);
    EXPECT_EQ(toast(), c.toast);
    EXPECT_FALSE(boardShown());
    EXPECT_TRUE(g->closetBd->activeSelf()) << "the closet stays open";
  }
  EXPECT_EQ(look(), before);
}

TEST_F(LookLinkTest, ALookFromACodeSavesIntoAClosetSlotLikeAnyLook) {
  eng::linkInbox().hand(friendsLink());
  app->frames(1);
  click("//lookConfirmBd/Frame/lookConfirmBtn");
  app->frames(1);
  click("//closetBtn");
  click("//closetBd/Frame/ClosetaddP0/slotSaveBtnObj1");
  // Read from the game data and not from the figure, so this checks what the slot has stored.
  const lumi::Outfit kept = lumi::ReadClosetSlot(lumi::DataController::Instance().gameData(), 1);
  EXPECT_EQ(kept, friendsLook());
  // Writing the code again shows that a look received as a code can be passed on unchanged from
  // the closet.
  EXPECT_EQ(lumi::WriteLookCode(kept), lumi::WriteLookCode(friendsLook()));
}

}  // namespace
