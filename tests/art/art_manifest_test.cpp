// Checks the asset folder that lumi_artgen writes against what the game
// needs of it: catalogue sizes and invariants, the Christmas entries, sprites
// inside their pages, the figure layer table and its special draw orders.
#include <cairo.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "lumidoll/art/figure_layout.h"
#include "lumidoll/art/likeness.h"
#include "lumidoll/art/list_cell.h"
#include "lumidoll/art/ui_sprites.h"

namespace fs = std::filesystem;
using nlohmann::json;
namespace art = lumi::art;

namespace {

const fs::path kAssets = LUMI_TEST_ASSET_DIR;

struct Page {
  cairo_surface_t* surface;
  int w, h;
};

class Manifest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::ifstream in(kAssets / art::kManifestFile);
    ASSERT_TRUE(in) << "no manifest in " << kAssets;
    m_ = json::parse(in);
    for (const auto& p : m_["pages"]) {
      cairo_surface_t* s = cairo_image_surface_create_from_png((kAssets / p.get<std::string>()).c_str());
      ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << p;
      pages_.push_back({s, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)});
    }
  }
  static void TearDownTestSuite() {
    for (auto& p : pages_) cairo_surface_destroy(p.surface);
    pages_.clear();
  }
  static std::vector<std::string> catalogue(const std::string& name) {
    if (!m_["catalogues"].contains(name)) return {};
    return m_["catalogues"][name].get<std::vector<std::string>>();
  }
  static bool hasSprite(const std::string& n) { return m_["sprites"].contains(n); }
  // Alpha of the atlas pixel at figure point (x, y) world units above the
  // figure origin, within the sprite's rectangle; 0 outside it.
  static int alphaAtFigurePoint(const std::string& sprite, double x, double y) {
    const json& s = m_["sprites"][sprite];
    double px = s["pivot"][0].get<double>() + x * s["ppu"].get<double>();
    double py = s["pivot"][1].get<double>() - y * s["ppu"].get<double>();
    if (px < 0 || py < 0 || px >= s["w"].get<int>() || py >= s["h"].get<int>()) return 0;
    const Page& p = pages_[s["page"].get<int>()];
    int ax = s["x"].get<int>() + int(px), ay = s["y"].get<int>() + int(py);
    const unsigned char* d = cairo_image_surface_get_data(p.surface);
    int stride = cairo_image_surface_get_stride(p.surface);
    return reinterpret_cast<const uint32_t*>(d + ay * stride)[ax] >> 24;
  }
  static json m_;
  static std::vector<Page> pages_;
};
json Manifest::m_;
std::vector<Page> Manifest::pages_;

TEST_F(Manifest, EveryCatalogueHoldsItsItemsAndMatchesItsCategory) {
  for (const auto& c : art::kCatalogues) {
    SCOPED_TRACE(c.name);
    auto entries = catalogue(c.name);
    EXPECT_GE(int(entries.size()), c.minEntries);
    // The second and third catalogues of a category cover every item of the first.
    EXPECT_GE(entries.size(), catalogue(c.first).size());
  }
}

TEST_F(Manifest, CatalogueEntriesNameSpritesOrAreEmpty) {
  for (const auto& [name, entries] : m_["catalogues"].items()) {
    for (size_t i = 0; i < entries.size(); ++i) {
      std::string e = entries[i];
      EXPECT_TRUE(e.empty() || hasSprite(e)) << name << "[" << i << "] = " << e;
    }
  }
}

TEST_F(Manifest, NothingItemsAreEmptyAndDefaultsAreDrawn) {
  struct Case {
    const char* catalogue;
    int item;
    bool empty;
  };
  const Case cases[] = {
      {"Dresses", 0, true}, {"Shirt", 0, true},  {"Patterns", 0, true}, {"Hat", 0, true},
      {"Hair_F", 0, false}, {"Hair_S", 0, false}, {"Hair_B", 0, false}, {"Eyes", 0, false},
      {"Mouth", 0, false},  {"Eyebrows", 0, false}, {"Shoes", 0, false}, {"Blush", 0, false},
  };
  for (const auto& c : cases) {
    auto entries = catalogue(c.catalogue);
    ASSERT_GT(int(entries.size()), c.item) << c.catalogue;
    EXPECT_EQ(entries[c.item].empty(), c.empty) << c.catalogue << "[" << c.item << "]";
  }
}

TEST_F(Manifest, ChristmasEntriesAndTheirPlacesInOtherCatalogues) {
  auto ev = catalogue("Event_Christmas_Sprite");
  ASSERT_EQ(ev.size(), art::kChristmasEntries.size());
  for (const auto& e : art::kChristmasEntries) {
    bool unused = e.index == art::kChristmasUnusedEntry;
    EXPECT_EQ(ev[e.index].empty(), unused) << "entry " << e.index;
    EXPECT_EQ(std::string(e.appendsTo).empty(), unused) << "entry " << e.index;
  }
  // Grant 2 appends the event shoe to Shoes only: ShoesEx must already hold
  // the entry where it lands. Grant 9 shows the event pattern's existing entry.
  EXPECT_EQ(int(catalogue("Shoes").size()), art::kRegularShoes);
  ASSERT_GT(int(catalogue("ShoesEx").size()), art::kRegularShoes);
  EXPECT_FALSE(catalogue("ShoesEx")[art::kRegularShoes].empty());
  ASSERT_GT(int(catalogue("Patterns").size()), art::kPatternEventItem);
  EXPECT_FALSE(catalogue("Patterns")[art::kPatternEventItem].empty());
}

TEST_F(Manifest, EverySpriteLiesInsideItsPage) {
  ASSERT_FALSE(pages_.empty());
  long long bytes = 0;
  for (const auto& p : pages_) {
    EXPECT_LE(p.w, 2048);
    EXPECT_LE(p.h, 2048);
    bytes += 4LL * p.w * p.h;
  }
  // The pages the game makes at the start: every page but those loaded on demand.
  long long start = bytes;
  for (const auto& i : m_.value("onDemandPages", json::array())) start -= 4LL * pages_[i.get<size_t>()].w * pages_[i.get<size_t>()].h;
  EXPECT_LT(start, 64LL << 20) << "the pages made at the start exceed the texture budget";
  for (const auto& [name, s] : m_["sprites"].items()) {
    SCOPED_TRACE(name);
    int page = s["page"], x = s["x"], y = s["y"], w = s["w"], h = s["h"];
    ASSERT_GE(page, 0);
    ASSERT_LT(page, int(pages_.size()));
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
    EXPECT_LE(x + w, pages_[page].w);
    EXPECT_LE(y + h, pages_[page].h);
    EXPECT_GT(s["ppu"].get<double>(), 0);
    if (s.contains("border")) {
      EXPECT_LE(s["border"][0].get<int>() + s["border"][2].get<int>(), w);
      EXPECT_LE(s["border"][1].get<int>() + s["border"][3].get<int>(), h);
    }
  }
}

TEST_F(Manifest, ListIconsAndDenseLayersLieOnPagesOfTheirOwnLoadedOnDemand) {
  // An open list needs only its own icons, and a figure only the dense layers it wears: each
  // list's icons, and each dense layer, lie on pages of their own, the pages the game loads
  // on demand, and those pages hold nothing else (a sprite the game needs at once on such a
  // page would be missing until something else drew from it).
  std::set<int> onDemand;
  for (const auto& i : m_.value("onDemandPages", json::array())) onDemand.insert(i.get<int>());
  std::map<int, std::string> groupOf;  // page -> the list or the dense layer it holds
  std::map<std::string, long long> groupBytes;
  const std::string dense = art::kDenseSuffix;
  for (const auto& [name, s] : m_["sprites"].items()) {
    int page = s["page"];
    const bool icon = name.rfind("icon_", 0) == 0;
    const bool twin = name.size() > dense.size() && name.substr(name.size() - dense.size()) == dense;
    EXPECT_EQ(onDemand.count(page) == 1, icon || twin) << name << " on page " << page;
    if (!icon && !twin) continue;
    std::string group = twin ? name : name.substr(5, name.find_last_of('_') - 5);
    auto [it, fresh] = groupOf.emplace(page, group);
    EXPECT_EQ(it->second, group) << "page " << page << " holds " << it->second << " and " << group;
    if (fresh) groupBytes[group] += 4LL * pages_[size_t(page)].w * pages_[size_t(page)].h;
    // A dense layer's page is cut to it (the gap and the rounding to 4 pixels aside).
    if (twin) {
      EXPECT_LE(4LL * pages_[size_t(page)].w * pages_[size_t(page)].h,
                4LL * (s["w"].get<int>() + 6) * (s["h"].get<int>() + 6))
          << name;
    }
  }
  EXPECT_FALSE(groupOf.empty());
  // The renderer keeps 12 MiB of on-demand pages: an open list's pages must fit.
  for (const auto& [group, bytes] : groupBytes) EXPECT_LE(bytes, 12LL << 20) << group;
}

TEST_F(Manifest, EveryFigureLayerHasADenseTwinOfTheSamePicture) {
  // The twin is drawn in place of the layer, lined up by the pivots: it must cover the same
  // part of the world: within two pixels of the layer's own density (the padding kept in
  // trimming, and a faintly covered edge pixel at one density and not the other).
  const double tol = 2.05 / art::kFigurePpu;
  for (const auto& l : art::kFigureLayers) {
    std::vector<std::string> names;
    if (l.catalogue) names = catalogue(l.catalogue);
    else names = {l.sprite};
    for (const auto& n : names) {
      if (n.empty()) continue;
      SCOPED_TRACE(n);
      ASSERT_TRUE(hasSprite(n + art::kDenseSuffix));
      const json &a = m_["sprites"][n], &b = m_["sprites"][n + art::kDenseSuffix];
      EXPECT_EQ(b["ppu"].get<double>(), art::kFigureDensePpu);
      auto extent = [](const json& s, const char* size, int axis) {
        const double ppu = s["ppu"].get<double>(), pivot = s["pivot"][axis].get<double>();
        return std::pair{-pivot / ppu, (s[size].get<double>() - pivot) / ppu};
      };
      for (int axis = 0; axis < 2; ++axis) {
        auto [a0, a1] = extent(a, axis ? "h" : "w", axis);
        auto [b0, b1] = extent(b, axis ? "h" : "w", axis);
        EXPECT_NEAR(a0, b0, tol) << "axis " << axis;
        EXPECT_NEAR(a1, b1, tol) << "axis " << axis;
      }
    }
  }
}

TEST_F(Manifest, SpritesDoNotOverlapOnAPage) {
  struct R {
    std::string n;
    int p, x, y, w, h;
  };
  std::vector<R> rs;
  for (const auto& [name, s] : m_["sprites"].items())
    rs.push_back({name, s["page"], s["x"], s["y"], s["w"], s["h"]});
  for (size_t i = 0; i < rs.size(); ++i)
    for (size_t j = i + 1; j < rs.size(); ++j) {
      const R &a = rs[i], &b = rs[j];
      bool overlap = a.p == b.p && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
      EXPECT_FALSE(overlap) << a.n << " overlaps " << b.n;
    }
}

TEST_F(Manifest, FigureLayersShareTheFigureScale) {
  for (const auto& l : art::kFigureLayers) {
    std::vector<std::string> names;
    if (l.catalogue) names = catalogue(l.catalogue);
    else names = {l.sprite};
    for (const auto& n : names)
      if (!n.empty()) {
        EXPECT_EQ(m_["sprites"][n]["ppu"].get<double>(), art::kFigurePpu) << n;
      }
  }
}

TEST_F(Manifest, LayersDrawnOverTheFaceLeaveItClear) {
  // Back hair in front of the shoulders (order 41) and hats behind the head
  // must not paint over the middle of the face.
  std::vector<std::string> sprites;
  for (int k : art::kHairBackFrontItems) sprites.push_back(catalogue("Hair_B")[k]);
  for (int k : art::kHairBackFrontItems) sprites.push_back(catalogue("Hair_B_Acc")[k]);
  for (const auto& n : sprites) {
    if (n.empty()) continue;
    EXPECT_EQ(alphaAtFigurePoint(n, 0, art::kFigureEyeY), 0) << n;
    EXPECT_EQ(alphaAtFigurePoint(n, 0.76, art::kFigureEyeY), 0) << n;
  }
}

TEST_F(Manifest, HatsOverTheCrownHideTheShineAndTheCowlick) {
  // A hat that covers the whole crown (its middle and both sides) covers, worn over any
  // fringe, every pixel of the hair's shine and of the fringe above the crown's top line,
  // where a cowlick stands: neither shows through the hat or under its brim.
  const double crownTop = art::kFigureHeight - 0.55;  // world units above the soles
  const std::vector<std::string> hats = catalogue("Hat");
  auto fringe = catalogue("Hair_F"), shine = catalogue("Hairglare");
  int covering = 0;
  for (size_t h = 0; h < hats.size(); ++h) {
    if (hats[h].empty() || art::contains(art::kHatBehindItems, int(h))) continue;
    bool whole = true;
    for (double x = -1.2; x <= 1.2; x += 0.1)
      for (double y = 9.35; y <= 9.7; y += 0.05) whole = whole && alphaAtFigurePoint(hats[h], x, y) >= 128;
    if (!whole) continue;
    ++covering;
    for (size_t k = 0; k < fringe.size(); ++k)
      for (double y = 8.0; y < 11.0; y += 0.03)
        for (double x = -2.4; x <= 2.4; x += 0.03) {
          if (alphaAtFigurePoint(hats[h], x, y) >= 128) continue;
          EXPECT_LT(alphaAtFigurePoint(shine[k], x, y), 16)
              << "the shine of fringe " << k << " shows beside " << hats[h] << " at " << x << ", " << y;
          if (y > crownTop) {
            EXPECT_LT(alphaAtFigurePoint(fringe[k], x, y), 16)
                << "fringe " << k << " pokes out of " << hats[h] << " at " << x << ", " << y;
          }
          if (alphaAtFigurePoint(shine[k], x, y) >= 16 || (y > crownTop && alphaAtFigurePoint(fringe[k], x, y) >= 16)) {
            x = y = 99;  // one failure a pair is enough
          }
        }
  }
  EXPECT_GT(covering, 3) << "too few hats cover the crown for the check to mean much";
}

// ------------------------------------------------------------ the drawings

lumi::art::SpriteView viewOf(const json& s, const std::vector<Page>& pages) {
  const Page& p = pages[s["page"].get<size_t>()];
  cairo_surface_flush(p.surface);
  return {cairo_image_surface_get_data(p.surface), cairo_image_surface_get_stride(p.surface), s["x"], s["y"],
          s["w"], s["h"], s["pivot"][0].get<double>(), s["pivot"][1].get<double>()};
}

TEST_F(Manifest, NoTwoItemsOfACategoryAreNearCopies) {
  // Every category a player picks from: its items, worn with all their layers,
  // differ in shape (the measure is the contact sheets' distinctness report).
  for (const auto& c : art::kCatalogues) {
    const std::string name = c.name;
    if (name != c.first || name == "Event_Christmas_Sprite" || name == "MenuIcons") continue;
    std::vector<std::vector<std::string>> cats;
    for (const auto& o : art::kCatalogues)
      if (name == o.first) cats.push_back(catalogue(o.name));
    art::LikenessFrame frame;
    for (const auto& cat : cats)
      for (const auto& e : cat)
        if (!e.empty()) frame.add(viewOf(m_["sprites"][e], pages_));
    std::vector<std::pair<int, art::ItemShape>> shapes;
    for (int i = 0; i < int(cats[0].size()); ++i) {
      art::ItemShape sh;
      bool any = false;
      for (const auto& cat : cats)
        if (i < int(cat.size()) && !cat[size_t(i)].empty())
          art::addToShape(viewOf(m_["sprites"][cat[size_t(i)]], pages_), frame, sh), any = true;
      if (any) shapes.push_back({i, std::move(sh)});
    }
    for (size_t a = 0; a < shapes.size(); ++a)
      for (size_t b = a + 1; b < shapes.size(); ++b)
        EXPECT_LT(art::likeness(shapes[a].second, shapes[b].second), art::kNearCopy)
            << name << " " << shapes[a].first << " and " << shapes[b].first << " look alike";
  }
}

TEST_F(Manifest, ListIconsFillHalfTheirCell) {
  // What the dressing room's list shows for an item: its list icon, else the first of its
  // category's sprites that draws something. Every one, fitted into an item cell, fills at
  // least half the cell by its bounding box: no slivers of hair, pairs of shoes far apart
  // or specks of mouths.
  std::vector<std::string> cats(art::kListIconCatalogues.begin(), art::kListIconCatalogues.end());
  for (const char* c : {"Sticker", "Balloons", "Patterns"}) cats.push_back(c);
  for (const std::string& first : cats) {
    std::vector<std::vector<std::string>> pictures{catalogue("Icon_" + first)};
    for (const auto& o : art::kCatalogues)
      if (first == o.first) pictures.push_back(catalogue(o.name));
    for (size_t k = 0; k < pictures[1].size(); ++k) {
      std::string shown;
      for (const auto& p : pictures)
        if (k < p.size() && !p[k].empty() && shown.empty()) shown = p[k];
      if (shown.empty()) continue;
      const art::SpriteView v = viewOf(m_["sprites"][shown], pages_);
      const double fill =
          art::listCellFill(v.data + size_t(v.y) * size_t(v.stride) + size_t(v.x) * 4, v.stride, v.w, v.h);
      EXPECT_GE(fill, art::kListMinFill) << first << " " << k << " (" << shown << ") is a sliver in its cell";
    }
  }
}

TEST_F(Manifest, HairAccessoriesSitOnTheirHair) {
  // A tie, clip or band is drawn where its hair is: most of it covers the hair
  // of the same item (no pin floating beside the hands or at the ankles).
  const std::pair<const char*, const char*> pairs[] = {
      {"Hair_F", "Hair_F_Acc"}, {"Hair_S", "Hair_S_Acc"}, {"Hair_B", "Hair_B_Acc"}, {"Hair_Ex", "Hair_Ex_Acc"}};
  for (const auto& [hairName, accName] : pairs) {
    auto hair = catalogue(hairName), acc = catalogue(accName);
    for (size_t k = 0; k < acc.size() && k < hair.size(); ++k) {
      if (acc[k].empty()) continue;
      ASSERT_FALSE(hair[k].empty()) << accName << " " << k << " has no hair to sit on";
      art::LikenessFrame frame;
      frame.add(viewOf(m_["sprites"][hair[k]], pages_));
      frame.add(viewOf(m_["sprites"][acc[k]], pages_));
      art::ItemShape h, a;
      art::addToShape(viewOf(m_["sprites"][hair[k]], pages_), frame, h);
      art::addToShape(viewOf(m_["sprites"][acc[k]], pages_), frame, a);
      int on = 0;
      for (size_t i = 0; i < a.cover.bits.size(); ++i) on += __builtin_popcountll(a.cover.bits[i] & h.cover.bits[i]);
      EXPECT_GE(on, a.cover.count / 3) << accName << " " << k << " floats beside its hair";
    }
  }
}

TEST_F(Manifest, SmallFacePiecesHaveSharpListIcons) {
  // One icon per item, empty exactly where the item draws nothing, and large
  // enough to fill an item cell without being blown up.
  for (const char* name : {"Mouth", "Blush", "Ears", "Eyebrows"}) {
    auto items = catalogue(name), icons = catalogue(std::string("Icon_") + name);
    ASSERT_EQ(icons.size(), items.size()) << name;
    for (size_t k = 0; k < items.size(); ++k) {
      EXPECT_EQ(icons[k].empty(), items[k].empty()) << name << " " << k;
      if (icons[k].empty()) continue;
      const json& s = m_["sprites"][icons[k]];
      EXPECT_GE(std::max(s["w"].get<int>(), s["h"].get<int>()), 120) << icons[k];
    }
  }
}

TEST_F(Manifest, InterfaceSpritesNamedInTheHeaderExist) {
  namespace ui = art::ui;
  std::vector<const char*> names = {
      ui::kTitleLogo, ui::kMenuBackground, ui::kLoadingBackground, ui::kLoadingBarTrack,
      ui::kLoadingBarFill, ui::kLoadingIcon, ui::kBtnPlay, ui::kBtnSoundOn, ui::kBtnSoundOff,
      ui::kBtnGirl1, ui::kBtnGirl2, ui::kBtnMenu, ui::kBtnDone, ui::kBtnCloset, ui::kBtnSave,
      ui::kBtnLoad, ui::kBtnRemove, ui::kBtnArrowLeft, ui::kBtnArrowRight, ui::kBtnOk,
      ui::kBtnReset, ui::kBtnCapture, ui::kBtnShare, ui::kBtnReplay, ui::kBtnMore, ui::kBtnClose,
      ui::kBtnEvent, ui::kBtnTopLayer, ui::kBtnSwap, ui::kBtnItemReset, ui::kBtnPicker,
      ui::kBtnUndo, ui::kBtnRedo, ui::kBtnRandom, ui::kLockBadge,
      ui::kBtnText, ui::kBtnTextAlt, ui::kBoard, ui::kBoardSmall, ui::kBoardTitle, ui::kEventBoard,
      ui::kDim, ui::kWhite, ui::kMenuBar, ui::kMenuTab, ui::kMenuTabOn, ui::kPanel, ui::kItemCell,
      ui::kItemCellOn, ui::kIconNone, ui::kEventTag, ui::kSwatch, ui::kSwatchRing, ui::kSwatchOn,
      ui::kSwatchNone, ui::kColorBox, ui::kColorBoxFrame, ui::kHexField, ui::kSliderTrack,
      ui::kSliderHandle, ui::kHueStrip, ui::kGradBase, ui::kGradRamp, ui::kClosetSlot,
      ui::kClosetEmpty, ui::kDateTag, ui::kDeleteBox, ui::kDeleteBoxOn, art::kSpriteBody,
      art::kSpriteHead, art::kSpriteDressbody, art::kSpriteShirtbody, art::kSpriteBackground};
  for (auto n : ui::kBtnGrant) names.push_back(n);
  for (auto n : ui::kColorButtons) names.push_back(n);
  for (auto n : names) EXPECT_TRUE(hasSprite(n)) << n;
  // The gradient pair stacks exactly only with equal sizes and borders.
  EXPECT_EQ(m_["sprites"][ui::kGradBase]["w"], m_["sprites"][ui::kGradRamp]["w"]);
  EXPECT_EQ(m_["sprites"][ui::kGradBase]["border"], m_["sprites"][ui::kGradRamp]["border"]);
  EXPECT_EQ(catalogue("MenuIcons").size(), art::kMenuPanels.size());
}

// The menu and the loading scene draw from the start pages alone, and those pages hold
// nothing else: a browser sends them with the first screens and the others after.
TEST_F(Manifest, FirstScreensHaveTheStartPagesToThemselves) {
  ASSERT_TRUE(m_.contains("startPages"));
  const int start = m_["startPages"].get<int>();
  EXPECT_GE(start, 1);
  EXPECT_LT(start, int(pages_.size())) << "the first screens would take every page";
  const std::set<std::string> first(art::ui::kFirstScreens.begin(), art::ui::kFirstScreens.end());
  for (const auto& [name, s] : m_["sprites"].items()) {
    const bool onStart = s["page"].get<int>() < start;
    EXPECT_EQ(onStart, first.count(name) == 1) << name << " on page " << s["page"];
  }
  // Small enough to come first: together well under one full page.
  long long area = 0;
  for (int i = 0; i < start; ++i) area += (long long)pages_[size_t(i)].w * pages_[size_t(i)].h;
  EXPECT_LE(area, 2048LL * 1024) << "the start pages have grown past half a page";
}

TEST_F(Manifest, AssetFolderHoldsFontsAndClick) {
  for (auto f : {art::kFontFile, art::kFontBoldFile, art::kFontRoundFile})
    EXPECT_GT(fs::file_size(kAssets / f), 100000u) << f;
  std::ifstream wav(kAssets / art::kClickSoundFile, std::ios::binary);
  char h[44];
  ASSERT_TRUE(wav.read(h, 44));
  EXPECT_EQ(std::string(h, 4), "RIFF");
  EXPECT_EQ(std::string(h + 8, 8), "WAVEfmt ");
  auto u16 = [&](int o) { return (unsigned char)h[o] | ((unsigned char)h[o + 1] << 8); };
  auto u32 = [&](int o) { return u16(o) | (u16(o + 2) << 16); };
  EXPECT_EQ(u16(20), 1);      // PCM
  EXPECT_EQ(u16(22), 1);      // mono
  EXPECT_EQ(u32(24), 44100);  // rate
  EXPECT_EQ(u16(34), 16);     // bits
}

// ------------------------------------------------------------ the layer table

TEST(FigureLayout, SpecialItemsGetTheirDrawOrders) {
  struct Case {
    int (*rule)(int);
    int item, order;
  };
  const Case cases[] = {
      {art::hairBackOrderFor, 22, 41}, {art::hairBackOrderFor, 23, 3},  {art::hairBackOrderFor, 34, 41},
      {art::hairBackOrderFor, 35, 3},  {art::hairBackOrderFor, 0, 3},   {art::hairExtraOrderFor, 20, 2},
      {art::hairExtraOrderFor, 41, 2}, {art::hairExtraOrderFor, 21, 47}, {art::hairExtraOrderFor, 42, 47},
      {art::blushOrderFor, 25, 81},    {art::blushOrderFor, 26, 19},    {art::blushOrderFor, 0, 19},
  };
  for (const auto& c : cases) EXPECT_EQ(c.rule(c.item), c.order) << "item " << c.item;
  EXPECT_TRUE(art::contains(art::kHatBehindItems, 24));
  EXPECT_TRUE(art::contains(art::kHatBehindItems, 25));
  EXPECT_FALSE(art::contains(art::kHatBehindItems, 23));
}

int orderOf(const char* object) {
  for (const auto& l : art::kFigureLayers)
    if (std::string(l.object) == object) return l.order;
  ADD_FAILURE() << "no layer " << object;
  return 0;
}

TEST(FigureLayout, StartingOrdersStackTheFigure) {
  // Pairs (lower, higher): the first draws under the second.
  const std::pair<const char*, const char*> below[] = {
      {"HairBack2", "Body2"},        {"HairBack2", "Head2"},        {"Body2", "Dressbody2"},
      {"Head2", "Blush2"},           {"Skirt2", "Shirt2"},          {"Skirtextra2", "Shirt2"},
      {"Shirt2", "OuterWear2"},      {"Dress2", "OuterWear2"},      {"Eyes2", "HairFront2"},
      {"Mouth2", "HairFront2"},      {"HairSide2", "HairFront2"},   {"HairFront2", "Hat2"},
      {"Hairglare2", "Hat2"},        {"HairFront2", "Eyebrows2"},        {"Socks2", "Shoe2"},           {"Shoe2", "ShoeEx2"},
      {"EyesColor2", "EyesHighLight2"}, {"EyesHighLight2", "Eyes2"}, {"Shirt2", "Shirtextra2"},
      // Earrings hang from the ears under the hair; glasses sit over the fringe.
      {"Head2", "Ear2"},             {"Ear2", "HairSide2"},         {"Ear2", "HairFront2"},
      {"HairFront2", "Glasses2"},
  };
  for (const auto& [lo, hi] : below) EXPECT_LT(orderOf(lo), orderOf(hi)) << lo << " vs " << hi;
  EXPECT_EQ(orderOf("Blush2"), art::kBlushOrder);
  EXPECT_EQ(orderOf("Hat2"), art::kHatOrder);
  EXPECT_EQ(orderOf("Skirt2"), art::kSkirtUnderTopOrder);
  // The skirt above the top still sits under the outerwear and the falling hair.
  EXPECT_GT(orderOf("Shirtextra2"), art::kSkirtUnderTopOrder + 1);
  EXPECT_LT(orderOf("Shirt2"), art::kSkirtOverTopOrder);
  EXPECT_LT(art::kSkirtOverTopOrder + 1, orderOf("OuterWear2"));
  EXPECT_LT(orderOf("OuterExtra2"), art::kHairBackFrontOrder);
  // Lowered hats and behind-hanging extra hair stay behind the body and head.
  EXPECT_LT(art::kHatBehindOrder, orderOf("Body2"));
  EXPECT_LT(art::kHairExtraBehindOrder, orderOf("Body2"));
}

TEST(FigureLayout, ObjectsAreUniqueAndCataloguesKnown) {
  std::set<std::string> objects, known;
  for (const auto& c : art::kCatalogues) known.insert(c.name);
  for (const auto& l : art::kFigureLayers) {
    EXPECT_TRUE(objects.insert(l.object).second) << l.object;
    EXPECT_EQ(std::string(l.object).back(), '2') << l.object;
    EXPECT_NE(l.catalogue == nullptr, l.sprite == nullptr) << l.object;
    if (l.catalogue) {
      EXPECT_TRUE(known.count(l.catalogue)) << l.catalogue;
    }
  }
  EXPECT_FALSE(objects.count("Shirtbody2") == 0 || objects.count("Dressbody2") == 0);
}

// ------------------------------------------------------------ determinism

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ArtGenerator, SameSourceSameBytes) {
  fs::path out = fs::temp_directory_path() / ("lumi_art_" + std::to_string(::getpid()));
  std::string cmd = std::string("\"") + LUMI_TEST_ARTGEN + "\" \"" + out.string() + "\" --threads 3 > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  for (const auto& e : fs::directory_iterator(kAssets)) {
    std::string f = e.path().filename();
    EXPECT_TRUE(slurp(e.path()) == slurp(out / f)) << f << " differs between runs";
  }
  fs::remove_all(out);
}

}  // namespace

namespace {

// Scaled with linear filtering, a sprite's edge blends with the pixels beside it on its page:
// those repeat its edge, so a full-bleed background shows no faint frame.
TEST_F(Manifest, PixelsBesideASpriteRepeatItsEdge) {
  int checked = 0;
  for (const char* name : {"ui_menu_bg", "ui_loading_bg", "ui_item_cell", "ui_panel"}) {
    SCOPED_TRACE(name);
    const auto& s = m_["sprites"][name];
    const Page& p = pages_[s["page"].get<int>()];
    const int x0 = s["x"], y0 = s["y"], x1 = x0 + s["w"].get<int>() - 1, y1 = y0 + s["h"].get<int>() - 1;
    const unsigned char* d = cairo_image_surface_get_data(p.surface);
    const int stride = cairo_image_surface_get_stride(p.surface);
    auto px = [&](int x, int y) { return reinterpret_cast<const uint32_t*>(d + y * stride)[x]; };
    auto same = [&](int xa, int ya, int xb, int yb) {
      EXPECT_EQ(px(xa, ya), px(xb, yb)) << xa << "," << ya;
      ++checked;
    };
    for (int y = y0; y <= y1; y += 7) {
      if (x0 > 0) same(x0 - 1, y, x0, y);
      if (x1 + 1 < p.w) same(x1 + 1, y, x1, y);
    }
    for (int x = x0; x <= x1; x += 7) {
      if (y0 > 0) same(x, y0 - 1, x, y0);
      if (y1 + 1 < p.h) same(x, y1 + 1, x, y1);
    }
  }
  EXPECT_GT(checked, 100);
}

}  // namespace
