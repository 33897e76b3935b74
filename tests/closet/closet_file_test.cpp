// The closet in a file: export and import through the closet file, the strict reader, and
// the export and import buttons of the closet board with a scripted file dialog.
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/platform/Application.h"
#include "engine/platform/FileChooser.h"
#include "engine/platform/Files.h"
#include "engine/ui/Graphic.h"
#include "game/closet/ClosetFile.h"
#include "game/closet/ClosetTransfer.h"
#include "tests/closet/ClosetFixture.h"

namespace fs = std::filesystem;
using namespace eng;

namespace lumi::test {
namespace {

// Checks the closet file at two levels. The first tests call the writer, the strict reader and the
// slot filler directly: looks go from the game record to text, back to looks, and into the empty
// slots of a record. The later tests press the board's buttons, so the same path also runs through
// a file on disk, and they judge it by the toast, the slots, the log and the saved game. Most
// reader cases start from one valid look text and replace a single fragment, so a refusal can be
// traced to that fragment. In the button tests the scripted dialog needs its answer before a
// button is pressed.
struct ClosetFileTest : ClosetTest {
  // The constant seed repeats the same number sequence in every test, since each test gets its own
  // fixture. The looks depend on the order of the draws, so an extra draw changes all that follow.
  std::mt19937 rng{17};
  // Fills the given slots with random looks and dates.
  void fill(const std::vector<int>& slots) {
    for (int a : slots) {
      WriteClosetSlot(data(), a, randomOutfit(rng));
      // Months stay within 1 to 9 and days within 10 to 19, so the text keeps the yy/MM/dd form
      // without padding: slot 17 gets "24/09/17". The pair repeats only after 90 slots, so no two
      // slots of the closet share a date.
      data().closetSaveDate.at(size_t(a)) = "24/0" + std::to_string(1 + a % 9) + "/1" + std::to_string(a % 10);
    }
  }
  // Collects the saved looks in slot order and skips the empty slots. Two records therefore
  // compare equal when they hold the same looks in the same order, even if the looks lie in
  // different slots.
  static std::vector<Outfit> outfits(const GameData& d) {
    std::vector<Outfit> out;
    for (int a = 0; a < GameData::kSlotCount; ++a)
      if (d.closetSlotSaved.at(size_t(a))) out.push_back(ReadClosetSlot(d, a));
    return out;
  }
};

TEST_F(ClosetFileTest, ExportThenImportIntoANewRecordGivesTheSameLooks) {
  // The gaps matter: the looks must come back packed into slots 0 to 4, and the first and last
  // slot of the closet are both among them.
  fill({0, 3, 4, 17, 39});
  OutfitNames names = OutfitNames::fromAtlas();
  std::string text = WriteClosetFile(SavedLooks(data(), 40), names);
  ClosetFileContent content = ReadClosetFile(text, names);
  ASSERT_TRUE(content.ok) << content.error;
  EXPECT_EQ(content.unknownNames, 0);

  GameData fresh;
  ClosetImport r = PutIntoEmptySlots(fresh, 40, content.looks);
  EXPECT_EQ(r.taken, 5);
  EXPECT_EQ(r.notFit, 0);
  EXPECT_EQ(r.slots, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(outfits(fresh), outfits(data()));
  // Slot 17 held the fourth look, so after packing its date belongs in slot 3.
  EXPECT_EQ(fresh.closetSaveDate[3], data().closetSaveDate[17]);
  // The file names items by sprite, not by number.
  EXPECT_NE(text.find("\"" + names.items[0][size_t(ReadClosetSlot(data(), 0).hairFint)] + "\""),
            std::string::npos);
  // Written again, the file is the same text.
  EXPECT_EQ(WriteClosetFile(SavedLooks(fresh, 40), names), text);
}

TEST_F(ClosetFileTest, ImportTakesOnlyEmptySlotsAndCountsWhatDidNotFit) {
  std::vector<int> all(40);
  std::iota(all.begin(), all.end(), 0);
  fill(all);
  std::vector<ClosetLook> looks = SavedLooks(data(), 40);
  // Three looks are enough to overfill the two slots that are freed further down.
  looks.resize(3);
  // A full copy, because the imports below work on data() itself and the untouched slots are
  // compared with this state.
  GameData before = data();

  ClosetImport full = PutIntoEmptySlots(data(), 40, looks);
  EXPECT_EQ(full.taken, 0);
  EXPECT_EQ(full.notFit, 3);
  EXPECT_EQ(outfits(data()), outfits(before));
  EXPECT_EQ(ImportMessage(full, 0).source(), "옷장에 빈 자리가 없어 3벌 모두 가져오지 못했어요");

  ClearClosetSlot(data(), 5);
  ClearClosetSlot(data(), 30);
  // Looks go into empty slots in ascending order: the first into slot 5, the second into slot 30,
  // and the third finds no place. Slot 30 thus ends up with looks[1], while its occupied
  // neighbours, such as slot 4, must stay as they were.
  ClosetImport some = PutIntoEmptySlots(data(), 40, looks);
  EXPECT_EQ(some.slots, (std::vector<int>{5, 30}));
  EXPECT_EQ(some.notFit, 1);
  EXPECT_EQ(ReadClosetSlot(data(), 30), looks[1].outfit);
  EXPECT_EQ(ReadClosetSlot(data(), 4), ReadClosetSlot(before, 4));
  EXPECT_EQ(
      ImportMessage(some, 2).source(),
      "2벌을 가져왔어요 (빈 자리가 없어 1벌은 못 가져왔어요)\n모르는 아이템 2개는 빼고 가져왔어요");
  // Only the slots in use count: with 28 + 12 = 40 every slot, with fewer the rest stay out.
  GameData fresh;
  // Although all slots of the new record are empty, only the first two may be used, so one of the
  // three looks is left over.
  EXPECT_EQ(PutIntoEmptySlots(fresh, 2, looks).notFit, 1);
}

TEST_F(ClosetFileTest, TheWriterNamesNothingForTheFirstNumberPastACatalogue) {
  OutfitNames names = OutfitNames::fromAtlas();
  const auto& keys = closetItemKeys();
  // Every item and the first sticker one past their catalogues' last entries, the second
  // sticker the last entry.
  ClosetLook look{"24/05/17", {}};
  // The same index serves both lists, so the catalogues in `names.items` must stand in the order
  // of closetItemKeys(). A catalogue's size is the first number without an entry.
  for (size_t c = 0; c < keys.size(); ++c)
    look.outfit.*(keys[c].field) = static_cast<int>(names.items[c].size());
  int stickers = static_cast<int>(names.stickers.size());
  look.outfit.stickers = {{stickers, {1, 1, 0}}, {stickers - 1, {2, 2, 0}}};

  std::string text = WriteClosetFile({look}, names);
  nlohmann::json written = nlohmann::json::parse(text);
  // An item without an entry is still written under its key, with an empty name. A sticker without
  // an entry is dropped altogether, as the next check shows by comparing the whole array.
  for (const auto& key : keys) EXPECT_EQ(written["looks"][0]["items"][key.key], "") << key.key;
  EXPECT_EQ(
      written["looks"][0]["stickers"],
      nlohmann::json::parse(R"([{"sprite":")" + names.stickers.back() + R"(","x":2,"y":2}])"));
  // Read back, the items are the first entries.
  ClosetFileContent c = ReadClosetFile(text, names);
  ASSERT_TRUE(c.ok) << c.error;
  for (const auto& key : keys) EXPECT_EQ(c.looks[0].outfit.*(key.field), 0) << key.key;
}

// A valid file with one look, for the reader's cases to break.
std::string fileWith(const std::string& look, const std::string& top = R"("format":"lumidoll-closet","version":1)") {
  // The look text is pasted in unchecked, so a caller can also pass several looks joined by
  // commas, or something that is no look at all, such as "3".
  return "{" + top + R"(,"looks":[)" + look + "]}";
}
// The tests find fragments of this text by their exact spelling and replace the first match. If a
// fragment is changed here, find() returns npos and replace() throws std::out_of_range, so the
// cases that use it must change too.
const std::string kLook =
    R"({"date":"24/05/17","items":{"hairFint":"Hair_F_03","dressint":"Dresses_02"},)"
    R"("colors":{"hair":18,"shirt":"0.502,0,1","eyes":99},"skirtOrder":35,)"
    R"("stickers":[{"sprite":"Sticker_01","x":1.5,"y":-2.25}]})";

// `n` stickers, joined by ",".
std::string stickerList(int n) {
  std::string s;
  // The comma goes before every sticker but the first, so the list has none at its end. Callers
  // that put it in front of kLook's own sticker add that comma themselves.
  for (int k = 0; k < n; ++k)
    s += std::string(k ? "," : "") + R"({"sprite":"Sticker_02","x":0,"y":0})";
  return s;
}
// The valid file of one look, with blanks after it up to exactly `size` bytes.
std::string paddedTo(size_t size) {
  std::string s = fileWith(kLook);
  // Blanks after the JSON text are legal, so only the size changes. `size` must be at least the
  // length of the plain file, because resize() would otherwise cut the text off.
  s.resize(size, ' ');
  return s;
}

TEST_F(ClosetFileTest, TheReaderTakesAValidFileAndLeavesOutUnknownNamesWithANote) {
  OutfitNames names = OutfitNames::fromAtlas();
  ClosetFileContent c = ReadClosetFile(fileWith(kLook), names);
  ASSERT_TRUE(c.ok) << c.error;
  ASSERT_EQ(c.looks.size(), 1u);
  const Outfit& o = c.looks[0].outfit;
  EXPECT_EQ(c.looks[0].date, "24/05/17");
  EXPECT_EQ(o.hairFint, 3);
  EXPECT_EQ(o.dressint, 2);
  EXPECT_EQ(o.shoesint, 0);  // not in the file: the first item
  // A colour comes in two forms: a number is taken as the index, while a text such as "0.502,0,1"
  // gives index -1 and fills `custom`. The index 99 is accepted for the eyes, though the refusal
  // cases below show that the hair may not have it.
  EXPECT_EQ(o.colors[kHair].index, 18);
  EXPECT_EQ(o.colors[kShirt].index, -1);
  EXPECT_FLOAT_EQ(o.colors[kShirt].custom.r, 0.502f);
  EXPECT_EQ(o.colors[kEyes].index, 99);
  EXPECT_EQ(o.SkirtSortingOrderint, 35);
  ASSERT_EQ(o.stickers.size(), 1u);
  // The sprite name has become its catalogue number, 1, and the position gets a z of 0, which the
  // file does not hold.
  EXPECT_EQ(o.stickers[0], (OutfitSticker{1, {1.5f, -2.25f, 0}}));

  std::string unknown = kLook;
  // The counts 9 and 10 are the lengths of the names being replaced, so the quotes around them
  // stay and the file remains valid JSON.
  unknown.replace(unknown.find("Hair_F_03"), 9, "Hair_F_999");
  unknown.replace(unknown.find("Sticker_01"), 10, "Sticker_x");
  c = ReadClosetFile(fileWith(unknown), names);
  ASSERT_TRUE(c.ok) << c.error;
  EXPECT_EQ(c.unknownNames, 2);
  EXPECT_EQ(c.notes.size(), 2u);
  // The two unknown names end differently: the item falls back to the first entry, while the
  // sticker is left out. The rest of the look is kept, and each name adds one note.
  EXPECT_EQ(c.looks[0].outfit.hairFint, 0);
  EXPECT_TRUE(c.looks[0].outfit.stickers.empty());
  EXPECT_EQ(c.looks[0].outfit.dressint, 2);
}

// The file with kLook's `from` replaced by `to`.
std::string lookWith(const std::string& from, const std::string& to) {
  std::string s = kLook;
  s.replace(s.find(from), from.size(), to);
  return fileWith(s);
}

TEST_F(ClosetFileTest, TheReaderTakesColourTextsInTheClosetsOwnForm) {
  OutfitNames names = OutfitNames::fromAtlas();
  // Colour texts the closet writes, and the same colours with the decimals filled up.
  const std::pair<const char*, Color> colors[] = {
      {"0.502,0,1", {0.502f, 0, 1, 1}},
      {"1,1,1", {1, 1, 1, 1}},
      {"0,0,0", {0, 0, 0, 1}},
      {"0.001,0.999,0.062", {0.001f, 0.999f, 0.062f, 1}},
      {"0.5,0.500,1.000", {0.5f, 0.5f, 1, 1}},
      {"1.0,0.10,0.0", {1, 0.1f, 0, 1}},
  };
  for (const auto& [text, color] : colors) {
    ClosetFileContent c = ReadClosetFile(lookWith("0.502,0,1", text), names);
    ASSERT_TRUE(c.ok) << text << ": " << c.error;
    // The text holds three numbers, so the expected alpha of 1 has to come from the reader.
    EXPECT_EQ(c.looks[0].outfit.colors[kShirt].custom, color) << text;
  }
}

TEST_F(ClosetFileTest, TheReaderTakesEveryValueAtItsLimit) {
  OutfitNames names = OutfitNames::fromAtlas();
  // The nesting counts as follows: file object, looks, look, stickers and sticker make 5 levels,
  // and the three arrays under the extra key make 8. In the last file the 999 added stickers and
  // kLook's own one make 1000. The test below picks that file by its position, so the order
  // matters.
  const std::string files[] = {
      paddedTo(kClosetFileMaxBytes),
      lookWith(R"("y":-2.25})", R"("y":-2.25,"deeper":[[[]]]})"),  // 8 levels
      lookWith(R"("x":1.5,"y":-2.25)", R"("x":1000,"y":-1000)"),
      lookWith(R"("stickers":[)", R"("stickers":[)" + stickerList(999) + ","),
  };
  for (const std::string& file : files) {
    ClosetFileContent c = ReadClosetFile(file, names);
    // Only the start of the file is printed, because the padded one is as large as the limit
    // allows.
    EXPECT_TRUE(c.ok) << c.error << " for " << file.substr(0, 300);
  }
  ClosetFileContent many = ReadClosetFile(files[3], names);
  ASSERT_TRUE(many.ok);
  EXPECT_EQ(many.looks[0].outfit.stickers.size(), kClosetFileMaxStickers);
}

TEST_F(ClosetFileTest, TheReaderRefusesEveryFileThatIsNotWellFormed) {
  OutfitNames names = OutfitNames::fromAtlas();
  auto with = [](const std::string& from, const std::string& to) {
    std::string s = kLook;
    s.replace(s.find(from), from.size(), to);
    return fileWith(s);
  };
  std::string many;
  // One look more than the closet has slots; the commas between them keep the JSON valid, so only
  // the number of looks is wrong.
  for (int i = 0; i < 41; ++i) many += (i ? "," : "") + kLook;
  // Built from a count and a character, because a std::string made from the literal "\0" would end
  // at the NUL and be empty.
  const std::string nul(1, '\0');
  // Each case pairs a file with a part of the expected message. Many replacements keep the JSON
  // readable, so that the intended check refuses the file and not the parser: for "items":[] the
  // old contents move under a new key "x", which keeps the braces balanced. The sticker case adds
  // 1000 to kLook's own one, which makes 1001.
  const std::pair<std::string, std::string> cases[] = {
      {"", "옷장 파일이 아니에요"},
      {"[]", "옷장 파일이 아니에요"},
      {"{\"format\":\"lumidoll-closet\",", "옷장 파일이 아니에요"},
      {"\xff\xfe{}", "옷장 파일이 아니에요"},
      {fileWith(kLook, R"("format":"other","version":1)"), "옷장 파일이 아니에요"},
      {fileWith(kLook, R"("format":"lumidoll-closet","version":2)"), "더 새로운 버전"},
      {fileWith(kLook, R"("format":"lumidoll-closet","version":"1")"), "형식 버전이 없어요"},
      {fileWith(kLook, R"("format":"lumidoll-closet","version":0)"), "알 수 없는 형식 버전"},
      {R"({"format":"lumidoll-closet","version":1,"looks":{}})", "옷 목록(looks)이 없어요"},
      {fileWith(many), "옷장 칸보다 옷이 많아요"},
      {fileWith("3"), "1번째 옷: 형식이 잘못됐어요"},
      {with(R"("date":"24/05/17",)", ""), "날짜(yy/MM/dd)가 없어요"},
      {with("24/05/17", "2024-05-17"), "날짜(yy/MM/dd)가 없어요"},
      {with("24/05/17", "24/13/01"), "날짜(yy/MM/dd)가 없어요"},
      {with(R"("Hair_F_03")", "3"), "이름이 아니에요"},
      {with(R"("hair":18)", R"("hair":43)"), "팔레트 번호가 아니에요"},
      {with(R"("hair":18)", R"("hair":-1)"), "팔레트 번호가 아니에요"},
      {with(R"("hair":18)", R"("hair":99)"), "팔레트 번호가 아니에요"},
      {with(R"("hair":18)", R"("hair":1.5)"), "팔레트 번호도 색 글자도"},
      {with("0.502,0,1", "0.5,0.5"), "색 글자(r,g,b)가 아니에요"},
      {with("0.502,0,1", "2,0,0"), "색 글자(r,g,b)가 아니에요"},
      // Colour texts in any form but the closet's own, which it would write as another colour
      // or another text.
      {with("0.502,0,1", "0.1234,0,0"), "색 글자(r,g,b)가 아니에요"},
      {with("0.502,0,1", "0.5,0.5,0.5,1"), "색 글자(r,g,b)가 아니에요"},
      {with("0.502,0,1", "0.5,0,1,"), "색 글자(r,g,b)가 아니에요"},
      {with("0.502,0,1", "0.5, 0.5,0.5"), "색 글자(r,g,b)가 아니에요"},
      {with("0.502,0,1", " 0.5,0.5,0.5"), "색 글자(r,g,b)가 아니에요"},
      {with("0.502,0,1", "0.5,0.5,0.5 "), "색 글자(r,g,b)가 아니에요"},
      {with("0.502,0,1", "1e-1,0,0"), "색 글자(r,g,b)가 아니에요"},
      {with("0.502,0,1", ".5,0,0"), "색 글자(r,g,b)가 아니에요"},
      {with("0.502,0,1", "0.,0,0"), "색 글자(r,g,b)가 아니에요"},
      {with("0.502,0,1", "00.5,0,0"), "색 글자(r,g,b)가 아니에요"},
      {with("0.502,0,1", "-0,0,0"), "색 글자(r,g,b)가 아니에요"},
      {with("0.502,0,1", "+0.5,0,0"), "색 글자(r,g,b)가 아니에요"},
      {with("0.502,0,1", "0.5x,0,1"), "색 글자(r,g,b)가 아니에요"},
      {with("0.502,0,1", "0,0,1x"), "색 글자(r,g,b)가 아니에요"},
      {with("0.502,0,1", "1.001,0,0"), "색 글자(r,g,b)가 아니에요"},
      {with("0.502,0,1", "0.5,,1"), "색 글자(r,g,b)가 아니에요"},
      {with("0.502,0,1", "nan,0,0"), "색 글자(r,g,b)가 아니에요"},
      {with(R"("skirtOrder":35)", R"("skirtOrder":31)"), "30도 35도 아니에요"},
      {with(R"("x":1.5,)", ""), "위치가 없어요"},
      {with("1.5", "1e9"), "너무 멀리"},
      {with("1.5", "1000.001"), "너무 멀리"},
      {with("-2.25", "-1000.001"), "너무 멀리"},
      {with(R"("stickers":[)", R"("stickers":[)" + stickerList(1000) + ","),
       "스티커가 너무 많아요"},
      {with(R"("sprite":"Sticker_01",)", ""), "그림 이름이 없어요"},
      {with(R"("stickers":[)", R"("stickers":[7,)"), "스티커 형식이 잘못됐어요"},
      {with(R"("items":{)", R"("items":[],"x":{)"), "아이템(items) 형식이 잘못됐어요"},
      {fileWith(std::string(200, '[') + std::string(200, ']')), "옷장 파일이 아니에요"},
      // Nested 9 levels deep.
      {with(R"("y":-2.25})", R"("y":-2.25,"deeper":[[[[]]]]})"), "옷장 파일이 아니에요"},
      {fileWith(kLook) + std::string(kClosetFileMaxBytes, ' '), "너무 커서"},
      {paddedTo(kClosetFileMaxBytes + 1), "너무 커서"},
      // Nothing may follow the JSON text, not even behind a NUL byte.
      {fileWith(kLook) + nul + fileWith(kLook), "옷장 파일이 아니에요"},
      {fileWith(kLook) + nul + "not json", "옷장 파일이 아니에요"},
      {fileWith(kLook) + nul, "옷장 파일이 아니에요"},
  };
  for (const auto& [bytes, why] : cases) {
    ClosetFileContent c = ReadClosetFile(bytes, names);
    EXPECT_FALSE(c.ok) << bytes.substr(0, 200);
    // A refusal is complete: no looks are handed out, not even those read before the error.
    EXPECT_TRUE(c.looks.empty());
    EXPECT_NE(c.error.find(why), std::string::npos) << "\"" << c.error << "\" for " << bytes.substr(0, 200);
  }
}

// The board's buttons with a scripted file dialog.
struct ClosetButtonsTest : ClosetFileTest {
  // Does not own the chooser; the engine's services do once SetUp has handed it over.
  ScriptedFileChooser* chooser = nullptr;
  // The base SetUp runs first because `app` and `g` are used here. The raw pointer is taken before
  // the move, which leaves `c` null, and the board is opened so that its buttons can be clicked.
  void SetUp() override {
    ClosetFileTest::SetUp();
    auto c = std::make_unique<ScriptedFileChooser>();
    chooser = c.get();
    app->engine().services().set<FileChooser>(std::move(c));
    g->ShowClosetBd();
    app->frames(1);
  }
  void answer(FileChoice::Outcome outcome, const fs::path& path = {}) {
    // The answer stays in force until the next call, so one answer can serve several presses, such
    // as an export followed by an import from the same file.
    chooser->answer = FileChoice{outcome, path, outcome == FileChoice::Outcome::Unavailable ? "none here" : ""};
  }
  std::string toast() {
    GameObject* msg = find("ToastCanvas/toastMsg");
    // A missing or hidden toast gives an empty text, so comparing with "" checks that no message
    // is showing.
    return msg && msg->activeSelf() ? msg->findChild("Text")->getComponent<Text>()->text() : "";
  }
  void press(const char* button) {
    click(std::string("ClosetCanvas/closetBd/Frame/") + button);
    app->frames(2);
  }
};

TEST_F(ClosetButtonsTest, ExportAndImportThroughTheChosenFile) {
  fill({2, 9});
  fs::path file = app->dataDir() / "my looks.json";
  answer(FileChoice::Outcome::Chosen, file);
  press("closetExportBtn");
  // An assertion that stops the test, because the next line reads the first entry.
  ASSERT_EQ(chooser->asked.size(), 1u);
  EXPECT_EQ(chooser->asked[0].purpose, FileRequest::Purpose::Save);
  EXPECT_EQ(toast(), "2벌을 내보냈어요");
  ASSERT_TRUE(fs::exists(file));

  // Into the same closet: the two looks take the first empty slots, and the board shows them.
  press("closetImportBtn");
  EXPECT_EQ(chooser->asked.back().purpose, FileRequest::Purpose::Open);
  EXPECT_EQ(toast(), "2벌을 가져왔어요");
  // Slots 2 and 9 are taken, so the copies land in 0 and 1, in the order in which they were
  // exported.
  EXPECT_EQ(ReadClosetSlot(data(), 0), ReadClosetSlot(data(), 2));
  EXPECT_EQ(ReadClosetSlot(data(), 1), ReadClosetSlot(data(), 9));
  EXPECT_TRUE(g->slotObj[1]->activeSelf());
  EXPECT_FALSE(g->slotSaveBtnObj[1]->activeSelf());
  // The save file has them already.
  GameData saved = data();
  // Loading replaces the record in memory with the one from the save file. The copy is taken
  // before, so the comparison fails if the import changed only the memory.
  DataController::Instance().LoadGameData();
  EXPECT_EQ(outfits(DataController::Instance().gameData()), outfits(saved));
}

TEST_F(ClosetButtonsTest, AFullClosetMovesWholeToAnEmptyOneOnAnotherMachine) {
  // All 40 slots, each with stickers and custom colours. (Speech balloons are not part of a
  // look: the closet neither keeps nor moves them.)
  for (int a = 0; a < GameData::kSlotCount; ++a) {
    Outfit o = randomOutfit(rng);
    // The byte values stay in range for every slot: at slot 39 the red is 234 here, and the blue
    // of the background below is 211. Both change from slot to slot, so swapped looks would
    // differ.
    o.colors[kHair] = {girl2::kCustomColor, Color::fromBytes(a * 6, 128, 255)};
    o.colors[kBackground] = {girl2::kCustomColor, Color::fromBytes(1, 2, 250 - a)};
    o.stickers.push_back({a % static_cast<int>(g->Sticker.size()), {-3.5f, 0.25f * a, 0}});
    WriteClosetSlot(data(), a, o);
    char date[16];
    // Days end at 28, so each date exists in every month: slot 39 gets "24/04/12". The eight
    // characters and the closing NUL fit the buffer.
    std::snprintf(date, sizeof date, "%02d/%02d/%02d", 20 + a % 7, 1 + a % 12, 1 + a % 28);
    data().closetSaveDate.at(size_t(a)) = date;
  }
  // Taken from the slots, not from the outfits made above, so the comparison covers only what the
  // file does and not what storing a look in a slot may change.
  const GameData before = data();
  fs::path file = app->dataDir() / "whole closet.json";
  answer(FileChoice::Outcome::Chosen, file);
  press("closetExportBtn");
  EXPECT_EQ(toast(), "40벌을 내보냈어요");

  // The other machine: a closet with nothing saved.
  data() = GameData{};
  // The record was replaced directly, without the board's own actions, so the board is loaded
  // again before the next press.
  g->slotImgLoad();
  press("closetImportBtn");
  EXPECT_EQ(toast(), "40벌을 가져왔어요");
  EXPECT_EQ(outfits(data()), outfits(before));
  // With every slot filled nothing is packed together, so the dates can be compared slot for slot.
  EXPECT_EQ(data().closetSaveDate, before.closetSaveDate);
  for (int a = 0; a < GameData::kSlotCount; ++a) {
    EXPECT_TRUE(g->slotObj[size_t(a)]->activeSelf()) << a;
    EXPECT_FALSE(g->slotSaveBtnObj[size_t(a)]->activeSelf()) << a;
  }
}

TEST_F(ClosetButtonsTest, AFileOfExactlyTheSizeLimitIsTakenAndOneByteMoreIsNot) {
  fs::path file = app->dataDir() / "limit.json";
  ASSERT_TRUE(files::writeWhole(file, paddedTo(kClosetFileMaxBytes)));
  answer(FileChoice::Outcome::Chosen, file);
  press("closetImportBtn");
  EXPECT_EQ(toast(), "1벌을 가져왔어요");
  EXPECT_TRUE(data().closetSlotSaved[0]);

  // Slot 0 has to be empty again, or the last check could not tell a refused file from the look
  // taken before.
  ClearClosetSlot(data(), 0);
  ASSERT_TRUE(files::writeWhole(file, paddedTo(kClosetFileMaxBytes + 1)));
  press("closetImportBtn");
  EXPECT_EQ(toast(), "옷장 파일이 아니에요: 파일이 너무 커요");
  EXPECT_FALSE(data().closetSlotSaved[0]);
}

TEST_F(ClosetButtonsTest, NamesFromTheFileReachTheLogEscaped) {
  // Unknown names and a file name holding ESC, BEL and NUL, which a terminal showing the
  // log would otherwise act on.
  std::string look = kLook;
  // The raw literal puts the escapes into the file as plain characters, and the JSON parser turns
  // them into control bytes. Written as real bytes they would make the JSON invalid, and the names
  // would never be reached.
  look.replace(look.find("Hair_F_03"), 9, R"(Hair\u001b]0;owned\u0007\u0000x)");
  look.replace(look.find("Sticker_01"), 10, R"(\u001b[2J)");
  fs::path file = app->dataDir() / "looks\x1b[31m.json";
  ASSERT_TRUE(files::writeWhole(file, fileWith(look)));
  answer(FileChoice::Outcome::Chosen, file);
  log.clear();
  press("closetImportBtn");
  EXPECT_EQ(toast(), "1벌을 가져왔어요\n모르는 아이템 2개는 빼고 가져왔어요");
  // Raw again: the log must hold a backslash, an x and two digits in place of each control byte.
  EXPECT_TRUE(log.containsPart(R"(Hair\x1b]0;owned\x07\x00x)"))
      << ::testing::PrintToString(log.texts());
  EXPECT_TRUE(log.containsPart(R"(\x1b[2J)"));

  // An unfinished JSON text makes the import fail, which brings the file's own name, with its real
  // ESC byte, into the log.
  ASSERT_TRUE(files::writeWhole(file, "{"));
  press("closetImportBtn");
  EXPECT_TRUE(log.containsPart(R"(looks\x1b[31m.json)")) << ::testing::PrintToString(log.texts());
  press("closetExportBtn");
  // Guards the loop below, which would pass without checking anything if the log were empty.
  ASSERT_GE(log.lines().size(), 4u);
  for (const std::string& line : log.texts())
    for (char ch : {'\x1b', '\x07', '\0'})
      EXPECT_EQ(line.find(ch), std::string::npos) << ::testing::PrintToString(line);
}

TEST_F(ClosetButtonsTest, CancelledDialogsChangeNothingAndAFixedFileServesWithoutADialog) {
  fill({0});
  answer(FileChoice::Outcome::Cancelled);
  press("closetExportBtn");
  press("closetImportBtn");
  EXPECT_EQ(toast(), "");
  // Cancelling must not be treated like a missing dialog: only the Unavailable outcome below falls
  // back to the fixed file.
  EXPECT_FALSE(fs::exists(ClosetTransfer::fixedFile()));

  answer(FileChoice::Outcome::Unavailable);
  press("closetExportBtn");
  EXPECT_TRUE(fs::exists(ClosetTransfer::fixedFile()));
  // Said in the player's words: the folder, not the file's technical name.
  EXPECT_EQ(toast(), "1벌을 내보냈어요\n(그림 폴더의 옷장 파일)");
  // Reads back the file that the export has just written, still without a dialog.
  press("closetImportBtn");
  EXPECT_EQ(toast(), "1벌을 가져왔어요\n(그림 폴더의 옷장 파일)");
}

TEST_F(ClosetButtonsTest, ABrokenFileSaysWhyAndChangesNothing) {
  fill({0});
  GameData before = data();
  fs::path file = app->dataDir() / "broken.json";
  // The look has neither items nor stickers, yet the message names only the colour, whose number
  // 77 lies outside the palette.
  ASSERT_TRUE(files::writeWhole(file, fileWith(R"({"date":"24/05/17","colors":{"hair":77}})")));
  answer(FileChoice::Outcome::Chosen, file);
  press("closetImportBtn");
  // The toast puts its own beginning before the reader's error, which counts looks from 1 and
  // names the colour's key.
  EXPECT_EQ(toast(), "옷장 파일을 가져오지 못했어요: 1번째 옷: 색 hair이(가) 팔레트 번호가 아니에요");
  EXPECT_EQ(outfits(data()), outfits(before));

  answer(FileChoice::Outcome::Chosen, app->dataDir() / "missing.json");
  press("closetImportBtn");
  EXPECT_EQ(toast(), "가져올 옷장 파일이 없어요");
  answer(FileChoice::Outcome::Chosen, "/dev/zero");  // never read: it has no end
  press("closetImportBtn");
  EXPECT_EQ(toast(), "옷장 파일이 아니에요");

  // Slot 0 held the only look, so the export now has nothing to write and says so.
  ClearClosetSlot(data(), 0);
  press("closetExportBtn");
  EXPECT_EQ(toast(), "옷장에 저장된 옷이 없어요");
}

}  // namespace
}  // namespace lumi::test
