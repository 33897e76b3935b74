// The look code on its own: seeded random looks read back exactly, the sizes it promises, a
// version-1 code that must stay readable, and every rule of the strict reader.
#include "game/Scripts/System/LookCode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "game/closet/ClosetFile.h"

namespace {

using lumi::LookCatalogues;
using lumi::Outfit;
using lumi::OutfitColor;

// The catalogues of the build's art (art/include/lumidoll/art/figure_layout.h), in
// closetItemKeys() order; Hair_Ex has 43, more than any palette number.
LookCatalogues buildCatalogues() {
  LookCatalogues c;
  // Entry i is the number of items for closetItemKeys()[i], so the highest number the reader takes
  // is one less. Entry 3 is hairEint with 43 items, so 42 is taken and 43 refused; entry 4 is
  // dressint with 12, so 11 is the last. The refusal cases and the fitting test below count on
  // these sizes.
  c.items = {30, 36, 30, 43, 12, 15, 8, 10, 12, 12, 15, 20, 20, 27, 20, 12, 26, 12, 15, 10};
  c.stickers = 10;
  return c;
}

// A channel as a closet slot gives it back: three decimals.
float kept(int thousandths) {
  // Divided as a double and only then narrowed, so 502 gives the float nearest to 0.502. A colour
  // built this way needs no more rounding when written, which lets a test compare it exactly.
  return static_cast<float>(thousandths / 1000.0);
}

// Draws a look the reader must accept: each number stays inside its catalogue or palette. Every
// catalogue size has to be at least 1, because pick(n) gives 0 to n - 1. The draws share one
// generator, so adding or moving one changes all the looks after it.
Outfit randomLook(std::mt19937& rng, const LookCatalogues& cat, size_t stickers) {
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  Outfit o;
  const auto& keys = lumi::closetItemKeys();
  for (size_t c = 0; c < keys.size(); ++c) o.*(keys[c].field) = pick(cat.items[c]);
  for (size_t t = 0; t < o.colors.size(); ++t) {
    OutfitColor& c = o.colors[t];
    // One colour in four is custom, one in four sits at the end of the allowed numbers, and the
    // other half is any palette number from 0 to 42.
    switch (pick(4)) {
      case 0:
        c.index = -1;
        c.custom = {kept(pick(1001)), kept(pick(1001)), kept(pick(1001)), 1.0f};
        break;
      case 1:
        // 99 is allowed for the eyes alone; on another part, such as the skirt, the reader refuses
        // it as no palette number.
        c.index = t == lumi::kEyes ? 99 : 42;
        break;
      default:
        c.index = pick(43);
    }
  }
  o.SkirtSortingOrderint = pick(2) ? 35 : 30;
  std::uniform_real_distribution<float> near(-12.0f, 12.0f);
  for (size_t k = 0; k < stickers; ++k) {
    // z stays 0 because a sticker is written as its number, x and y only; any other z would not
    // come back.
    lumi::OutfitSticker s{pick(cat.stickers), {near(rng), near(rng), 0}};
    // Both ends are included: exactly 1000 is read, while 1000.0001f is refused in
    // RefusedCodesSayWhy. The place has already been drawn by now, so putting another over it
    // leaves the later random values as they were.
    if (k % 7 == 3) s.position = {1000.0f, -1000.0f, 0};  // the edges of the range
    if (k % 7 == 5) s.position = {-0.0f, 1e-40f, 0};      // a subnormal keeps its bits
    o.stickers.push_back(s);
  }
  return o;
}

TEST(LookCode, SeededRandomLooksReadBackExactlyInEveryField) {
  const LookCatalogues cat = buildCatalogues();
  std::mt19937 rng(20240517);
  for (int n = 0; n < 400; ++n) {
    // n % 21 runs through 0 to 20 stickers, from none up to the most a code may hold.
    Outfit look = randomLook(rng, cat, static_cast<size_t>(n % 21));
    std::string code = lumi::WriteLookCode(look);
    lumi::LookCodeRead read = lumi::ReadLookCode(code, cat);
    ASSERT_TRUE(read.ok) << n << ": " << read.error << " " << code;
    EXPECT_EQ(read.outfit, look) << n << ": " << code;
    for (size_t k = 0; k < look.stickers.size(); ++k) {  // == takes -0 for 0: the bits too
      EXPECT_EQ(std::signbit(read.outfit.stickers[k].position.x),
                std::signbit(look.stickers[k].position.x));
      EXPECT_EQ(std::memcmp(&read.outfit.stickers[k].position.y, &look.stickers[k].position.y, 4),
                0);
    }
    // Writing the look that was read must give the same text, so two equal looks can be compared
    // by their codes.
    EXPECT_EQ(lumi::WriteLookCode(read.outfit), code) << "one code per look";
    EXPECT_EQ(
        code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
        std::string::npos);
  }
}

TEST(LookCode, ALiveCustomColourComesBackAsAClosetSlotKeepsIt) {
  const LookCatalogues cat = buildCatalogues();
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int n = 0; n < 300; ++n) {
    Outfit look;
    eng::Color live{unit(rng), unit(rng), unit(rng), 1.0f};
    // 0.0625 is exact in binary, so it is a true tie: 62.5 thousandths goes to the even 62 and
    // comes back as 0.062.
    if (n == 0) live = {0.0625f, 0.0005f, 0.9995f, 1.0f};  // ties to even, as the closet
    look.colors[lumi::kShirt] = {-1, live};
    lumi::LookCodeRead read = lumi::ReadLookCode(lumi::WriteLookCode(look), cat);
    ASSERT_TRUE(read.ok) << read.error;
    // The expected colour goes through the closet's own text form and not a rounding written here,
    // so the test fails if the code and the closet ever round differently.
    eng::Color closet = lumi::StringToColor(lumi::ColorToStringRound3(live));
    EXPECT_EQ(read.outfit.colors[lumi::kShirt].custom, closet) << n;
  }
}

TEST(LookCode, SizesStayShort) {
  const LookCatalogues cat = buildCatalogues();
  Outfit palette;
  Outfit full;
  // 7 exists in each catalogue, the smallest having 8 items, and takes a single byte, so the sizes
  // below depend only on colours and stickers.
  for (const auto& k : lumi::closetItemKeys()) full.*(k.field) = 7;
  for (OutfitColor& c : full.colors) c = {-1, {kept(999), kept(1), kept(500), 1}};
  Outfit decorated = full;
  for (int k = 0; k < 20; ++k) decorated.stickers.push_back({9, {-3.25f, 7.125f, 0}});
  // The plain look is 31 bytes plus a 4-byte check value; 35 bytes make 47 characters without
  // padding. Eight custom colours add 4 bytes each: 67 bytes, 90 characters. Twenty stickers of 9
  // bytes each add 180: 247 bytes, 330 characters.
  EXPECT_EQ(lumi::WriteLookCode(palette).size(), 47u);
  EXPECT_EQ(lumi::WriteLookCode(full).size(), 90u);  // every colour custom: the longest
  EXPECT_EQ(lumi::WriteLookCode(decorated).size(), 330u);
  EXPECT_TRUE(lumi::ReadLookCode(lumi::WriteLookCode(decorated), cat).ok);
}

// A code of version 1 as this game wrote it: every later version must read it to this look.
TEST(LookCode, AVersionOneCodeStaysReadable) {
  Outfit look;
  look.hairFint = 3;
  look.dressint = 11;
  look.hairEint = 42;
  look.SkirtSortingOrderint = 35;
  look.colors = {OutfitColor{18},   {-1, {kept(502), 0, 1, 1}}, {0}, {19}, {99}, {0}, {41},
                 {-1, {1, 1, 1, 1}}};
  look.stickers = {{2, {1.5f, -2.25f, 0}}, {9, {0, 0, 0}}};
  const std::string code =
      "AQMAACoLAAAAAAAAAAAAAAAAAAAAARL_H2AD6AATYwAp_z6Po-gCAgAAwD8AABDACQAAAAAAAAAAQjVN3A";
  // The writer is held to the same text as the reader, so a change in the layout shows here even
  // if reading and writing still agree with each other.
  EXPECT_EQ(lumi::WriteLookCode(look), code);
  lumi::LookCodeRead read = lumi::ReadLookCode(code, buildCatalogues());
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.outfit, look);
}

// Only the refusal is checked, not its message, since different rules can catch a change: mostly
// the check value, but in the last character a change may touch only unused bits, which the
// spelling rule refuses.
TEST(LookCode, ChangingAnyOneCharacterIsRefused) {
  const LookCatalogues cat = buildCatalogues();
  std::mt19937 rng(3);
  const std::string code = lumi::WriteLookCode(randomLook(rng, cat, 3));
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  for (size_t i = 0; i < code.size(); ++i)
    for (char ch : alphabet) {
      if (ch == code[i]) continue;
      std::string bad = code;
      bad[i] = ch;
      EXPECT_FALSE(lumi::ReadLookCode(bad, cat).ok) << i << " " << ch;
    }
}

// The bytes of a palette look with no stickers, to be spoiled one rule at a time.
std::string plainBytes() {
  // The tests below change bytes by position: version at 0, items at 1 to 20, flags at 21, colours
  // at 22 to 29, sticker count at 30. The check value is not part of this; LookCodeOfBytes adds
  // it.
  std::string b(1, '\x01');
  b += std::string(20, '\0');  // items
  b += '\0';                   // flags
  b += std::string(8, '\0');   // colours
  b += '\0';                   // stickers
  return b;
}

std::string withSticker(std::string b, std::string sticker, char count = 1) {
  // The count must be the last byte of b, as it is in plainBytes(). It is set apart from the
  // sticker bytes, so a case can announce 21 stickers and supply none, or one sticker and only
  // part of it.
  b.back() = count;
  return b + sticker;
}

std::string floatBytes(float f) {
  std::string s(4, '\0');
  std::memcpy(s.data(), &f, 4);  // the machines the game runs on are little-endian
  return s;
}

TEST(LookCode, RefusedCodesSayWhy) {
  const LookCatalogues cat = buildCatalogues();
  const std::string ok = plainBytes();
  ASSERT_TRUE(lumi::ReadLookCode(lumi::LookCodeOfBytes(ok), cat).ok);
  // The byte is changed before the check value is worked out, so the check passes and the reader
  // gets as far as the rule being tested.
  auto at = [&](size_t i, char v) {
    std::string b = ok;
    b[i] = v;
    return lumi::LookCodeOfBytes(b);
  };
  std::string goodCode = lumi::LookCodeOfBytes(ok);
  std::string wrongCheck = goodCode;
  // The last character but one is changed because it lies wholly inside the check value. The last
  // one also carries unused bits, and changing those would bring the spelling error instead.
  wrongCheck[goodCode.size() - 2] = wrongCheck[goodCode.size() - 2] == 'A' ? 'B' : 'A';
  const std::string oneSticker = std::string("\x02") + floatBytes(1.5f) + floatBytes(-2.0f);
  struct Case {
    const char* rule;
    std::string code;
    const char* message;
  };
  // A custom colour is 0xFF and four bytes: two spare bits, then ten bits of thousandths per
  // channel. 0x3E 0x90 begins with 00 and 1111101001, which is 1001 and so over 1; 0x40 sets a
  // spare bit. Adding "AA" makes 49 characters, one more than a multiple of four, a length base64
  // never gives.
  const Case cases[] = {
      {"empty", "", "코디 코드가 비어 있어요"},
      {"too long", std::string(1025, 'A'), "코디 코드가 너무 길어요"},
      {"a character outside base64url", goodCode.substr(0, 10) + "+" + goodCode.substr(11),
       "코디 코드에 쓸 수 없는 글자가 있어요"},
      {"padding", goodCode + "=", "코디 코드에 쓸 수 없는 글자가 있어요"},
      {"a length no bytes have", goodCode + "AA", "코디 코드가 잘렸거나 잘못됐어요"},
      {"too short for a check value", "AQID", "코디 코드가 너무 짧아요"},
      {"bad check value", wrongCheck, "코디 코드가 잘못됐어요 (확인 값이 맞지 않아요)"},
      {"a newer version", at(0, 2), "더 새로운 버전의 게임에서 만든 코디 코드예요"},
      {"version 0", at(0, 0), "알 수 없는 버전의 코디 코드예요"},
      {"an item past its catalogue", at(5, 12), "이 게임에 없는 아이템이 있어요 (dressint 12번)"},
      {"a hair extra past 43", at(4, 43), "이 게임에 없는 아이템이 있어요 (hairEint 43번)"},
      {"cut short in the items", lumi::LookCodeOfBytes(ok.substr(0, 10)),
       "코디 코드가 중간에 끊겼어요"},
      {"an unknown flag", at(21, 2), "코디 코드에 알 수 없는 표시가 있어요"},
      {"a palette number past 42", at(22, 43), "머리 색이 팔레트 번호가 아니에요"},
      {"no eye colour on the skirt", at(24, 99), "치마 색이 팔레트 번호가 아니에요"},
      {"a custom channel over 1",
       lumi::LookCodeOfBytes(ok.substr(0, 22) + "\xFF\x3E\x90\x00\x00" + ok.substr(23)),
       "머리 색이 0에서 1 사이의 색이 아니에요"},
      {"a custom colour's unused bits set",
       lumi::LookCodeOfBytes(ok.substr(0, 22) + "\xFF\x40\x00\x00\x00" + ok.substr(23)),
       "머리 색이 0에서 1 사이의 색이 아니에요"},
      {"too many stickers", lumi::LookCodeOfBytes(withSticker(ok, "", 21)),
       "스티커가 너무 많아요 (20개까지)"},
      {"a sticker past its catalogue",
       lumi::LookCodeOfBytes(withSticker(ok, "\x0A" + floatBytes(0) + floatBytes(0))),
       "이 게임에 없는 스티커가 있어요 (10번)"},
      {"a position that is not a number",
       lumi::LookCodeOfBytes(withSticker(ok, "\x01" + floatBytes(NAN) + floatBytes(0))),
       "스티커 위치가 잘못됐어요"},
      {"an endless position",
       lumi::LookCodeOfBytes(withSticker(ok, "\x01" + floatBytes(0) + floatBytes(-INFINITY))),
       "스티커 위치가 잘못됐어요"},
      {"a position past 1000",
       lumi::LookCodeOfBytes(withSticker(ok, "\x01" + floatBytes(1000.0001f) + floatBytes(0))),
       "스티커 위치가 잘못됐어요"},
      {"cut short in a sticker", lumi::LookCodeOfBytes(withSticker(ok, oneSticker.substr(0, 6))),
       "코디 코드가 중간에 끊겼어요"},
      {"trailing bytes", lumi::LookCodeOfBytes(ok + '\0'), "코디 코드 끝에 남는 데이터가 있어요"},
      {"trailing bytes after a sticker",
       lumi::LookCodeOfBytes(withSticker(ok, oneSticker + "\x01")),
       "코디 코드 끝에 남는 데이터가 있어요"},
  };
  for (const Case& c : cases) {
    lumi::LookCodeRead read = lumi::ReadLookCode(c.code, cat);
    EXPECT_FALSE(read.ok) << c.rule;
    EXPECT_EQ(read.error, c.message) << c.rule;
    EXPECT_EQ(read.outfit, Outfit{}) << c.rule << ": nothing of it is kept";
  }
}

TEST(LookCode, NumbersHaveOneSpellingEach) {
  const LookCatalogues cat = buildCatalogues();
  std::string b = plainBytes();
  // Item 0 as two bytes (0x80 0x00), and a third byte: neither is how 0 or any number is written.
  for (std::string spelled : {std::string("\x80\x00", 2), std::string("\x80\x80\x01")}) {
    // Only byte 1, the first item, is replaced; the rest moves along unchanged and the check value
    // is made for the new bytes, so the number's spelling is the one thing wrong.
    std::string bad = b.substr(0, 1) + spelled + b.substr(2);
    EXPECT_EQ(lumi::ReadLookCode(lumi::LookCodeOfBytes(bad), cat).error,
              "코디 코드의 숫자 형식이 잘못됐어요");
  }
  // The unused low bits of the last character are 0 in the one spelling the writer gives.
  std::string code = lumi::LookCodeOfBytes(b);
  ASSERT_EQ(code.size() % 4, 3u);  // 35 bytes: the last character has 2 bits unused
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string other = code;
  // Flipping the lowest bit of the character's place in the alphabet touches an unused bit only.
  // The bytes and their check value stay the same, so nothing but the spelling rule can refuse it.
  other.back() = alphabet[alphabet.find(code.back()) ^ 1];
  EXPECT_EQ(lumi::ReadLookCode(other, cat).error, "코디 코드가 잘렸거나 잘못됐어요");
}

TEST(LookCode, ALinkOrACodeIsTakenFromPastedText) {
  const std::string code = lumi::WriteLookCode(Outfit{});
  struct Case {
    std::string text;
    std::optional<std::string> code;
  };
  const Case cases[] = {
      {code, code},
      {"  " + code + "\r\n", code},
      {"https://example.com/lumidoll/play/#look=" + code, code},
      {"친구 코디 봐! https://a.example/x/index.html?v=2#look=" + code + "&from=chat\n", code},
      {"https://a.example/#other=1&look=" + code, code},
      {"https://example.com/lumidoll/play/", std::nullopt},
      {"https://example.com/#top", std::nullopt},
      {" \n", std::nullopt},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(lumi::LookCodeIn(c.text, &error), c.code) << c.text;
    if (!c.code) {
      EXPECT_FALSE(error.empty()) << c.text;
    }
  }
  // A fragment already on the address is replaced, not added to, and the code is put in as given
  // without being checked.
  EXPECT_EQ(lumi::LookLink("https://a.example/play/#old", "CODE"),
            "https://a.example/play/#look=CODE");
}

TEST(LookCode, FittingLeavesOutWhatTheReaderWouldRefuse) {
  const LookCatalogues cat = buildCatalogues();
  Outfit look;
  look.dressint = 13;  // a gift of this visit, past the catalogue
  look.shoesint = 4;
  // x holds the sticker's place in the list, so the places show later which ones were left out.
  // Number 12 is past the ten stickers of the catalogue.
  for (int k = 0; k < 23; ++k) look.stickers.push_back({k == 1 ? 12 : 3, {float(k), 0, 0}});
  int left = 0;
  Outfit fitted = lumi::FitForLookCode(look, cat, &left);
  EXPECT_EQ(left, 1 + 1 + 2);  // the dress, the gift sticker, the 21st and 22nd of the others
  EXPECT_EQ(fitted.dressint, 0);
  EXPECT_EQ(fitted.shoesint, 4);
  ASSERT_EQ(fitted.stickers.size(), 20u);
  // The sticker with x 1 was dropped and the one after it moved up, so the order of the others is
  // kept.
  EXPECT_EQ(fitted.stickers[1].position.x, 2.0f);
  lumi::LookCodeRead read = lumi::ReadLookCode(lumi::WriteLookCode(fitted), cat);
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.outfit, fitted);
}

}  // namespace
