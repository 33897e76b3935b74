/*
 * Turns closet looks into JSON text and reads such text back. Writing replaces item and sticker
 * numbers with sprite names from the given catalogues, and reading looks those names up again, so
 * a look survives a change of numbering. Reading first tests the raw bytes, then the header, and
 * then gives each look to a LookReader that fills an Outfit. A fault stops the read and discards
 * the looks already taken, while an unknown name only adds a note. Both directions use the same
 * key tables, whose order must match the arrays in OutfitNames and Outfit.
 */
#include "game/closet/ClosetFile.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Compat.h"
#include "game/Scripts/System/GameData.h"

namespace lumi {
namespace {

using nlohmann::ordered_json;

using palette::kCustomColor;  // the look's own colour, held as colour text
using palette::kNoEyeColor;
constexpr int kPaletteSize = palette::kSize;
// The writer's deepest point is a sticker at level 5: file, looks, look, stickers, sticker. A
// limit of 8 leaves three levels to spare.
constexpr int kMaxNesting = 8;           // deeper than any file of ours
constexpr double kMaxCoordinate = 1000;  // world units; the picture is about 20 tall

// The colour targets' keys, in target-number order.
constexpr const auto& kColorKeys = kColorTargetNames;

// The length is tested first, so the fixed indexes below stay inside the string. The year may be
// any two digits.
bool validDate(const std::string& d) {
  if (d.size() != 8 || d[2] != '/' || d[5] != '/') return false;
  for (size_t i : {0, 1, 3, 4, 6, 7})
    if (d[i] < '0' || d[i] > '9') return false;
  int month = (d[3] - '0') * 10 + (d[4] - '0'), day = (d[6] - '0') * 10 + (d[7] - '0');
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// The first match wins, so a name that occurs twice gives the lower number. An empty name is
// searched like any other and finds the first entry that draws nothing.
int indexOf(const std::vector<std::string>& names, const std::string& name) {
  for (size_t k = 0; k < names.size(); ++k)
    if (names[k] == name) return static_cast<int>(k);
  return -1;
}

// Reading one look; the first fault found ends the whole read.
struct LookReader {
  const OutfitNames& names;
  // Shared by the readers of all looks in a file, so notes and the count of unknown names add up
  // across looks.
  ClosetFileContent& out;
  eng::Msg where;

  // Returns false so that a check can report and leave in one statement; each caller passes the
  // false upwards.
  bool fail(const eng::Msg& why) {
    out.reason = where + why;
    out.error = out.reason.source();
    return false;
  }
  // The count goes on after the list of notes is full: 150 unknown names give a count of 150 and
  // 100 notes.
  void note(const std::string& line) {
    ++out.unknownNames;
    if (out.notes.size() < 100) out.notes.push_back(where.source() + line);
  }

  // Looks up the known keys instead of walking the file's, so an extra key in the object is
  // ignored. The index c must mean the same category in keys and in names.items.
  bool items(const ordered_json& j, Outfit& o) {
    if (!j.is_object()) return fail(eng::tr("아이템(items) 형식이 잘못됐어요"));
    const auto& keys = closetItemKeys();
    for (size_t c = 0; c < keys.size(); ++c) {
      auto it = j.find(keys[c].key);
      if (it == j.end()) continue;  // not worn in this look: item 0
      if (!it->is_string())
        return fail(eng::tr("아이템 {0}의 값이 이름이 아니에요", std::string(keys[c].key)));
      const std::string& name = it->get_ref<const std::string&>();
      int k = indexOf(names.items[c], name);
      if (k < 0) {
        note("unknown item \"" + name + "\" (" + keys[c].key + ") left out");
        k = 0;
      }
      o.*(keys[c].field) = k;
    }
    return true;
  }

  bool colors(const ordered_json& j, Outfit& o) {
    if (!j.is_object()) return fail(eng::tr("색(colors) 형식이 잘못됐어요"));
    for (size_t t = 0; t < kColorKeys.size(); ++t) {
      auto it = j.find(kColorKeys[t]);
      if (it == j.end()) continue;
      OutfitColor& c = o.colors[t];
      eng::Msg what = eng::tr("색 {0}이(가) ", std::string(kColorKeys[t]));
      if (it->is_number_integer()) {
        // Read as long long so that the range test sees the whole value: 4294967296 is refused
        // here, where a 32-bit int would have turned it into 0.
        auto v = it->get<long long>();
        // The no-colour value is accepted for the eyes alone; for another target it must pass the
        // palette range like any number.
        bool eyesOff = t == kEyes && v == kNoEyeColor;
        if (!eyesOff && (v < 0 || v >= kPaletteSize))
          return fail(what + eng::tr("팔레트 번호가 아니에요"));
        c.index = static_cast<int>(v);
      } else if (it->is_string()) {
        // Only the form the closet writes: a text it would write differently (a fourth
        // decimal, a fourth part, an exponent) is not read as some other colour.
        auto color = ReadExactColorText(it->get_ref<const std::string&>());
        if (!color) return fail(what + eng::tr("색 글자(r,g,b)가 아니에요"));
        c.index = kCustomColor;
        c.custom = *color;
      } else {
        return fail(what + eng::tr("팔레트 번호도 색 글자도 아니에요"));
      }
    }
    return true;
  }

  bool stickers(const ordered_json& j, Outfit& o) {
    if (!j.is_array()) return fail(eng::tr("스티커(stickers) 형식이 잘못됐어요"));
    if (j.size() > kClosetFileMaxStickers) return fail(eng::tr("스티커가 너무 많아요"));
    for (const auto& s : j) {
      if (!s.is_object()) return fail(eng::tr("스티커 형식이 잘못됐어요"));
      auto sprite = s.find("sprite"), x = s.find("x"), y = s.find("y");
      if (sprite == s.end() || !sprite->is_string())
        return fail(eng::tr("스티커에 그림 이름이 없어요"));
      if (x == s.end() || y == s.end() || !x->is_number() || !y->is_number())
        return fail(eng::tr("스티커에 위치가 없어요"));
      // The position is checked before the name is looked up, so a sticker with a bad position
      // fails the file even if its name is unknown.
      double xv = x->get<double>(), yv = y->get<double>();
      if (!std::isfinite(xv) || !std::isfinite(yv) || std::fabs(xv) > kMaxCoordinate ||
          std::fabs(yv) > kMaxCoordinate)
        return fail(eng::tr("스티커가 너무 멀리 있어요"));
      const std::string& name = sprite->get_ref<const std::string&>();
      int k = indexOf(names.stickers, name);
      if (k < 0) {
        note("unknown sticker \"" + name + "\" left out");
        continue;
      }
      // The file holds only x and y, so z is set to 0. Stickers keep their file order.
      o.stickers.push_back({k, {static_cast<float>(xv), static_cast<float>(yv), 0}});
    }
    return true;
  }

  // Only the date is required. A missing skirtOrder, items, colors or stickers leaves what a new
  // Outfit holds.
  bool look(const ordered_json& j, ClosetLook& l) {
    if (!j.is_object()) return fail(eng::tr("형식이 잘못됐어요"));
    auto date = j.find("date");
    if (date == j.end() || !date->is_string() || !validDate(date->get_ref<const std::string&>()))
      return fail(eng::tr("날짜(yy/MM/dd)가 없어요"));
    l.date = date->get<std::string>();
    auto order = j.find("skirtOrder");
    if (order != j.end()) {
      // The type test must come before get, which throws on a value such as a string. A 30.0 is
      // also refused, as it is not stored as an integer.
      if (!order->is_number_integer() ||
          (order->get<long long>() != 30 && order->get<long long>() != 35))
        return fail(eng::tr("치마 순서(skirtOrder)가 30도 35도 아니에요"));
      l.outfit.SkirtSortingOrderint = order->get<int>();
    }
    auto it = j.find("items");
    if (it != j.end() && !items(*it, l.outfit)) return false;
    it = j.find("colors");
    if (it != j.end() && !colors(*it, l.outfit)) return false;
    it = j.find("stickers");
    if (it != j.end() && !stickers(*it, l.outfit)) return false;
    return true;
  }
};

// A float as the double of its shortest decimal form, so that the file says 1.5 and -2.4
// rather than the float's binary expansion; read back as a float it is the same float.
double tidy(float f) {
  char buf[32];
  auto end = eng::compat::to_chars(buf, buf + sizeof buf, f).ptr;
  double d = f;
  eng::compat::from_chars(buf, end, d);
  return d;
}

// A colour component within 0 to 1 (not a number: 0), so that every colour the closet
// holds is written as a text the reader takes.
float unitRange(float v) {
  // The order of the comparisons matters: not-a-number fails v > 0 and so ends at 0. 1.2 gives 1
  // and -0.1 gives 0.
  return v > 0 ? (v < 1 ? v : 1) : 0;
}

}  // namespace

// A single pass without recursion, so its own cost in stack does not grow with the input. It does
// not check that brackets match; that is left to the parser. With limit 2, "[[]]" gives false and
// the third bracket of "[[[" gives true.
bool JsonNestsDeeper(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char ch : text) {
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string
      // and a bracket after it is still not counted.
      if (escaped)
        escaped = false;
      else if (ch == '\\')
        escaped = true;
      else if (ch == '"')
        inString = false;
      continue;
    }
    if (ch == '"')
      inString = true;
    else if (ch == '[' || ch == '{') {
      if (++depth > limit) return true;
    } else if (ch == ']' || ch == '}') {
      --depth;
    }
  }
  return false;
}

const std::array<ClosetItemKey, 20>& closetItemKeys() {
  // The wardrobe's rows: each category's key and the catalogue its items are named from.
  static const std::array<ClosetItemKey, 20> keys = [] {
    std::array<ClosetItemKey, 20> k{};
    // The two tables are joined by position alone: row c of the wardrobe and item field c must be
    // the same category, or names would be written under the wrong key.
    for (size_t c = 0; c < k.size(); ++c)
      k[c] = {wardrobe::kRows[c].key, Outfit::itemFields()[c].outfit, wardrobe::kRows[c].names};
    return k;
  }();
  return keys;
}

std::string WriteClosetFile(const std::vector<ClosetLook>& looks, const OutfitNames& names) {
  ordered_json file;
  file["format"] = kClosetFormatName;
  file["version"] = kClosetFormatVersion;
  ordered_json list = ordered_json::array();
  const auto& keys = closetItemKeys();
  for (const ClosetLook& l : looks) {
    const Outfit& o = l.outfit;
    ordered_json j;
    j["date"] = l.date;
    ordered_json items = ordered_json::object();
    for (size_t c = 0; c < keys.size(); ++c) {
      int k = o.*(keys[c].field);
      const auto& catalogue = names.items[c];
      // The sign is tested before the cast, since a negative number would become a huge index.
      items[keys[c].key] = k >= 0 && static_cast<size_t>(k) < catalogue.size() ? catalogue[k] : "";
    }
    j["items"] = std::move(items);
    ordered_json colors = ordered_json::object();
    for (size_t t = 0; t < kColorKeys.size(); ++t) {
      const OutfitColor& c = o.colors[t];
      if (c.index == kCustomColor)
        colors[kColorKeys[t]] = ColorToStringRound3(
            {unitRange(c.custom.r), unitRange(c.custom.g), unitRange(c.custom.b), 1.0f});
      else
        colors[kColorKeys[t]] = c.index;
    }
    j["colors"] = std::move(colors);
    // Anything other than 35 is written as 30, because the reader takes only these two values.
    j["skirtOrder"] = o.SkirtSortingOrderint == 35 ? 35 : 30;
    ordered_json stickers = ordered_json::array();
    for (const OutfitSticker& s : o.stickers) {
      if (s.sprite < 0 || static_cast<size_t>(s.sprite) >= names.stickers.size()) continue;
      // The three name and value pairs make the JSON library build an object here, not an array.
      stickers.push_back({{"sprite", names.stickers[s.sprite]},
                          {"x", tidy(s.position.x)},
                          {"y", tidy(s.position.y)}});
    }
    j["stickers"] = std::move(stickers);
    list.push_back(std::move(j));
  }
  file["looks"] = std::move(list);
  // The dump throws if a date or sprite name is not valid UTF-8.
  return file.dump(2) + "\n";
}

ClosetFileContent ReadClosetFile(std::string_view bytes, const OutfitNames& names) {
  ClosetFileContent out;
  // Takes the message by value because the last caller passes out.reason, which the reset of out
  // would otherwise empty before it is used.
  auto fail = [&](eng::Msg why) {
    out = {};
    out.error = why.source();
    out.reason = std::move(why);
    return out;
  };
  if (bytes.size() > kClosetFileMaxBytes)
    return fail(eng::tr("파일이 너무 커서 옷장 파일이 아니에요"));
  // JSON text holds no NUL byte anywhere, but the parser takes one as the end of its input:
  // refused here, so nothing after it can hide in a file that is taken.
  if (bytes.find('\0') != std::string_view::npos) return fail(eng::tr("옷장 파일이 아니에요"));
  if (JsonNestsDeeper(bytes, kMaxNesting)) return fail(eng::tr("옷장 파일이 아니에요"));
  // With exceptions turned off, malformed text comes back as a discarded value, tested next.
  ordered_json file = ordered_json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (file.is_discarded() || !file.is_object()) return fail(eng::tr("옷장 파일이 아니에요"));
  auto format = file.find("format");
  if (format == file.end() || *format != kClosetFormatName)
    return fail(eng::tr("옷장 파일이 아니에요"));
  auto version = file.find("version");
  if (version == file.end() || !version->is_number_integer())
    return fail(eng::tr("파일에 형식 버전이 없어요"));
  // A newer version is told apart from an invalid one so that the player learns the reason; 0 and
  // negative numbers fall to the next test.
  if (version->get<long long>() > kClosetFormatVersion)
    return fail(eng::tr("더 새로운 버전의 게임에서 만든 파일이에요"));
  if (version->get<long long>() < 1) return fail(eng::tr("알 수 없는 형식 버전이에요"));
  auto looks = file.find("looks");
  if (looks == file.end() || !looks->is_array())
    return fail(eng::tr("파일에 옷 목록(looks)이 없어요"));
  if (looks->size() > static_cast<size_t>(GameData::kSlotCount))
    return fail(eng::tr("옷장 칸보다 옷이 많아요"));
  for (size_t i = 0; i < looks->size(); ++i) {
    ClosetLook l;
    LookReader reader{names, out, eng::tr("{0}번째 옷: ", i + 1)};
    if (!reader.look((*looks)[i], l)) return fail(out.reason);
    out.looks.push_back(std::move(l));
  }
  // Reached only when every look has passed. An empty list of looks also gets here and counts as a
  // good file.
  out.ok = true;
  return out;
}

}  // namespace lumi
