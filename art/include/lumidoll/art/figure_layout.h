// The figure's layer rig and the item catalogues, as drawn by the art generator.
//
// Everything here describes what `lumi_artgen` writes into the asset folder
// (atlas pages plus manifest.json), so that the scene builders, the preview
// figures and the tests share one source of truth.
//
// Coordinates and scale
// ---------------------
// * The world camera shows 19.2 world units vertically; the UI canvas is
//   1080 x 1920 reference pixels. A sprite with ppu 100 therefore shows one
//   sprite pixel per canvas pixel.
// * Figure layers are drawn at kFigurePpu pixels per world unit, the set the game
//   keeps loaded (small previews draw from it), and again at kFigureDensePpu as
//   "<name>@2x", each alone on a page the game loads when it draws the layer that
//   large (a 1080-wide screen shows 100 pixels per unit).
// * Every figure layer sprite has its pivot at the FIGURE ORIGIN: the point on
//   the ground midway between the soles of the feet. Each part object therefore
//   sits at local position (0, 0) under "Girl2" and all layers line up. The
//   figure stands upward from there: soles at y = 0, top of the head at about
//   y = kFigureHeight (world y grows upward).
//
// Empty entries
// -------------
// A catalogue entry that is the empty string "" means "nothing drawn" on that
// layer: give the renderer no sprite. Item 0 of Dresses, DressEx, Shirt,
// Shirtextra, Skirt, Skirtextra, OuterWear, OuterExtra, Hat, Glasses, Ears,
// Purses, Necks, Socks, Hair_Ex and Patterns is empty (nothing worn); many
// accessory/extra entries of other items are empty too (that item has no
// extra piece). Event_Christmas_Sprite entry 8 is empty (unused).
// List icons: every category a player picks from has icons of its own, drawn for
// the item cell (list_cell.h): catalogue "Icon_<first catalogue>" (entry k is item
// k's icon, "" where it has none). Where an entry is empty use the item's first
// non-empty catalogue sprite scaled into the cell; for an item whose sprites are
// all empty use kIconNone (ui_sprites.h).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace lumi::art {

inline constexpr float kFigurePpu = 50.0f;   // figure layers, stickers excluded
inline constexpr float kFigureDensePpu = 100.0f;  // their denser twins, "<name>@2x"
inline constexpr const char* kDenseSuffix = "@2x";
inline constexpr float kItemPpu = 100.0f;    // stickers, balloons, pattern tiles
inline constexpr float kFigureHeight = 10.4f;  // soles to the top of the hair, world units
inline constexpr float kFigureWidth = 6.0f;    // widest hair styles, world units
// Where the face sits above the figure origin (eye line), for cameras/previews.
inline constexpr float kFigureEyeY = 7.7f;

// Which colour target tints a layer by multiplication (the numbers are the
// game's colour target numbers; the extra kinds are the hair colour's other
// uses). Tinted layers are drawn in white and light greys.
enum class Tint : int {
  None = -1,       // drawn in its own colours, never tinted
  Hair = 0,        // the four hair layers and EyesColor2 take the hair colour
  Shirt = 1,
  Skirt = 2,
  Outer = 3,
  Eyes = 4,        // EyesHighLight2
  HairAcc = 5,     // the four hair-accessory layers
  Background = 6,
  ShoeEx = 7,
  HairGlare = 8,   // the glare colour that goes with the hair colour
  Eyebrows = 9,    // the hair colour with alpha 190
};

// One child of "Girl2". The table below is in hierarchy order: create the part
// objects in this order, so that layers sharing a sorting order (for example
// "HairBack2" and "HairBackAcc2") draw the accessory over the hair.
struct FigureLayer {
  const char* object;     // part object name under "Girl2"
  const char* catalogue;  // manifest catalogue shown on this layer, or nullptr
  const char* sprite;     // fixed sprite for body parts (catalogue == nullptr)
  int order;              // starting sorting order
  Tint tint;              // colour target, Tint::None when not tinted
  bool shown;             // shown at the start of the scene
};

inline constexpr bool tinted(const FigureLayer& l) { return l.tint != Tint::None; }

// Draw orders that the item handlers switch between.
inline constexpr int kHairBackOrder = 3;
inline constexpr int kHairBackFrontOrder = 41;   // styles falling in front of the shoulders
inline constexpr int kHairExtraBehindOrder = 2;  // styles hanging behind the body
inline constexpr int kHairExtraFrontOrder = 47;
inline constexpr int kBlushOrder = 19;
inline constexpr int kBlushOverAllOrder = 81;    // face decorations over everything
inline constexpr int kHatOrder = 77;
inline constexpr int kHatBehindOrder = 2;        // hats that sit behind the head
inline constexpr int kSkirtUnderTopOrder = 30;   // Skirt2; Skirtextra2 is one more
inline constexpr int kSkirtOverTopOrder = 35;    // Skirt2; Skirtextra2 is one more

// Special item numbers (which art stands for them).
inline constexpr std::array<int, 5> kHairBackFrontItems{22, 25, 28, 29, 34};
inline constexpr std::array<int, 9> kHairExtraBehindItems{19, 20, 31, 32, 33, 36, 39, 40, 41};
inline constexpr std::array<int, 2> kBlushOverAllItems{24, 25};
inline constexpr std::array<int, 2> kHatBehindItems{24, 25};

template <std::size_t N>
constexpr bool contains(const std::array<int, N>& items, int k) {
  for (int i : items)
    if (i == k) return true;
  return false;
}
constexpr int hairBackOrderFor(int k) {
  return contains(kHairBackFrontItems, k) ? kHairBackFrontOrder : kHairBackOrder;
}
constexpr int hairExtraOrderFor(int k) {
  return contains(kHairExtraBehindItems, k) ? kHairExtraBehindOrder : kHairExtraFrontOrder;
}
constexpr int blushOrderFor(int k) {
  return contains(kBlushOverAllItems, k) ? kBlushOverAllOrder : kBlushOrder;
}

// Fixed body sprites.
inline constexpr const char* kSpriteBody = "fig_body";          // skin: torso, arms, legs
inline constexpr const char* kSpriteHead = "fig_head";          // skin: head and neck
inline constexpr const char* kSpriteDressbody = "fig_dressbody";  // plain slip, worn without a dress
inline constexpr const char* kSpriteShirtbody = "fig_shirtbody";  // under-top shown with a shirt
inline constexpr const char* kSpriteBackground = "bg_color";      // see "Background" below

// clang-format off
inline constexpr std::array<FigureLayer, 35> kFigureLayers{{
    {"Hat2",           "Hat",           nullptr,          kHatOrder,            Tint::None,      true},
    {"HairExtra2",     "Hair_Ex",       nullptr,          kHairExtraFrontOrder, Tint::Hair,      true},
    {"HairExtraAcc2",  "Hair_Ex_Acc",   nullptr,          kHairExtraFrontOrder, Tint::HairAcc,   true},
    {"HairBack2",      "Hair_B",        nullptr,          kHairBackOrder,       Tint::Hair,      true},
    {"HairBackAcc2",   "Hair_B_Acc",    nullptr,          kHairBackOrder,       Tint::HairAcc,   true},
    {"Body2",          nullptr,         kSpriteBody,      5,                    Tint::None,      true},
    {"Socks2",         "Socks",         nullptr,          6,                    Tint::None,      true},
    {"Shoe2",          "Shoes",         nullptr,          7,                    Tint::None,      true},
    {"ShoeEx2",        "ShoesEx",       nullptr,          8,                    Tint::ShoeEx,    true},
    {"Dressbody2",     nullptr,         kSpriteDressbody, 10,                   Tint::None,      true},
    {"Head2",          nullptr,         kSpriteHead,      14,                   Tint::None,      true},
    {"Mouth2",         "Mouth",         nullptr,          17,                   Tint::None,      true},
    {"Blush2",         "Blush",         nullptr,          kBlushOrder,          Tint::None,      true},
    {"EyesColor2",     "EyesColor",     nullptr,          20,                   Tint::Hair,      true},
    {"EyesHighLight2", "EyesHighLight", nullptr,          21,                   Tint::Eyes,      true},
    {"Eyes2",          "Eyes",          nullptr,          22,                   Tint::None,      true},
    {"Dress2",         "Dresses",       nullptr,          26,                   Tint::None,      true},
    {"DressEx2",       "DressEx",       nullptr,          27,                   Tint::None,      true},
    {"Shirtbody2",     nullptr,         kSpriteShirtbody, 29,                   Tint::None,      false},
    {"Skirt2",         "Skirt",         nullptr,          kSkirtUnderTopOrder,  Tint::Skirt,     true},
    {"Skirtextra2",    "Skirtextra",    nullptr,          kSkirtUnderTopOrder + 1, Tint::None,   true},
    {"Shirt2",         "Shirt",         nullptr,          33,                   Tint::Shirt,     true},
    {"Shirtextra2",    "Shirtextra",    nullptr,          34,                   Tint::None,      true},
    {"Neck2",          "Necks",         nullptr,          37,                   Tint::None,      true},
    {"OuterWear2",     "OuterWear",     nullptr,          38,                   Tint::Outer,     true},
    {"OuterExtra2",    "OuterExtra",    nullptr,          39,                   Tint::None,      true},
    {"Bag2",           "Purses",        nullptr,          44,                   Tint::None,      true},
    // Earrings hang from the ears, under the side hair and the fringe.
    {"Ear2",           "Ears",          nullptr,          44,                   Tint::None,      true},
    {"HairSide2",      "Hair_S",        nullptr,          45,                   Tint::Hair,      true},
    {"HairSideAcc2",   "Hair_S_Acc",    nullptr,          46,                   Tint::HairAcc,   true},
    {"HairFront2",     "Hair_F",        nullptr,          50,                   Tint::Hair,      true},
    {"Hairglare2",     "Hairglare",     nullptr,          51,                   Tint::HairGlare, true},
    {"HairFrontAcc2",  "Hair_F_Acc",    nullptr,          52,                   Tint::HairAcc,   true},
    // Eyebrows show through the fringe: drawn over it, at alpha 190.
    {"Eyebrows2",      "Eyebrows",      nullptr,          53,                   Tint::Eyebrows,  true},

    {"Glasses2",       "Glasses",       nullptr,          60,                   Tint::None,      true},
}};
// clang-format on

// Background. kSpriteBackground ("bg_color") is a plain white square (ppu 1, 24 x 24 world units,
// pivot at its centre) that covers the whole view; the background colour target
// tints it. It is not a child of "Girl2" and the preview figures have none.
//
// Background patterns. Pattern k (k >= 1) is one seamless square tile sprite,
// catalogue "Patterns" entry k (entry 0 is "": no pattern), at ppu 100, pivot
// at the tile's centre, kPatternTileUnits world units wide. A pattern object
// BGpattern[k] is a parent holding kPatternColumns x kPatternRows copies of the
// tile side by side (centred on the camera), drawn at kPatternOrder, in front
// of the background colour and behind the figure. The pattern tiles are drawn
// in their own translucent colours and are not tinted.
inline constexpr float kPatternTileUnits = 2.56f;
inline constexpr int kPatternColumns = 6;
inline constexpr int kPatternRows = 9;
inline constexpr int kPatternOrder = -10;
inline constexpr int kBackgroundOrder = -20;
inline constexpr int kPatternEventItem = 11;  // the Christmas pattern, after 1..10

// Catalogues and the least number of entries each holds in the manifest.
// `first` is the category's first catalogue, whose length is the item count;
// the category's other catalogues are at least as long.
struct CatalogueInfo {
  const char* name;
  const char* first;
  int minEntries;
};
// clang-format off
inline constexpr std::array<CatalogueInfo, 36> kCatalogues{{
    {"Hair_F", "Hair_F", 30},         {"Hair_F_Acc", "Hair_F", 30},   {"Hairglare", "Hair_F", 30},
    {"Hair_S", "Hair_S", 30},         {"Hair_S_Acc", "Hair_S", 30},
    {"Hair_B", "Hair_B", 36},         {"Hair_B_Acc", "Hair_B", 36},
    {"Hair_Ex", "Hair_Ex", 43},       {"Hair_Ex_Acc", "Hair_Ex", 43},
    {"Dresses", "Dresses", 12},       {"DressEx", "Dresses", 12},
    {"Shoes", "Shoes", 15},           {"ShoesEx", "Shoes", 16},
    {"Ears", "Ears", 8},              {"Purses", "Purses", 10},       {"Necks", "Necks", 12},
    {"Socks", "Socks", 12},           {"Mouth", "Mouth", 15},
    {"Shirt", "Shirt", 20},           {"Shirtextra", "Shirt", 20},
    {"Eyes", "Eyes", 20},             {"EyesColor", "Eyes", 20},      {"EyesHighLight", "Eyes", 20},
    {"Blush", "Blush", 27},
    {"Skirt", "Skirt", 20},           {"Skirtextra", "Skirt", 20},
    {"Hat", "Hat", 26},
    {"Eyebrows", "Eyebrows", 12},
    {"OuterWear", "OuterWear", 15},   {"OuterExtra", "OuterWear", 15},
    {"Glasses", "Glasses", 10},
    {"Sticker", "Sticker", 10},
    {"Balloons", "Balloons", 4},
    {"Patterns", "Patterns", 12},     // 0 none, 1..10 regular, 11 the event pattern
    {"Event_Christmas_Sprite", "Event_Christmas_Sprite", 22},
    {"MenuIcons", "MenuIcons", 22},
}};
// clang-format on

// The regular shoe count; the event shoe of grant 2 lands at this index of
// Shoes, so ShoesEx already holds its detail there.
inline constexpr int kRegularShoes = 15;

// Event_Christmas_Sprite: what each entry is and which catalogue a grant
// appends it to ("" for entry 8, which is unused).
struct EventEntry {
  int index;
  const char* appendsTo;
};
// clang-format off
inline constexpr std::array<EventEntry, 22> kChristmasEntries{{
    {0, "Hat"}, {1, "Dresses"}, {2, "Shoes"}, {3, "Dresses"}, {4, "Hat"}, {5, "Blush"},
    {6, "Dresses"}, {7, "Dresses"}, {8, ""}, {9, "DressEx"}, {10, "DressEx"}, {11, "DressEx"},
    {12, "DressEx"}, {13, "Sticker"}, {14, "Sticker"}, {15, "Sticker"}, {16, "Sticker"},
    {17, "Sticker"}, {18, "Sticker"}, {19, "Sticker"}, {20, "Sticker"}, {21, "Necks"},
}};
// clang-format on
inline constexpr int kChristmasUnusedEntry = 8;

// The category panels in menu order: MenuIcons entry i is the icon of menu
// toggle i, which opens panel i. The panels the game's rules name are at their
// required places (hair 0-3, eyes 5, shirt 8, skirt 9, outerwear 10, shoes 13,
// stickers with the reset button 19, background 21).
// clang-format off
inline constexpr std::array<const char*, 22> kMenuPanels{{
    "front hair", "side hair", "back hair", "extra hair", "eyebrows", "eyes", "mouth", "blush",
    "shirt", "skirt", "outerwear", "dress", "socks", "shoes", "hat", "glasses", "ears",
    "necklace", "bag", "sticker", "balloon", "background",
}};
// clang-format on

inline constexpr const char* kManifestFile = "manifest.json";
inline constexpr const char* kFontFile = "font.ttf";
inline constexpr const char* kFontBoldFile = "font_bold.ttf";
inline constexpr const char* kFontRoundFile = "font_round.ttf";
inline constexpr const char* kClickSoundFile = "click.wav";
inline constexpr const char* kWindowIconFile = "window_icon.png";  // the icon, 128 px
inline constexpr int kWindowIconSize = 128;

}  // namespace lumi::art
