// The interface's languages: reading gettext catalogues, choosing the language from the
// system and the player's choice, and switching a running scene's labels at once.
#include "engine/platform/Language.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystems.h"

using namespace eng;

namespace {

// Binary mode keeps the catalogue's bytes exact. A file that can't be opened gives an empty
// string, not an error.
std::string readFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Log lines at or above warning while it lives.
struct Warnings {
  // The sink captures this, so the object must stay where it was made; the destructor removes the
  // sink before lines is destroyed. Each line is copied, since the sink is only handed a view.
  std::vector<std::string> lines;
  int id;
  Warnings() {
    id = Log::addSink([this](LogLevel l, std::string_view t) {
      if (l != LogLevel::Info) lines.emplace_back(t);
    });
  }
  ~Warnings() { Log::removeSink(id); }
};

}  // namespace

TEST(CatalogueTest, ReadsMsgfmtOutputInBothByteOrders) {
  for (const char* path : {LUMI_TEST_MO, LUMI_TEST_MO_BE}) {
    SCOPED_TRACE(path);
    Catalogue c;
    std::string error;
    ASSERT_TRUE(c.read(readFile(path), &error)) << error;
    struct Case {
      const char* id;
      const char* text;  // null: none
    };
    // In gettext files a message's context and its id are joined by the byte 4, so "저장" is found
    // with its context "button" but not alone. A null text means find must give nothing, as for
    // the empty id, under which gettext keeps the file's header.
    for (Case k :
         {Case{"취소", "Cancel"}, Case{"{0}벌을 가져왔어요", "Brought in {0} looks"},
          Case{"새 버전이 나왔어요!\n업데이트하면 계속 플레이할 수 있어요.",
               "A new version is out!\nUpdate to keep playing."},
          Case{"옷 한 벌", "one look"}, Case{"button\x04저장", "Save"}, Case{"저장", nullptr},
          Case{"번역이 빈 글", nullptr}, Case{"덜 된 번역", nullptr}, Case{"", nullptr}}) {
      const std::string* t = c.find(k.id);
      if (k.text)
        EXPECT_TRUE(t && *t == k.text) << k.id;
      else
        EXPECT_EQ(t, nullptr) << k.id;
    }
  }
}

TEST(CatalogueTest, RefusesBytesThatAreNoCatalogueWithoutReadingPastThem) {
  const std::string good = readFile(LUMI_TEST_MO);
  // Makes sure the file was really read and is long enough for the cuts and header patches below.
  // On a short string, size() - 5 would wrap and substr(0, 20) would cut nothing off.
  ASSERT_GT(good.size(), 64u);
  // Returns a copy of the good file with four bytes at the given offset replaced, lowest byte
  // first, so this file has to be the little-endian one.
  auto withWord = [&](size_t at, uint32_t v) {
    std::string b = good;
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
    return b;
  };
  // The word at byte 12 is the offset of the id table. Only its low two bytes are read, enough for
  // offsets below 65536. Each table entry is a length word followed by an offset word, so idTable
  // + 8 and idTable + 12 are the second entry's length and offset.
  const uint32_t idTable =
      static_cast<unsigned char>(good[12]) | static_cast<unsigned char>(good[13]) << 8;
  std::map<std::string, std::string> cases{
      {"empty", ""},
      {"header cut", good.substr(0, 20)},
      {"wrong magic", withWord(0, 0x12345678)},
      {"newer revision", withWord(4, 0x00020000)},
      {"count past the end", withWord(8, 0x7fffffff)},
      {"id table past the end", withWord(12, 0xfffffff0)},
      {"string offset past the end", withWord(idTable + 12, 0xfffffff0)},
      {"string length past the end", withWord(idTable + 8, 0x7fffffff)},
      {"cut in the strings", good.substr(0, good.size() - 5)},
  };
  for (const auto& [name, bytes] : cases) {
    Catalogue c;
    c.add("old", "kept");
    std::string error;
    EXPECT_FALSE(c.read(bytes, &error)) << name;
    EXPECT_FALSE(error.empty()) << name;
    // A refused file leaves what the catalogue had.
    EXPECT_NE(c.find("old"), nullptr) << name;
  }
}

TEST(MessageTest, FormatsPlacesAndBraces) {
  struct Case {
    const char* format;
    std::vector<std::string> values;
    const char* out;
  };
  // Doubled braces give one literal brace, so "{{0}} is {0}" with "v" becomes "{0} is v". A place
  // whose number has no value, or braces that form no place, stay in the text as written.
  for (const Case& k : {Case{"{0}벌을 가져왔어요", {"3"}, "3벌을 가져왔어요"},
                        Case{"{1} then {0}", {"a", "b"}, "b then a"}, Case{"{0}{0}", {"x"}, "xx"},
                        Case{"{{0}} is {0}", {"v"}, "{0} is v"},
                        Case{"{2} has no value", {"a"}, "{2} has no value"},
                        Case{"{x} {} { {0", {"a"}, "{x} {} { {0"},
                        Case{"{0}", {"{1}"}, "{1}"},  // a value is not formatted again
                        Case{"", {"a"}, ""}}) {
    EXPECT_EQ(formatMessage(k.format, k.values), k.out) << k.format;
  }
}

TEST(LanguageTest, ChoosesTheKeptChoiceThenTheSystemThenKorean) {
  struct Case {
    std::map<std::string, std::string> env;
    std::string kept;
    const char* expected;
  };
  // LC_ALL outranks LC_MESSAGES, which outranks LANG, and the first one set decides: LC_ALL=C
  // gives Korean even with an English LANG. LANGUAGE is a list tried in order ahead of them, but
  // it is ignored when the locale is plain C, though not when it is C.UTF-8. If nothing in it is
  // available, as with "fr:de", LANG decides.
  const std::vector<Case> cases{
      {{}, "", "ko"},
      {{{"LANG", "C.UTF-8"}}, "", "ko"},
      {{{"LANG", "en_US.UTF-8"}}, "", "en"},
      {{{"LANG", "ko_KR.UTF-8"}}, "", "ko"},
      {{{"LANG", "fr_FR.UTF-8"}}, "", "ko"},
      {{{"LANG", "en_GB.UTF-8@euro"}}, "", "en"},
      {{{"LC_MESSAGES", "en_US"}, {"LANG", "ko_KR.UTF-8"}}, "", "en"},
      {{{"LC_ALL", "ko_KR.UTF-8"}, {"LC_MESSAGES", "en_US"}}, "", "ko"},
      {{{"LC_ALL", "C"}, {"LANG", "en_US.UTF-8"}}, "", "ko"},
      {{{"LANGUAGE", "fr:en:ko"}, {"LANG", "ko_KR.UTF-8"}}, "", "en"},
      {{{"LANGUAGE", "::en_US"}, {"LANG", "de_DE.UTF-8"}}, "", "en"},
      {{{"LANGUAGE", "en"}, {"LANG", "C"}}, "", "ko"},
      {{{"LANGUAGE", "en"}, {"LANG", "C.UTF-8"}}, "", "en"},
      {{{"LANGUAGE", "fr:de"}, {"LANG", "en_US.UTF-8"}}, "", "en"},
      {{{"LANG", "en_US.UTF-8"}}, "ko", "ko"},
      {{{"LANG", "ko_KR.UTF-8"}}, "en", "en"},
      {{{"LANG", "en_US.UTF-8"}}, "xx", "en"},  // a kept choice we have no catalogue for
  };
  Language lang;
  // An empty catalogue is enough, since choosing depends only on which languages exist. Korean
  // needs none because it is the source language.
  lang.addCatalogue("en", Catalogue{});
  for (const Case& k : cases) {
    // Stands in for the process environment and, like the real getenv, gives null for an unset
    // name. The pointers lead into the case's own map, which outlives the call.
    auto getenv = [&](const char* n) -> const char* {
      auto it = k.env.find(n);
      return it == k.env.end() ? nullptr : it->second.c_str();
    };
    std::string where;
    for (const auto& [n, v] : k.env) where += n + "=" + v + " ";
    EXPECT_EQ(lang.choose(k.kept, systemLocales(getenv)), k.expected) << where << "kept=" << k.kept;
  }
  // The browser's list.
  EXPECT_EQ(lang.choose("", {"fr-FR", "en-US", "ko"}), "en");
  // The list's order decides, so "ko-KR" wins over the later "en" once its region is set aside. In
  // the list before, French has no catalogue and "en-US" is the first match.
  EXPECT_EQ(lang.choose("", {"ko-KR", "en"}), "ko");
  EXPECT_EQ(lang.choose("", {}), "ko");
}

TEST(LanguageTest, MissingTranslationFallsBackToKoreanWithOneWarning) {
  Engine engine;
  Language& lang = engine.services().get<Language>();
  Catalogue en;
  en.add("취소", "Cancel");
  lang.addCatalogue("en", std::move(en));
  ASSERT_TRUE(lang.set("en"));
  // Created after the switch to English, so only warnings from the lookups below are collected.
  Warnings w;
  EXPECT_EQ(tr("취소").str(), "Cancel");
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(tr("번역 없는 글 {0}", i).str(), "번역 없는 글 " + std::to_string(i));
  // The three texts differ once formatted but share one source, "번역 없는 글 {0}", and the warning is
  // given once per source, not per use.
  ASSERT_EQ(w.lines.size(), 1u);
  EXPECT_NE(w.lines[0].find("번역 없는 글 {0}"), std::string::npos) << w.lines[0];
  // The log's words stay Korean.
  EXPECT_EQ((tr("취소") + " / " + tr("{0}개", 2)).source(), "취소 / 2개");
  // An unknown language is refused and the current one stays.
  EXPECT_FALSE(lang.set("xx"));
  EXPECT_EQ(lang.code(), "en");
}

TEST(LanguageTest, SwitchingRereadsEveryLabelAtOnce) {
  Engine engine;
  installUiSystems(engine);
  Language& lang = engine.services().get<Language>();
  Catalogue en;
  en.add("취소", "Cancel");
  en.add("{0}벌을 가져왔어요", "Brought in {0} looks");
  en.add("저장", "Save");
  lang.addCatalogue("en", std::move(en));

  GameObject& root = engine.activeScene()->createRoot("root");
  Text& shown = root.addChild("shown").addComponent<Text>();
  shown.setText(eng::tr("취소"));
  GameObject& hiddenObj = root.addChild("hidden");
  Text& hidden = hiddenObj.addComponent<Text>();
  // Joining keeps each part translatable: after a switch both messages are looked up again and the
  // number 3 is put back in its place.
  hidden.setText(eng::tr("{0}벌을 가져왔어요", 3) + "\n" + eng::tr("저장"));
  hiddenObj.SetActive(false);
  Text& typed = root.addChild("typed").addComponent<Text>();
  typed.setText(std::string("취소"));  // a player's own words
  // This label lives in the persistent scene, so the switch has to reach beyond the active scene.
  Text& kept = engine.persistentScene().createRoot("kept").addComponent<Text>();
  kept.setText(eng::tr("저장"));
  engine.runFrames(1);

  ASSERT_TRUE(lang.set("en"));
  // Before any frame runs: the next frame drawn shows the new words.
  EXPECT_EQ(shown.text(), "Cancel");
  EXPECT_EQ(hidden.text(), "Brought in 3 looks\nSave");
  // The same word as the first label, but set as a plain string, so it must not turn into
  // "Cancel".
  EXPECT_EQ(typed.text(), "취소");
  EXPECT_EQ(kept.text(), "Save");
  ASSERT_TRUE(lang.set("ko"));
  EXPECT_EQ(shown.text(), "취소");
  EXPECT_EQ(hidden.text(), "3벌을 가져왔어요\n저장");
  uninstallUiSystems(engine);
}

TEST(LanguageTest, ReadsTheBuildsCataloguesAndLeavesOutABrokenOne) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / "lumidoll-test-locale";
  // The directory name is fixed, so leftovers of an interrupted run are cleared first; a stray
  // catalogue would change the list checked below.
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy_file(fs::path(LUMI_LOCALE_DIR) / "en.mo", dir / "en.mo");
  // The temporary stream closes at the end of the statement, so the bytes are on disk before
  // loadDir reads the directory.
  std::ofstream(dir / "fr.mo") << "not a catalogue";
  std::ofstream(dir / "notes.txt") << "ignored";
  Language lang;
  Warnings w;
  lang.loadDir(dir);
  // Korean is listed without a ko.mo in the directory. Of the other two files, fr.mo is refused
  // with the one warning, and notes.txt is passed over without any.
  EXPECT_EQ(lang.available(), (std::vector<std::string>{"en", "ko"}));
  ASSERT_EQ(w.lines.size(), 1u);
  EXPECT_NE(w.lines[0].find("fr.mo"), std::string::npos);
  fs::remove_all(dir);
}
