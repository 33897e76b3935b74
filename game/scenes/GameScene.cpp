// The dressing room's frame: the two character set-ups, their panels and done buttons, the
// menu button and boards, the delete box, the layout markers and the finished look.
#include <lumidoll/art/figure_layout.h>
#include <lumidoll/art/ui_sprites.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/platform/Language.h"
#include "engine/platform/Prefs.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Viewport.h"
#include "engine/render/WindowBackdrop.h"
#include "engine/ui/Canvas.h"
#include "game/Scripts/Control.h"
#include "game/Scripts/ScreenCaptureManager.h"
#include "game/Scripts/Screenshot.h"
#include "game/Scripts/Toast.h"
#include "game/Scripts/girl2.h"
#include "game/closet/ClosetBoard.h"
#include "game/scenes/DressingRoom.h"
#include "game/scenes/DressingRoomStart.h"
#include "game/scenes/FigureRig.h"
#include "game/scenes/LookLinkBoard.h"
#include "game/scenes/LookPictureBoard.h"
#include "game/scenes/PaletteContent.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/UiLayout.h"
#include "game/scenes/UndoAndDice.h"

using namespace eng;
namespace art = lumi::art;

namespace lumi {
namespace {

// The figure origin (between the soles) relative to "Girl2": the figure stands in the
// upper part of the screen, clear of the dressing panel.
constexpr Vec3 kFigureOffset{0, -2.45f, 0};
constexpr float kPanelHeight = 700;  // the dressing panel at the bottom of the canvas

Color rgb(int r, int g, int b, int a = 255) { return Color::fromBytes(r, g, b, a); }

// Starting colours of the dressed figure until the palettes take over.
Color startTint(const std::string& object) {
  if (object == "Eyebrows2") return rgb(150, 96, 80, 190);
  if (object.rfind("Hair", 0) == 0 && object.find("Acc") != std::string::npos) return rgb(255, 190, 205);
  if (object == "Hairglare2") return rgb(255, 236, 226);
  if (object.rfind("Hair", 0) == 0 || object == "EyesColor2") return rgb(150, 96, 80);
  if (object == "EyesHighLight2") return rgb(120, 160, 230);
  if (object == "Shirt2") return rgb(255, 214, 224);
  if (object == "Skirt2") return rgb(176, 196, 240);
  if (object == "OuterWear2") return rgb(255, 240, 200);
  if (object == "ShoeEx2") return rgb(255, 170, 190);
  return Color::white();
}

// Set-up 1: a finished model look, shown as it is.
FigureLook modelLook() {
  FigureLook look;
  look.item = [](const std::string& c) {
    static const std::pair<const char*, int> items[] = {
        {"Hair_F", 4}, {"Hair_F_Acc", 4}, {"Hairglare", 4}, {"Hair_S", 3}, {"Hair_S_Acc", 3},
        {"Hair_B", 7}, {"Hair_B_Acc", 7}, {"Dresses", 5},   {"DressEx", 5}, {"Shoes", 3},
        {"ShoesEx", 3}, {"Eyes", 2},    {"EyesColor", 2},   {"EyesHighLight", 2}, {"Mouth", 3},
        {"Blush", 2},  {"Hat", 6},      {"Necks", 2},       {"Socks", 2},  {"Eyebrows", 1}};
    for (auto& [name, k] : items)
      if (c == name) return k;
    return 0;
  };
  look.tint = [](const std::string& object) {
    std::string o = object;
    if (o.rfind("Hair", 0) == 0 && o.find("Acc") == std::string::npos && o != "Hairglare2")
      return rgb(250, 214, 140);
    if (o == "Hairglare2") return rgb(255, 246, 220);
    if (o == "EyesHighLight2") return rgb(120, 200, 160);
    if (o == "Eyebrows2") return rgb(210, 160, 90, 190);
    return startTint(o);
  };
  return look;
}

// The finished look's "완성!" banner, placed each time it shows where the picture is not:
// above the figure's head or below its feet (the figure itself stands between the two in the
// finished look), in the first of those places that no sticker or balloon covers, else
// where they cover least.
class BannerPlace : public Component {
  ENG_COMPONENT(BannerPlace)
 public:
  std::vector<GameObject*> decorations;  // the roots of the placed stickers and balloons

  // Canvas points the banner's centre may take, best first: clear of the figure, and of the
  // finished look's buttons along the bottom.
  static constexpr Vec2 kSize{560, 140};
  static constexpr Vec2 kPlaces[] = {{540, 1815}, {540, 480}, {540, 345}, {290, 1815},
                                     {790, 1815}, {290, 480}, {790, 480}};

  void OnEnable() override {
    std::vector<Rect> covered;
    for (GameObject* root : decorations)
      if (root && root->activeInHierarchy()) collect(*root, covered);
    size_t best = 0;
    float least = -1;
    for (size_t i = 0; i < std::size(kPlaces); ++i) {
      const Rect r{kPlaces[i].x - kSize.x / 2, kPlaces[i].y - kSize.y / 2, kSize.x, kSize.y};
      float area = 0;
      for (const Rect& c : covered) area += overlap(r, c);
      if (least < 0 || area < least) {
        least = area;
        best = i;
      }
      if (area <= 0) break;
    }
    if (auto* rt = gameObject().getComponent<RectTransform>())
      rt->place({0, 0}, kPlaces[best], kSize);
  }

 private:
  static float overlap(const Rect& a, const Rect& b) {
    const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
  }
  static void collect(GameObject& obj, std::vector<Rect>& out) {
    if (!obj.activeSelf()) return;
    if (auto* sr = obj.getComponent<SpriteRenderer>(); sr && sr->enabled && sr->sprite) {
      const Rect w = sr->worldBounds();
      const Vec2 lo = Viewport::worldToCanvas({w.x, w.y});
      out.push_back({lo.x, lo.y, w.w * Viewport::kUnitsPerWorld, w.h * Viewport::kUnitsPerWorld});
    }
    for (auto& child : obj.children()) collect(*child, out);
  }
};

GameObject& addFigure(Scene& scene, const std::string& name, const std::string& suffix, const FigureLook& look) {
  GameObject& girl = scene.createRoot(name);
  girl.transform().localPosition = {0, 0, 82};
  buildFigure(girl, suffix, look, kFigureOffset);
  return girl;
}

// The language choice on the menu board: each language under its own name, the current one
// in the primary colours. A choice switches the screen at once and is kept in the preferences
// (written now, so that it outlasts even a run that ends without its quit notice).
void buildLanguageChoice(GameObject& frame, Control& c) {
  ui::text(ui::element(frame, "LanguageCaption", {0.5f, 1.0f}, {0, -715}, {600, 60}),
           eng::tr("언어"), 36, ui::kInkSoft);
  eng::Language& lang = Engine::current().services().get<eng::Language>();
  const std::vector<std::string> codes = lang.available();
  const float width = 600.0f / static_cast<float>(std::max<size_t>(codes.size(), 1));
  auto buttons = std::make_shared<std::vector<std::pair<std::string, Button*>>>();
  for (size_t i = 0; i < codes.size(); ++i) {
    const std::string code = codes[i];
    const float x = -300.0f + width * (static_cast<float>(i) + 0.5f);
    Button& b = ui::textButton(
        frame, "LanguageBtn_" + code, eng::languageName(code), false, {0.5f, 1.0f}, {x, -810},
        {width - 20, 100},
        [code] {
          eng::Prefs::instance().setString(eng::Language::kPrefsKey, code);
          eng::Prefs::instance().save();
          Engine::current().services().get<eng::Language>().set(code);
        },
        &c);
    buttons->emplace_back(code, &b);
  }
  auto mark = [buttons](const std::string& current) {
    for (auto& [code, b] : *buttons) {
      const bool on = code == current;
      if (auto* img = b->gameObject().getComponent<Image>())
        img->setSprite(on ? art::ui::kBtnText : art::ui::kBtnTextAlt);
      if (GameObject* t = b->gameObject().findChild("Text"))
        if (auto* text = t->getComponent<Text>()) text->setColor(on ? Color::white() : ui::kInk);
    }
  };
  mark(lang.code());
  lang.changed().connect(mark, c.lifeToken());
}

void buildBoards(GameObject& canvas, Control& c) {
  using ui::textButton;
  GameObject* f = nullptr;

  GameObject& menuBd = ui::board(canvas, "menuBd", eng::tr("메뉴"), {860, 1000}, &f);
  textButton(
      *f, "EventBtn", eng::tr("크리스마스 선물"), true, {0.5f, 1.0f}, {0, -250}, {600, 130},
      [&c] { c.ShowEventXmasUI(false); }, &c);
  textButton(
      *f, "ModelBtn", eng::tr("모델 룩 보기"), false, {0.5f, 1.0f}, {0, -410}, {600, 130},
      [&c] {
        c.menuBd->SetActive(false);  // the board would otherwise cover the switch
        c.ChangeGirl1();
      },
      &c);
  textButton(
      *f, "ExitBtn", eng::tr("게임 나가기"), false, {0.5f, 1.0f}, {0, -570}, {600, 130},
      [&c] { c.ShowExitUI(); }, &c);
  buildLanguageChoice(*f, c);
  ui::button(*f, "CloseBtn", art::ui::kBtnClose, {1.0f, 1.0f}, {-70, -70}, {110, 110},
             [&c] { c.ShowMenuUI(); }, &c);
  c.menuBd = &menuBd;

  GameObject& exitBd = ui::board(canvas, "exitBd", eng::tr("나가기"), {860, 700}, &f, true);
  ui::text(ui::element(*f, "Message", {0.5f, 0.5f}, {0, 90}, {760, 160}), eng::tr("어디로 갈까요?"),
           50);
  textButton(
      *f, "BackMenuBtn", eng::tr("메인 메뉴"), true, {0.5f, 0.0f}, {-190, 230}, {330, 130},
      [&c] { c.BackMenu(); }, &c);
  textButton(
      *f, "ExitGameBtn", eng::tr("게임 종료"), false, {0.5f, 0.0f}, {190, 230}, {330, 130},
      [&c] { c.ExitGame(); }, &c);
  textButton(
      *f, "CancelBtn", eng::tr("계속 꾸미기"), false, {0.5f, 0.0f}, {0, 90}, {420, 110},
      [&c] { c.ExitGameBtn(); }, &c);
  c.exitBd = &exitBd;

  GameObject& itemBd =
      ui::board(canvas, "BGItemBd", eng::tr("스티커 지우기"), {860, 620}, &f, true);
  ui::text(ui::element(*f, "Message", {0.5f, 0.5f}, {0, 60}, {760, 160}),
           eng::tr("스티커를 모두 지울까요?"), 48);
  textButton(
      *f, "OkBtn", eng::tr("지우기"), true, {0.5f, 0.0f}, {-190, 120}, {330, 130},
      [&c] {
        c.BGResetBtn_Click();
        c.ShowItemResetCheckUI(true);
      },
      &c);
  textButton(
      *f, "CancelBtn", eng::tr("취소"), false, {0.5f, 0.0f}, {190, 120}, {330, 130},
      [&c] { c.ShowItemResetCheckUI(true); }, &c);
  c.BGItemBd = &itemBd;

  GameObject& xmas = ui::board(canvas, "EventXmasBd", "", {940, 1240}, &f);
  f->getComponent<Image>()->setSprite(art::ui::kEventBoard);
  ui::text(ui::element(*f, "Title", {0.5f, 1.0f}, {0, -150}, {800, 110}),
           eng::tr("크리스마스 선물 상자"), 58, ui::kInk, TextAnchor::MiddleCenter, true);
  GameObject& grants = ui::element(*f, "Grants", {0.5f, 0.5f}, {0, -40}, {800, 780});
  for (int i = 0; i < 10; ++i) {
    int col = i % 3, row = i / 3;
    float x = i == 9 ? 0.0f : (col - 1) * 260.0f;
    ui::button(grants, "GrantBtn" + std::to_string(i), art::ui::kBtnGrant[static_cast<size_t>(i)],
               {0.5f, 1.0f}, {x, -110 - row * 190.0f}, {220, 170}, nullptr, &c);
  }
  ui::button(*f, "CloseBtn", art::ui::kBtnClose, {1.0f, 1.0f}, {-80, -80}, {110, 110},
             [&c] { c.ShowEventXmasUI(true); }, &c);
  c.EventXmasBd = &xmas;

  GameObject& notice = ui::element(canvas, "modelLookNotice", {0.5f, 0.5f}, {0, 200}, {760, 170});
  ui::image(notice, art::ui::kBoardTitle).raycastTarget = false;
  ui::label(notice, eng::tr("모델 룩을 데려오는 중…"), 52, Color::white());
  notice.SetActive(false);
  c.modelLookNotice = &notice;

  auto confirm = [&](const std::string& name, const eng::Msg& message, void (Control::*toggle)()) {
    GameObject& bd = ui::board(canvas, name, eng::tr("색 되돌리기"), {860, 620}, &f, true);
    ui::text(ui::element(*f, "Message", {0.5f, 0.5f}, {0, 60}, {760, 180}), message, 46);
    textButton(*f, "OkBtn", eng::tr("되돌리기"), true, {0.5f, 0.0f}, {-190, 120}, {330, 130},
               nullptr, &c);
    textButton(
        *f, "CancelBtn", eng::tr("취소"), false, {0.5f, 0.0f}, {190, 120}, {330, 130},
        [&c, toggle] { (c.*toggle)(); }, &c);
    return &bd;
  };
  c.customHairAccColorResetBd =
      confirm("customHairAccColorResetBd", eng::tr("헤어 액세서리 색을\n처음 색으로 돌릴까요?"),
              &Control::ShowCustomHairAccColorResetUI);
  c.customShoesExColorResetBd =
      confirm("customShoesExColorResetBd", eng::tr("신발 장식 색을\n처음 색으로 돌릴까요?"),
              &Control::ShowCustomShoesExColorResetUI);
}

// The choices behind moreBtn in the finished look: save the picture to the camera roll or
// into the gallery album, share it, or save a clean picture of the look (LookPictureBoard.cpp).
// They are moreBtn's children, so they leave with it, and replay closes them so
// that the next finished look starts with them closed. Opening them also prepares the share
// picture (taken 0.8 s later), so that it is ready by the time share is pressed.
void buildCaptureChoices(Scene& scene, GameObject& moreBtn, GameObject& replayBtn, Control& c) {
  GameObject& capture = scene.createRoot("ScreenCapture");
  auto& manager = capture.addComponent<ScreenCaptureManager>();
  capture.addComponent<Screenshot>();

  GameObject& choices = ui::elementPivot(moreBtn, "captureChoices", {0.5f, 1.0f}, {0.5f, 0.0f}, {150, 30},
                                          {800, 170});
  GameObject* row = &choices;
  Screenshot* album = capture.getComponent<Screenshot>();
  ui::button(choices, "captureBtn", art::ui::kBtnCapture, {0.5f, 0.5f}, {-300, 0}, {170, 170},
             [row, &manager] {
               manager.PressBtnCapture();
               row->SetActive(false);
             },
             &c);
  ui::button(choices, "albumBtn", art::ui::kBtnAlbum, {0.5f, 0.5f}, {-100, 0}, {170, 170},
             [row, album] {
               album->Capture_Button();  // taken 0.8 s later, once the choices are gone
               row->SetActive(false);
             },
             &c);
  ui::button(choices, "shareBtn", art::ui::kBtnShare, {0.5f, 0.5f}, {100, 0}, {170, 170},
             [row, &c] {
               c.ImgShareBtn();
               row->SetActive(false);
             },
             &c);
  // Every choice says what it does under its face.
  for (auto [name, caption] :
       {std::pair{"captureBtn", eng::trNoop("화면 저장")}, std::pair{"albumBtn", eng::trNoop("앨범 저장")},
        std::pair{"shareBtn", eng::trNoop("공유하기")}})
    if (GameObject* b = choices.findChild(name))
      ui::text(ui::element(*b, "Caption", {0.5f, 0.0f}, {0, -30}, {220, 44}), eng::tr(caption), 32, ui::kInk,
               TextAnchor::MiddleCenter, true)
          .raycastTarget = false;
  choices.SetActive(false);
  moreBtn.getComponent<Button>()->onClick().connect(
      [row, &c] {
        bool open = !row->activeSelf();
        row->SetActive(open);
        if (open) c.ImgShareReady();
      },
      c.lifeToken());
  replayBtn.getComponent<Button>()->onClick().connect([row] { row->SetActive(false); },
                                                      c.lifeToken());
}

}  // namespace

SceneBuild buildGameScene(Scene& scene) {
  Control& c = addControl(scene);

  // World: the background colour, then the two figures.
  GameObject& bg = scene.createRoot("Background");
  auto& bgr = bg.addComponent<SpriteRenderer>(art::kSpriteBackground, art::kBackgroundOrder);
  bgr.color = rgb(255, 236, 242);
  bg.addComponent<WindowBackdrop>().follow = &bgr;  // the bars take the chosen background colour
  co_yield 0.1f;

  c.Girl1 = &addFigure(scene, "Girl1", "1", modelLook());
  c.Girl1->findChild("Dressbody1")->SetActive(false);
  co_yield 0.3f;
  FigureLook start;
  start.tint = startTint;
  c.Girl2 = &addFigure(scene, "Girl2", "2", start);
  co_yield 0.4f;
  scene.createRoot("Sticker2");
  // The dressing room's controller starts before the interface it drives.
  girl2& room = scene.createRoot("GameManager").addComponent<girl2>();

  // Interface.
  GameObject& canvas = scene.createRoot("Canvas");
  Canvas::makeScreen(canvas);

  GameObject& list2 = ui::elementPivot(canvas, "GirlList2", {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 0}, {1080, kPanelHeight});
  // The panels meet the canvas's bottom: they carry on to the window's bottom (no border
  // there, under which the scrolled cells would show; no bar below them on a tall window).
  ui::image(list2, art::ui::kPanel).bleed = Image::kBleedBottom;
  c.GirlList2 = &list2;

  GameObject& list1 = ui::elementPivot(canvas, "GirlList1", {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 0}, {1080, 420});
  ui::image(list1, art::ui::kPanel).bleed = Image::kBleedBottom;
  // The caption on top, the button below it with a clear gap.
  ui::text(ui::element(list1, "Caption", {0.5f, 1.0f}, {0, -50}, {900, 90}),
           eng::tr("오늘의 모델 룩"), 50, ui::kInk, TextAnchor::MiddleCenter, true);
  ui::textButton(
      list1, "DressUpBtn", eng::tr("나도 꾸며 볼래요"), true, {0.5f, 0.0f}, {0, 70}, {560, 140},
      [&c] { c.ChangeGirl2(); }, &c);
  c.GirlList1 = &list1;
  co_yield 0.6f;

  // The in-game buttons take their places from the layout markers when the room starts.
  GameObject& markerMenu = ui::element(canvas, "layoutMenuRT", {0.0f, 1.0f}, {105, -105}, {150, 150});
  GameObject& markerSave = ui::element(canvas, "layoutSaveRT", {1.0f, 1.0f}, {-105, -105}, {150, 150});
  c.layoutMenuRT = markerMenu.getComponent<RectTransform>();
  c.layoutSaveRT = markerSave.getComponent<RectTransform>();
  c.menuBtn = &ui::button(canvas, "menuBtn", art::ui::kBtnMenu, {0.5f, 0.5f}, {-435, 855}, {150, 150},
                          [&c] { c.ShowMenuUI(); }, &c)
                   .gameObject();
  c.doneBtn2 = &ui::button(canvas, "doneBtn2", art::ui::kBtnDone, {0.5f, 0.5f}, {435, 855}, {150, 150},
                           nullptr, &c)
                    .gameObject();
  // Centred where doneBtn2 stands, the corner of the window 105 units in.
  c.doneBtn1 = &ui::button(canvas, "doneBtn1", art::ui::kBtnDone, {1.0f, 1.0f}, {-30, -30}, {150, 150},
                           [&c] { c.ChangeGirl2(); }, &c)
                    .gameObject();

  // The delete box for dragged stickers and balloons, above the panel.
  Vec2 boxSize = ui::nativeSize(art::ui::kDeleteBox, 1.0f, {180, 180});
  GameObject& boxOff = ui::element(canvas, "DeleteBoxOff", {0.5f, 0.0f}, {0, kPanelHeight + 110}, boxSize);
  ui::image(boxOff, art::ui::kDeleteBox).raycastTarget = false;
  GameObject& boxOn = ui::element(canvas, "DeleteBoxOn", {0.5f, 0.0f}, {0, kPanelHeight + 110}, boxSize);
  ui::image(boxOn, art::ui::kDeleteBoxOn).raycastTarget = false;
  boxOff.SetActive(false);
  boxOn.SetActive(false);
  c.DeleteBoxOff = &boxOff;
  c.DeleteBoxOn = &boxOn;

  // The finished look.
  GameObject& saved = ui::element(canvas, "SAVEDtext", {0.5f, 1.0f}, {0, -105}, BannerPlace::kSize);
  ui::image(saved, art::ui::kBoardTitle).raycastTarget = false;
  ui::label(saved, eng::tr("완성!"), 76, Color::white());
  saved.SetActive(false);
  saved.addComponent<BannerPlace>();
  c.SAVEDtext = &saved;
  c.moreBtn = &ui::button(canvas, "moreBtn", art::ui::kBtnMore, {0.5f, 0.0f}, {-150, 170}, {190, 190},
                          nullptr, &c)
                   .gameObject();
  c.replayBtn = &ui::button(canvas, "replayBtn", art::ui::kBtnReplay, {0.5f, 0.0f}, {150, 170}, {190, 190},
                            [&c] { c.ReplayGame(); }, &c)
                     .gameObject();
  buildCaptureChoices(scene, *c.moreBtn, *c.replayBtn, c);
  c.moreBtn->SetActive(false);
  c.replayBtn->SetActive(false);
  co_yield 0.6f;

  buildBoards(canvas, c);
  buildDressingRoom(scene, list2, room, c);
  co_yield 0.8f;
  // The colour controls belong to the dressing panel: they leave with it for the finished look.
  buildPaletteContent(list2, room, c);
  applyStartingColors(room);
  buildClosetBoard(scene, list2, room, c);
  buildLookPicture(scene, canvas, *c.moreBtn->findChild("captureChoices"), c);
  buildOutfitTools(scene, list2, room, c);
  // The swatches are collected at start-up from shown lists; the lists close right after.
  for (GameObject* list : {room.haircolorList, room.shirtcolorList, room.skirtcolorList, room.eyescolorList,
                           room.outercolorList, room.backgroundcolorList})
    if (list) list->SetActive(true);
  scene.createRoot("DressingRoomStart").addComponent<DressingRoomStart>().room = &room;
  // Boards lie over everything else of the interface.
  for (GameObject* bd : {c.modelLookNotice, c.menuBd, c.exitBd, c.BGItemBd, c.EventXmasBd,
                         c.customHairAccColorResetBd, c.customShoesExColorResetBd})
    if (bd) bd->setAsLastSibling();
  buildLookLink(scene, canvas, *c.moreBtn->findChild("captureChoices"), room, c);
  buildToast(scene);
  saved.getComponent<BannerPlace>()->decorations = {scene.rootByName("Sticker2"),
                                                    scene.rootByName("Balloon2")};
  // A message ends with its screen: the dressing panel tells dressing from the finished look
  // (and from the model look), the boards tell themselves.
  if (GameObject* toasts = scene.rootByName("ToastCanvas"))
    if (auto* toast = toasts->getComponent<Toast>())
      toast->screens = {c.GirlList2, c.GirlList1, room.closetBd, c.menuBd, c.EventXmasBd};
}

}  // namespace lumi
