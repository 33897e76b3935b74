#include "game/Scripts/System/KeptLookFile.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Compat.h"
#include "game/Scripts/System/ColorText.h"
#include "game/wardrobe/Palette.h"

namespace lumi {
namespace {

using nlohmann::ordered_json;

constexpr int kMaxNesting = 8;                 // deeper than any file of ours
constexpr double kMaxCoordinate = 1000;        // world units, as the closet file allows
constexpr const char* kLookDate = "00/01/01";  // the closet form wants a date; see WriteKeptLook
using palette::kCustomColor;                   // a colour of its own, held as colour text

// A float as the double of its shortest decimal form (1.5, not 1.5000000xxx); read back as a
// float it is the same float.
double tidy(float f) {
  char buf[32];
  auto end = eng::compat::to_chars(buf, buf + sizeof buf, f).ptr;
  double d = f;
  eng::compat::from_chars(buf, end, d);
  return d;
}

bool inCatalogue(int k, const std::vector<std::string>& names) {
  return k >= 0 && static_cast<size_t>(k) < names.size();
}

int indexOf(const std::vector<std::string>& names, const std::string& name) {
  for (size_t k = 0; k < names.size(); ++k)
    if (names[k] == name) return static_cast<int>(k);
  return -1;
}

// An integer within low..high (a number with a fraction, or any other value, is not).
bool intWithin(const ordered_json& v, long long low, long long high, int& out) {
  long long n = 0;
  if (v.is_number_unsigned()) {
    auto u = v.get<unsigned long long>();
    if (u > static_cast<unsigned long long>(high)) return false;
    n = static_cast<long long>(u);
  } else if (v.is_number_integer()) {
    n = v.get<long long>();
  } else {
    return false;
  }
  if (n < low || n > high) return false;
  out = static_cast<int>(n);
  return true;
}

bool finiteCoordinate(const ordered_json& v, float& out) {
  if (!v.is_number()) return false;
  double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > kMaxCoordinate) return false;
  out = static_cast<float>(d);
  return true;
}

// A colour as the file keeps it: three decimals of each part. A text with more decimals reads
// as the colour it would be written as, so that what is read is what would be written again.
eng::Color asKept(eng::Color c) {
  return ReadColorText(ColorToStringRound3(c)).value_or(c);
}

std::optional<eng::Color> pickerColor(const ordered_json& v) {
  if (!v.is_string()) return std::nullopt;
  auto c = ReadColorText(v.get_ref<const std::string&>());
  if (!c) return std::nullopt;
  for (float part : {c->r, c->g, c->b})
    if (part < 0 || part > 1) return std::nullopt;
  return asKept(*c);
}

struct Reader {
  const KeptLookNames& names;
  KeptLookContent& out;

  bool fail(const std::string& why) {
    out.error = why;
    return false;
  }

  bool outfit(const ordered_json& look) {
    if (!look.is_object()) return fail("옷(look) 형식이 잘못됐어요");
    // The look is read by the closet file's own reader, as the one look of a closet file of
    // the version this build writes (a new closet form comes with a new kept-look version).
    ordered_json closet;
    closet["format"] = kClosetFormatName;
    closet["version"] = kClosetFormatVersion;
    closet["looks"] = ordered_json::array({look});
    ClosetFileContent c = ReadClosetFile(closet.dump(), names.outfit);
    if (!c.ok) return fail(c.error);
    if (c.unknownNames > 0)
      return fail("이 게임에 없는 그림 이름이 있어요" +
                  (c.notes.empty() ? std::string{} : ": " + c.notes.front()));
    if (c.looks.size() != 1) return fail("옷이 하나가 아니에요");
    out.look.outfit = std::move(c.looks.front().outfit);
    for (OutfitColor& color : out.look.outfit.colors)
      if (color.index == kCustomColor) color.custom = asKept(color.custom);
    return true;
  }

  bool stickers(const ordered_json& file) {
    const size_t n = out.look.outfit.stickers.size();
    auto orders = file.find("stickerOrders");
    if (orders == file.end()) {
      for (size_t k = 0; k < n; ++k) out.look.stickerOrders.push_back(static_cast<int>(k) + 1);
    } else {
      if (!orders->is_array() || orders->size() != n)
        return fail("스티커 순서(stickerOrders)가 스티커 수와 맞지 않아요");
      for (const auto& o : *orders) {
        int v = 0;
        if (!intWithin(o, -kKeptLookMaxOrder, kKeptLookMaxOrder, v))
          return fail("스티커 순서가 정수가 아니거나 너무 커요");
        out.look.stickerOrders.push_back(v);
      }
    }
    out.look.stickercount = static_cast<int>(n);
    auto count = file.find("stickerCount");
    if (count != file.end() && !intWithin(*count, 0, kKeptLookMaxOrder, out.look.stickercount))
      return fail("스티커 수(stickerCount)가 잘못됐어요");
    return true;
  }

  bool balloons(const ordered_json& file) {
    auto list = file.find("balloons");
    if (list == file.end()) return true;
    if (!list->is_array()) return fail("말풍선(balloons) 형식이 잘못됐어요");
    if (list->size() > kKeptLookMaxBalloons) return fail("말풍선이 너무 많아요");
    for (const auto& b : *list) {
      if (!b.is_object()) return fail("말풍선 형식이 잘못됐어요");
      auto kind = b.find("kind"), x = b.find("x"), y = b.find("y"), z = b.find("z"),
           text = b.find("text");
      if (kind == b.end() || !kind->is_string()) return fail("말풍선에 모양 이름이 없어요");
      KeptBalloon kept;
      kept.kind = indexOf(names.balloons, kind->get_ref<const std::string&>());
      if (kept.kind < 0) return fail("이 게임에 없는 말풍선 모양이에요");
      if (x == b.end() || y == b.end() || !finiteCoordinate(*x, kept.position.x) ||
          !finiteCoordinate(*y, kept.position.y) ||
          (z != b.end() && !finiteCoordinate(*z, kept.position.z)))
        return fail("말풍선 위치가 잘못됐어요");
      if (text == b.end() || !text->is_string()) return fail("말풍선에 글이 없어요");
      kept.text = text->get<std::string>();
      if (kept.text.size() > kKeptLookMaxText) return fail("말풍선 글이 너무 길어요");
      out.look.balloons.push_back(std::move(kept));
    }
    return true;
  }

  bool picker(const ordered_json& file) {
    auto list = file.find("picker");
    if (list == file.end()) return true;
    if (!list->is_array() || list->size() != out.look.picker.size())
      return fail("기억한 색(picker)은 8개여야 해요");
    for (size_t t = 0; t < out.look.picker.size(); ++t) {
      auto c = pickerColor((*list)[t]);
      if (!c) return fail("기억한 색이 색 글자(r,g,b)가 아니에요");
      out.look.picker[t] = *c;
    }
    return true;
  }
};

}  // namespace

std::string WriteKeptLook(const KeptLookValue& look, const KeptLookNames& names,
                          const std::string& date) {
  // Only the stickers and balloons the catalogues have are written, so that every entry that
  // is written reads back.
  KeptLookValue kept = look;
  kept.outfit.stickers.clear();
  kept.stickerOrders.clear();
  for (size_t k = 0; k < look.outfit.stickers.size(); ++k) {
    if (!inCatalogue(look.outfit.stickers[k].sprite, names.outfit.stickers)) continue;
    kept.outfit.stickers.push_back(look.outfit.stickers[k]);
    kept.stickerOrders.push_back(k < look.stickerOrders.size() ? look.stickerOrders[k]
                                                               : static_cast<int>(k) + 1);
  }
  ordered_json closet = ordered_json::parse(
      WriteClosetFile({ClosetLook{date.empty() ? kLookDate : date, kept.outfit}}, names.outfit));

  ordered_json file;
  file["format"] = kKeptLookFormatName;
  file["version"] = kKeptLookFormatVersion;
  file["look"] = std::move(closet["looks"][0]);
  file["stickerOrders"] = kept.stickerOrders;
  file["stickerCount"] = kept.stickercount;
  ordered_json balloons = ordered_json::array();
  for (const KeptBalloon& b : kept.balloons) {
    if (!inCatalogue(b.kind, names.balloons)) continue;
    balloons.push_back({{"kind", names.balloons[static_cast<size_t>(b.kind)]},
                        {"x", tidy(b.position.x)},
                        {"y", tidy(b.position.y)},
                        {"z", tidy(b.position.z)},
                        {"text", b.text}});
  }
  file["balloons"] = std::move(balloons);
  ordered_json picker = ordered_json::array();
  for (const eng::Color& c : kept.picker) picker.push_back(ColorToStringRound3(c));
  file["picker"] = std::move(picker);
  // A text that is not UTF-8 (it cannot come from the keyboard) is written with replacement
  // characters rather than not at all.
  return file.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

std::string WriteNoKeptLook() {
  ordered_json file;
  file["format"] = kKeptLookFormatName;
  file["version"] = kKeptLookFormatVersion;
  return file.dump(2) + "\n";
}

KeptLookContent ReadKeptLook(std::string_view bytes, const KeptLookNames& names) {
  KeptLookContent out;
  auto fail = [&](std::string why) {
    out = {};
    out.error = std::move(why);
    return out;
  };
  if (bytes.size() > kKeptLookMaxBytes) return fail("파일이 너무 커요");
  if (JsonNestsDeeper(bytes, kMaxNesting)) return fail("꾸미던 옷 파일이 아니에요");
  ordered_json file = ordered_json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (file.is_discarded() || !file.is_object()) return fail("꾸미던 옷 파일이 아니에요");
  auto format = file.find("format");
  if (format == file.end() || *format != kKeptLookFormatName)
    return fail("꾸미던 옷 파일이 아니에요");
  auto version = file.find("version");
  if (version == file.end() || !version->is_number_integer())
    return fail("파일에 형식 버전이 없어요");
  int v = 0;
  if (!intWithin(*version, 1, kKeptLookFormatVersion, v))
    return fail(version->is_number_integer() && !version->is_number_unsigned() &&
                        version->get<long long>() < 1
                    ? "알 수 없는 형식 버전이에요"
                    : "더 새로운 버전의 게임에서 만든 파일이에요");

  auto look = file.find("look");
  if (look == file.end()) {
    out.outcome = KeptLookContent::Outcome::kNone;
    return out;
  }
  Reader reader{names, out};
  if (!reader.outfit(*look) || !reader.stickers(file) || !reader.balloons(file) ||
      !reader.picker(file))
    return fail(out.error);
  out.outcome = KeptLookContent::Outcome::kLook;
  return out;
}

}  // namespace lumi
