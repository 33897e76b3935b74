// The game record: its defaults, its exact JSON text, reading, and bringing a read record into
// the shape the closet relies on.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "game/Scripts/System/GameData.h"
#include "printers.h"

using lumi::GameData;

namespace {

// The element goes in as finished JSON text, so the caller supplies any quotes: "0" yields
// [0,0,...,0] and "\"\"" yields forty empty strings. The comma is put before each element except
// the first, which leaves none trailing.
std::string repeat40(const std::string& element) {
  std::string s = "[";
  for (int i = 0; i < 40; ++i) s += (i ? "," : "") + element;
  return s + "]";
}

// The text of a new record, written out from the field table independently of the writer.
std::string newRecordText() {
  // The result is compared byte for byte, so the order of keys here is part of what is tested, not
  // just their values. A field that is added, moved or renamed in the writer has to be changed
  // here by hand as well.
  std::string s = "{\"AttendanceDay\":0,\"AttendanceCheckTime\":\"2022-08-06 PM 00:00:00\"";
  for (const char* key : {"hairFint",         "hairBint",
                          "hairSint",         "hairEint",
                          "dressint",         "shoesint",
                          "earsint",          "bagint",
                          "necksint",         "BGitemint",
                          "socksint",         "mouthint",
                          "shirtint",         "eyesint",
                          "blushint",         "skirtint",
                          "BGpatternint",     "hatint",
                          "eyebrowsint",      "outerwearint",
                          "glassesint",       "hairColorint",
                          "shirtColorint",    "skirtColorint",
                          "outerColorint",    "eyesColorint",
                          "hairAccColorint",  "backgroundColorint",
                          "shoesExColorint",  "SkirtSortingOrderint",
                          "StickerChildcount"})
    s += std::string(",\"") + key + "\":" + repeat40("0");
  // Sticker lists have one key per slot and start empty, unlike the slot arrays with their forty
  // elements. The forty position lists come before the first picture list; the two kinds are not
  // interleaved.
  for (int n = 0; n < 40; ++n) s += ",\"stickerposition" + std::to_string(n) + "\":[]";
  for (int n = 0; n < 40; ++n) s += ",\"stickerimgint" + std::to_string(n) + "\":[]";
  s += ",\"closetSlotSaved\":" + repeat40("false");
  for (const char* key : {"closetSaveDate", "hairColorString", "shirtColorString",
                          "skirtColorString", "eyesColorString", "outerColorString",
                          "hairAccColorString", "backgroundColorString", "shoesExColorString"})
    s += std::string(",\"") + key + "\":" + repeat40("\"\"");
  return s + ",\"colorPaletteRecovery\":0}";
}

// A record with a few saved slots: custom colours, dates, stickers, negative numbers and texts
// that need escaping.
GameData customRecord() {
  GameData d;
  // First, middle and last slot, so that an error at either end of the arrays shows up too.
  d.closetSlotSaved[0] = d.closetSlotSaved[13] = d.closetSlotSaved[39] = true;
  d.closetSaveDate[13] = "26/12/23";
  d.dressint[13] = 3;
  d.hairColorint[13] = 18;
  d.shirtColorint[13] = -1;
  d.shirtColorString[13] = "0.502,0,1";
  d.eyesColorint[13] = 99;
  d.SkirtSortingOrderint[13] = 35;
  // Agrees with the two positions and two pictures below. The normalizing test starts from this
  // consistent slot and then breaks the count itself.
  d.StickerChildcount[13] = 2;
  d.stickerposition13 = {R"({"x":1.5,"y":-2.25})", R"({"x":-0.125,"y":3})"};
  d.stickerimgint13 = {4, 0};
  d.glassesint[39] = INT_MAX;
  // Being in slot 39, the smallest int is the last element of its array, which is why the round
  // trip test can look for it directly before a closing bracket.
  d.hatint[39] = INT_MIN;
  // The space after \x01 and \x7f ends the hex escape; without it the compiler would read the "de"
  // of "del" as further hex digits.
  d.backgroundColorString[0] = "quote\" backslash\\ tab\t nl\n cr\r bs\b ff\f ctl\x01 del\x7f 한글";
  d.closetSaveDate[39] = std::string(3000, '\x1f');  // six times longer once escaped
  d.stickerposition0 = {};                           // saved once with stickers, then without
  d.colorPaletteRecovery = 1;
  return d;
}

}  // namespace

TEST(GameDataTest, NewRecordIsWrittenExactly) {
  GameData d;
  EXPECT_EQ(lumi::GameDataToJson(d), newRecordText());
  EXPECT_TRUE(lumi::NormalizeSlotArrays(d).empty());
}

TEST(GameDataTest, CustomRecordRoundTripsAndEscapesTexts) {
  GameData d = customRecord();
  std::string text = lumi::GameDataToJson(d);
  // Each sticker position is itself JSON but is stored as a text, so its inner quotes must come
  // out escaped rather than as a nested object.
  EXPECT_NE(
      text.find(R"("stickerposition13":["{\"x\":1.5,\"y\":-2.25}","{\"x\":-0.125,\"y\":3}"])"),
      std::string::npos);
  EXPECT_NE(
      text.find(
          "\"quote\\\" backslash\\\\ tab\\t nl\\n cr\\r bs\\b ff\\f ctl\\u0001 del\x7f 한글\""),
      std::string::npos);
  EXPECT_NE(text.find("\"hatint\":[0,"), std::string::npos);
  EXPECT_NE(text.find(",-2147483648]"), std::string::npos);
  // The search starts at the last key because texts before it contain spaces of their own.
  EXPECT_EQ(text.find(' ', text.find("colorPaletteRecovery")), std::string::npos);
  EXPECT_EQ(lumi::GameDataFromJson(text), d);
  EXPECT_EQ(lumi::GameDataToJson(lumi::GameDataFromJson(text)), text);
}

TEST(GameDataTest, StickerArraysAreReachedBySlotNumber) {
  GameData d;
  d.stickerpositionAt(0).push_back("a");
  d.stickerpositionAt(27).push_back("b");
  d.stickerimgintAt(39).push_back(7);
  EXPECT_EQ(d.stickerposition0, std::vector<std::string>{"a"});
  EXPECT_EQ(d.stickerposition27, std::vector<std::string>{"b"});
  EXPECT_EQ(d.stickerimgint39, std::vector<int>{7});
  // 40 is the first number past the last slot and -1 the first below slot 0; both must throw.
  EXPECT_THROW(d.stickerpositionAt(40), std::out_of_range);
  EXPECT_THROW(d.stickerimgintAt(-1), std::out_of_range);
}

TEST(GameDataTest, ReadingStartsFromTheDefaultsAndIgnoresUnknownKeys) {
  // A known array is replaced as a whole: [5] leaves dressint with one element and [] leaves
  // closetSaveDate empty. Reading does no padding to forty; that is left to NormalizeSlotArrays.
  GameData expected;
  expected.dressint = {5};
  expected.closetSaveDate = {};
  expected.AttendanceDay = 2;

  // Extra keys of every shape, in and between known ones; missing keys keep their defaults.
  std::string text =
      R"({"future":{"a":[1,{"b":null}],"c":"d"},"AttendanceDay":2,"list":[[1],[2,[3]]],"n":null,)"
      R"("f":1.5,"dressint":[5],"t":true,"closetSaveDate":[],"s":"x"})";
  EXPECT_EQ(lumi::GameDataFromJson(text), expected);

  GameData withoutRecovery = lumi::GameDataFromJson(R"({"colorPaletteRecovery":1})");
  EXPECT_EQ(withoutRecovery.colorPaletteRecovery, 1);
  EXPECT_EQ(lumi::GameDataFromJson("{}"), GameData{});
  EXPECT_EQ(lumi::GameDataFromJson(" {\n\"AttendanceCheckTime\" : \"x\" } ").AttendanceCheckTime,
            "x");
  // A later duplicate replaces an earlier one, arrays included.
  EXPECT_EQ(lumi::GameDataFromJson(R"({"bagint":[1,2,3],"bagint":[4]})").bagint,
            std::vector<int>{4});
}

TEST(GameDataTest, TextsThatAreNotARecordAreRejected) {
  // Apart from broken syntax, the cases cover values of the wrong type, even 1.0 for an int, and
  // numbers that don't fit. 2147483648 is one above INT_MAX, and 18446744073709551615 would turn
  // into -1 if merely cut to 32 bits. The byte \xff never occurs in UTF-8, and a raw line break is
  // not allowed inside a JSON string. The values of unknown keys are ignored but must still be
  // well formed.
  const char* cases[] = {
      "",
      "   ",
      "null",
      "[]",
      "\"{}\"",
      "{",
      "{}x",
      "{}{}",
      R"({"hairFint":"0"})",
      R"({"hairFint":{}})",
      R"({"hairFint":[[0]]})",
      R"({"hairFint":[0.5]})",
      R"({"hairFint":[null]})",
      R"({"closetSlotSaved":[1]})",
      R"({"closetSaveDate":[0]})",
      R"({"AttendanceDay":[0]})",
      R"({"AttendanceDay":1.0})",
      R"({"AttendanceDay":2147483648})",
      R"({"AttendanceDay":-2147483649})",
      R"({"AttendanceDay":18446744073709551615})",
      R"({"AttendanceCheckTime":null})",
      "{\"AttendanceCheckTime\":\"\xff\"}",
      "{\"AttendanceCheckTime\":\"a\nb\"}",
      // Near misses of plain JSON.
      R"({"AttendanceDay":01})",
      R"({"AttendanceDay":-})",
      R"({"AttendanceDay":1e2})",
      R"({"AttendanceCheckTime":"\x"})",
      R"({"other":tru})",
      R"({"other":[1,]})",
      R"({"other":{"a":1,}})",
      R"({"other":1,})",
  };
  for (const char* text : cases)
    EXPECT_THROW(lumi::GameDataFromJson(text), std::runtime_error) << text;
  // The two limits themselves are accepted, one step inside the rejected numbers above.
  EXPECT_EQ(lumi::GameDataFromJson(R"({"AttendanceDay":-2147483648})").AttendanceDay, INT_MIN);
  EXPECT_EQ(lumi::GameDataFromJson(R"({"AttendanceDay":2147483647})").AttendanceDay, INT_MAX);
}

// Escapes, \u sequences and raw UTF-8 read the same, in plain texts and in texts only the
// full parser takes.
TEST(GameDataTest, TextsReadTheSameWhicheverWayTheyAreWritten) {
  struct Case {
    const char* json;
    std::string want;
  };
  const Case cases[] = {
      {R"("plain")", "plain"},
      {R"("a\"b\\c\/d\nf\tg\r\b\f")", "a\"b\\c/d\nf\tg\r\b\f"},
      {R"("\u00e9\ud83c\udf80")", "\xc3\xa9\xf0\x9f\x8e\x80"},
      {"\"\xc3\xa9\"", "\xc3\xa9"},
      {R"("{\"x\":1.5}")", R"({"x":1.5})"},
  };
  for (const Case& c : cases) {
    // The literal brings its own quotes, and whitespace of each kind JSON allows surrounds the
    // tokens.
    std::string text = std::string(" {\r\n\t\"AttendanceCheckTime\" :\n") + c.json + " } \n";
    EXPECT_EQ(lumi::GameDataFromJson(text).AttendanceCheckTime, c.want) << text;
  }
  EXPECT_EQ(lumi::GameDataFromJson(R"({"AttendanceDay":-0})").AttendanceDay, 0);
}

TEST(GameDataTest, NormalizingBringsSlotArraysTo40AndCountsToTheirStickers) {
  GameData d = customRecord();
  // One array too short, one too long and one empty, for the three element types int, bool and
  // text.
  d.hairFint = {7, 8};
  d.closetSlotSaved.assign(45, true);
  d.hairColorString.clear();
  d.StickerChildcount[13] = 3;  // two positions, two pictures
  d.StickerChildcount[5] = 1;   // no stickers at all
  d.stickerimgint20 = {1};
  d.stickerposition20 = {"p", "q"};
  d.StickerChildcount[20] = 2;   // shorter picture array wins
  d.StickerChildcount[21] = -1;  // harmless: the closet reads no stickers

  // The names come back with the slot arrays first, then the corrected counts by rising slot
  // number, whatever order the changes were made in above. Slot 21 is not reported.
  auto changed = lumi::NormalizeSlotArrays(d);
  EXPECT_EQ(changed, (std::vector<std::string>{"hairFint", "closetSlotSaved", "hairColorString",
                                               "StickerChildcount[5]", "StickerChildcount[13]",
                                               "StickerChildcount[20]"}));
  // Padding goes at the end, so 7 and 8 stay with slots 0 and 1.
  std::vector<int> hair(40, 0);
  hair[0] = 7;
  hair[1] = 8;
  EXPECT_EQ(d.hairFint, hair);
  EXPECT_EQ(d.closetSlotSaved, std::vector<bool>(40, true));
  EXPECT_EQ(d.hairColorString, std::vector<std::string>(40));
  EXPECT_EQ(d.StickerChildcount[13], 2);
  EXPECT_EQ(d.StickerChildcount[5], 0);
  // The count drops to the shorter list: two positions but one picture give 1.
  EXPECT_EQ(d.StickerChildcount[20], 1);
  EXPECT_EQ(d.StickerChildcount[21], -1);
  // A second pass finds nothing left to change.
  EXPECT_TRUE(lumi::NormalizeSlotArrays(d).empty());
}
