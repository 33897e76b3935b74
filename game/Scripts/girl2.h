#pragma once
// The dressing room: the outfit on the figure "Girl2", the item catalogues and their toggle
// lists, the item handlers, the category menu, the done flow, the palette colours, and the
// stickers and balloons placed on the picture. The class is large; its code is split by
// concern: girl2_dressing.cpp (start-up, catalogues, item handlers, menu, done flow),
// girl2_dresser.cpp (putting an outfit or one item on the figure or on a slot's preview, by
// the wardrobe's rows in game/wardrobe/Wardrobe.h), girl2_palette.cpp (palettes and custom
// colours, the saved-slot palette repair), girl2_stickers.cpp (placing stickers and balloons)
// and girl2_closet.cpp (the closet: slots, their preview figures and the closet board).
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/wardrobe/Palette.h"

namespace lumi {
struct Outfit;
}  // namespace lumi
namespace eng {
struct Sprite;
class SpriteRenderer;
class Toggle;
class Image;
class Text;
}  // namespace eng

// A catalogue: the sprites of one layer, by item number; null draws nothing.
using SpriteArray = std::vector<const eng::Sprite*>;
using ToggleArray = std::vector<eng::Toggle*>;
using ObjectArray = std::vector<eng::GameObject*>;
class PartLookup;

class girl2 : public eng::Component {
  ENG_COMPONENT(girl2)
 public:
  // ---- renderers of the figure's part objects ----
  eng::SpriteRenderer* spriteHairF = nullptr;
  eng::SpriteRenderer* spriteHairFAcc = nullptr;
  eng::SpriteRenderer* spriteHairGlare = nullptr;
  eng::SpriteRenderer* spriteHairS = nullptr;
  eng::SpriteRenderer* spriteHairSAcc = nullptr;
  eng::SpriteRenderer* spriteHairB = nullptr;
  eng::SpriteRenderer* spriteHairBAcc = nullptr;
  eng::SpriteRenderer* spriteHairEx = nullptr;
  eng::SpriteRenderer* spriteHairExAcc = nullptr;
  eng::SpriteRenderer* spriteShoesEx = nullptr;
  eng::SpriteRenderer* spriteShirt = nullptr;
  eng::SpriteRenderer* spriteEyesHighLight = nullptr;
  eng::SpriteRenderer* spriteSkirt = nullptr;
  eng::SpriteRenderer* spriteSkirtex = nullptr;
  eng::SpriteRenderer* spriteHat = nullptr;
  eng::SpriteRenderer* spriteOuter = nullptr;
  eng::SpriteRenderer* spriteBackground = nullptr;
  eng::GameObject* HairGlare2 = nullptr;
  eng::GameObject* EyesColor2 = nullptr;
  eng::GameObject* Eyebrows2 = nullptr;

  // ---- catalogues ----
  SpriteArray Hair_F, Hair_F_Acc, Hairglare;
  SpriteArray Hair_S, Hair_S_Acc;
  SpriteArray Hair_B, Hair_B_Acc;
  SpriteArray Hair_Ex, Hair_Ex_Acc;
  SpriteArray Dresses, DressEx;
  SpriteArray Shoes, ShoesEx;
  SpriteArray Ears, Purses, Necks, Socks, Mouth;
  SpriteArray Shirt, Shirtextra;
  SpriteArray Eyes, EyesColor, EyesHighLight;
  SpriteArray Blush;
  SpriteArray Skirt, Skirtextra;
  ObjectArray BGpattern;
  SpriteArray Hat;
  SpriteArray Eyebrows;
  SpriteArray OuterWear, OuterExtra;
  SpriteArray Glasses;
  SpriteArray Sticker;
  SpriteArray Event_Christmas_Sprite;
  ObjectArray Event_Christmas_Icon;

  // ---- item lists and their toggles ----
  eng::GameObject* hair_F_List = nullptr;
  eng::GameObject* hair_B_List = nullptr;
  eng::GameObject* hair_S_List = nullptr;
  eng::GameObject* hair_Ex_List = nullptr;
  eng::GameObject* dressList = nullptr;
  eng::GameObject* shoeList = nullptr;
  eng::GameObject* earList = nullptr;
  eng::GameObject* purseList = nullptr;
  eng::GameObject* neckList = nullptr;
  eng::GameObject* socksList = nullptr;
  eng::GameObject* mouthList = nullptr;
  eng::GameObject* shirtList = nullptr;
  eng::GameObject* eyesList = nullptr;
  eng::GameObject* blushList = nullptr;
  eng::GameObject* skirtList = nullptr;
  eng::GameObject* BGcList = nullptr;
  eng::GameObject* hatList = nullptr;
  eng::GameObject* eyebrowsList = nullptr;
  eng::GameObject* outerwearList = nullptr;
  eng::GameObject* glassesList = nullptr;
  eng::GameObject* stickerList = nullptr;
  ToggleArray allhair_F, allhair_B, allhair_S, allhair_Ex;
  ToggleArray alldresses, allshoes, allears, allbags, allnecks, allsocks, allmouth;
  ToggleArray allshirt, alleyes, allblush, allskirt, allBGc, allhat, alleyebrows;
  ToggleArray allouterwear, allglasses, allsticker;
  eng::GameObject* DressGrid = nullptr;
  eng::GameObject* NeckGrid = nullptr;
  eng::GameObject* StickerGrid = nullptr;

  // ---- item indexes (the closet keeps the same fields per slot) ----
  int hairFint = 0, hairBint = 0, hairSint = 0, hairEint = 0, dressint = 0, shoesint = 0;
  int earsint = 0, bagint = 0, necksint = 0, socksint = 0, mouthint = 0, shirtint = 0;
  int eyesint = 0, blushint = 0, skirtint = 0, BGpatternint = 0, hatint = 0, eyebrowsint = 0;
  int outerwearint = 0, glassesint = 0;

  bool hatlayerchange = false;
  int defaultSlotCount = 28;

  // ---- category menu and dressing flow ----
  eng::GameObject* menuList = nullptr;
  ToggleArray menuTgle;
  eng::GameObject* itemList = nullptr;
  eng::GameObject* HCCBtn = nullptr;
  eng::GameObject* SCCBtn = nullptr;
  eng::GameObject* SKCCBtn = nullptr;
  eng::GameObject* OWCCBtn = nullptr;
  eng::GameObject* EyeCCBtn = nullptr;
  eng::GameObject* ShoesExCBtn = nullptr;
  eng::GameObject* BGCCBtn = nullptr;
  eng::GameObject* TopLChangeBtn = nullptr;
  eng::Toggle* TopLayerChangeToggle = nullptr;
  eng::GameObject* BGitemresetBtn = nullptr;

  // ---- colours ----
  std::vector<eng::Color> paletteColor;
  std::vector<eng::Color> paletteColor_hairGlare;
  eng::Color HairAccDefaultColor{};
  int hairColorint = 0, shirtColorint = 0, skirtColorint = 0, outerColorint = 0;
  int eyesColorint = 0, hairAccColorint = 0, backgroundColorint = 0, shoesExColorint = 0;
  eng::GameObject* colorlist = nullptr;
  eng::GameObject* haircolorList = nullptr;
  eng::GameObject* shirtcolorList = nullptr;
  eng::GameObject* skirtcolorList = nullptr;
  eng::GameObject* eyescolorList = nullptr;
  eng::GameObject* outercolorList = nullptr;
  eng::GameObject* backgroundcolorList = nullptr;
  ToggleArray allhaircolor, allshirtcolor, allskirtcolor, alleyescolor, alloutercolor;
  std::array<eng::GameObject*, 8> colorSliderObj{};
  eng::Image* hairColorBoximg = nullptr;
  eng::Image* shirtColorBoximg = nullptr;
  eng::Image* skirtColorBoximg = nullptr;
  eng::Image* outerColorBoximg = nullptr;
  eng::Image* eyesColorBoximg = nullptr;
  eng::Image* hairAccColorBoximg = nullptr;
  eng::Image* BGColorBoximg = nullptr;
  eng::Image* ShoesExColorBoximg = nullptr;
  // Colour indexes with a meaning of their own, and the fixed colours of the targets
  // (game/wardrobe/Palette.h holds them; these are the dressing room's names for them).
  static constexpr int kPaletteSize = lumi::palette::kSize;
  static constexpr int kCustomColor = lumi::palette::kCustomColor;
  static constexpr int kNoEyeColor = lumi::palette::kNoEyeColor;
  static constexpr int kDefaultHairColor = lumi::palette::kDefaultHairColor;
  static constexpr int kDefaultShirtColor = lumi::palette::kDefaultShirtColor;
  static constexpr int kDefaultSkirtColor = lumi::palette::kDefaultSkirtColor;
  static constexpr int kDefaultOuterColor = lumi::palette::kDefaultOuterColor;
  static constexpr int kDefaultBackgroundColor = lumi::palette::kDefaultBackgroundColor;
  static constexpr int kEyebrowAlpha = lumi::palette::kEyebrowAlpha;
  static constexpr eng::Color kHairAccDefaultColor = lumi::palette::kHairAccDefaultColor;
  static constexpr eng::Color kShoesExDefaultColor = lumi::palette::kShoesExDefaultColor;
  static constexpr eng::Color kCustomHairGlare = lumi::palette::kCustomHairGlare;
  static constexpr eng::Color kNoEyeHighlight = lumi::palette::kNoEyeHighlight;

  // ---- start-up and catalogues (girl2_dressing.cpp) ----
  void Start() override;
  void reloadItem();
  void GridLayoutSizeChange(const SpriteArray& sprite, eng::GameObject* Goj);
  SpriteArray ItemListAdd(int item, const SpriteArray& sprite);
  ObjectArray ItemListAdd_Gobj(eng::GameObject* obj, const ObjectArray& Gobj);
  void Christmas_ItemGet(int i);
  void LoadToggleOnFromInt(eng::GameObject* List, int nowi, int loadi);
  void CheckPoints();

  // ---- item handlers (girl2_dressing.cpp) ----
  // Dresses the figure in the pressed item of a category's list, when it was turned on: the
  // wardrobe's row says how the pressed item is read and which layers show it (girl2_dresser.cpp).
  void wear(int category, bool on);
  // The lists' handlers, each one category of the wardrobe.
  void HairOn(bool on);
  void HairSOn(bool on);
  void HairBOn(bool on);
  void HairExOn(bool on);
  void DressOn(bool on);
  void BlushOn(bool on);
  void ShoeOn(bool on);
  void NeckOn(bool on);
  void EarsOn(bool on);
  void PurseOn(bool on);
  void SocksOn(bool on);
  void MouthOn(bool on);
  void GlassesOn(bool on);
  void ShirtOn(bool on);
  void EyesOn(bool on);
  void SkirtOn(bool on);
  void OuterOn(bool on);
  void BGcOn();
  void HatOn(bool on);
  void EyebrowsOn(bool on);
  void TopchangeClick(bool on);

  // ---- menu and done flow (girl2_dressing.cpp) ----
  void MenuChange(bool on);
  void DoneChange();
  eng::Routine ReadyNext();

  // ---- stickers and balloons (girl2_stickers.cpp) ----
  // Templates of a placed sticker (sprite renderer, trigger area, MouseDrag) and of each
  // balloon kind, one per button of the balloon list (trigger area, MouseDragBalloon, a tap
  // bound to TextInput::BallonClick, the label on its first child).
  eng::GameObject* StickerPrefab = nullptr;
  ObjectArray BalloonPrefabs;
  // "Sticker2": its children, in child order, are the placed stickers a closet save stores.
  eng::GameObject* stickerParent = nullptr;
  eng::GameObject* BalloonParent = nullptr;
  // Bound to every button of the sticker list and of the balloon list: the pressed button's
  // position among its siblings picks the sticker or the balloon kind.
  void StickerOn();
  void BalloonOn();

  // ---- palettes and custom colours (girl2_palette.cpp) ----
  // Entry i of the palette and of the hair-glare table (white outside 0 to 42); the tables
  // that buildPaletteTables puts in paletteColor and paletteColor_hairGlare.
  static eng::Color paletteEntry(int i);
  static eng::Color hairGlareEntry(int i);
  // Builds paletteColor, paletteColor_hairGlare and HairAccDefaultColor.
  void buildPaletteTables();
  // The default colour indexes of a new dressing-room start.
  void setDefaultColorIndexes();
  // Shows colorlist and takes the six palette lists from its children by name.
  void takePaletteLists();
  void HairColorPaletteShow();
  void ShirtColorPaletteShow();
  void SkirtColorPaletteShow();
  void EyesColorPaletteShow();
  void OuterColorPaletteShow();
  void BackgroundColorPaletteShow();
  void HideColorList();
  void hairColorChangeOn();
  void shirtColorChangeOn();
  void skirtColorChangeOn();
  void outerColorChangeOn();
  void backgroundColorChangeOn();
  void eyesColorChangeOn();
  void customeHairColorChangeOn();
  void customeHairAccColorChangeOn();
  void customeShirtColorChangeOn();
  void customeSkirtColorChangeOn();
  void customeOuterColorChangeOn();
  void customeEyesColorChangeOn();
  void customeBGColorchangeOn();
  void customeShoesExColorchangeOn();
  void hairAccColorReset();
  void shoesExColorReset();
  // The one-time repair of colour indexes saved under the older palette layout.
  void SlotSavedColorintToColor();
  // Start-up step: runs the repair when the record has not had it, then marks it done.
  void colorPaletteRecoveryCheck();
  // Puts a hair colour on the four hair layers, the eyebrows (alpha 190) and EyesColor2.
  void applyHairColor(eng::Color c);

  // ---- the dresser (girl2_dresser.cpp) ----
  // The room's fields by wardrobe category (game/wardrobe/Wardrobe.h) and colour target: the
  // item index field named by the row's key, the list's toggles, the colour index field.
  int& itemIndex(int category);
  int itemIndex(int category) const;
  int& colorIndex(int target);
  int colorIndex(int target) const;
  const ToggleArray& itemToggles(int category) const;
  // Every category's toggles, taken again from its list (reloadItem).
  void collectItemToggles();
  // Items the player can choose now in a category: its toggles, bounded by its catalogues.
  int itemsOffered(int category) const;
  // Whether item k is in every catalogue of the category (for the pattern: in BGpattern).
  bool itemFits(int category, int k) const;
  // Every catalogue by its name in the art, the names the wardrobe's rows use.
  struct CatalogueField {
    const char* name;
    SpriteArray girl2::*field;
  };
  static const std::vector<CatalogueField>& catalogueFields();
  const SpriteArray* catalogueNamed(std::string_view name) const;
  // The hair colour's logic, for any figure: the hair layers, the eyebrows at kEyebrowAlpha
  // and the eye colour layer.
  static void tintHair(eng::Color c, std::initializer_list<eng::SpriteRenderer*> hair,
                       eng::SpriteRenderer* eyebrows, eng::SpriteRenderer* eyesColor);
  // What differs between dressing the room's own figure and a slot's preview figure.
  struct DressStyle;

  // ---- the closet (girl2_closet.cpp) ----
  // The closet board, its two confirmation boards and, per slot, the slot panel (shown while
  // the slot is saved; child 3 holds the date label, the load and remove buttons are its
  // children), the save button (shown while it is empty) and the preview figure.
  eng::GameObject* closetBd = nullptr;
  eng::GameObject* slotLoadBd = nullptr;
  eng::GameObject* slotRemoveBd = nullptr;
  ObjectArray slotObj, slotSaveBtnObj, slotAvatar;
  // Per page, the containers of its four slot panels and of its four save buttons.
  ObjectArray ClosetSlotP, ClosetaddP;
  eng::GameObject* closetRightArrow = nullptr;
  eng::GameObject* closetLeftArrow = nullptr;
  eng::Text* PageTMP = nullptr;
  int currentPageint = 0;
  int loadSlotint = 0;
  int removeSlotint = 0;
  eng::GameObject* removeSlotClickobj = nullptr;
  static constexpr int kClosetPages = 10;
  static constexpr int kSlotsPerPage = 4;

  // Slot data: the outfit on the figure into slot a, slot loadint onto the figure (after the
  // caller has removed the placed stickers and reset the sticker counter), slot a emptied.
  void SaveClosetSlot(int a);
  void LoadClosetSlot(int loadint);
  void removeClosetSlot(int a);
  static std::string ColorToStringRound3(eng::Color color);
  static eng::Color StringToColor(const std::string& colorString);
  // The look on the figure, and an outfit put on the figure (the steps of a slot load). The
  // outfit's stickers are added to those already placed, each raising the sticker counter,
  // so a caller that replaces the look removes the placed ones and resets the counter first.
  // Values no dressing room produces (an item past its catalogue, a palette index outside
  // the palette, a sticker past the sticker catalogue) skip their layer or sticker with an
  // error line.
  lumi::Outfit captureOutfit() const;
  void applyOutfit(const lumi::Outfit& outfit);

  // Preview figures: slot a's preview from the record; every slot's at start-up.
  void slotPreview(int a);
  void slotImgLoad();

  // The board's handlers.
  void ShowClosetBd();
  void CloseClosetBd();
  void closetPage_Right();
  void closetPage_Left();
  void SaveCurrentSlot();
  void LoadCurrentSlot();
  void slotLoad_ok();
  void slotLoad_close();
  void removeCurrentSlot();
  void slotRemove_ok();
  void slotRemove_close();
  // The closet's Back-key check.
  void Update() override;

  static constexpr std::array<int, 21> kHairRepair{0, 1, 37, 4, 5, 6, 8, 11, 10, 13, 12,
                                                   14, 18, 19, 20, 3, 21, 17, 24, 25, 27};
  static constexpr std::array<int, 22> kShirtSkirtRepair{0, 2, 4, 5, 8, 9, 10, 13, 14, 18, 19,
                                                         20, 3, 21, 23, 24, 25, 26, 27, 11, 28, 29};
  static constexpr std::array<int, 18> kOuterRepair{0, 2, 4, 6, 8, 13, 14, 18, 19,
                                                    20, 3, 21, 26, 27, 24, 23, 9, 10};

  // An outfit's items with an error line for each the catalogues lack: that category takes
  // its item from `fallback` instead.
  lumi::Outfit fittedItems(const lumi::Outfit& wanted, const lumi::Outfit& fallback,
                           const std::string& what) const;

 private:
  // The item toggle the player pressed, or null when there is none or it is a menu button.
  eng::GameObject* pressedItem() const;
  // k from the pressed object's name (hair lists) or its position among its siblings.
  bool itemFromName(int& k) const;
  bool itemFromPosition(int& k) const;
  // Entry k of a catalogue onto a layer, with an error line when the catalogue lacks it.
  void putSprite(const SpriteArray& catalogue, int k, eng::SpriteRenderer* layer);
  // The dresser's steps (girl2_dresser.cpp).
  void dressItem(const PartLookup& parts, const DressStyle& style, int category, int k);
  void dressOrder(const PartLookup& parts, const DressStyle& style, int category, int k);
  void dressSkirtPlace(const PartLookup& parts, bool overTop);
  void dressColors(const PartLookup& parts, const DressStyle& style, const lumi::Outfit& o,
                   const std::string& what);
  void dressFigure(const PartLookup& parts, const DressStyle& style, const lumi::Outfit& o);
  // A closet load's steps on the room's own figure, and a slot preview.
  void dressLive(const lumi::Outfit& o);
  void dressLiveItems(const lumi::Outfit& o);
  void dressPreview(eng::GameObject& avatar, const lumi::Outfit& o, const std::string& what);
  // The lists mark an outfit's items: the old items' toggles off (the hair lists' toggles,
  // found by name, go on for the new ones at once), then the new ones on.
  void markItemToggles(const lumi::Outfit& next);
  void markLoadedToggles();
  void finishSelection(const std::string& logLine);
  void paletteSelection(eng::SpriteRenderer* layer, int& index);
  void togglePalette(eng::GameObject* list, int board);
};
