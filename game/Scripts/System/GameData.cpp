#include "game/Scripts/System/GameData.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <unordered_map>
#include <variant>

#include "game/wardrobe/Wardrobe.h"

namespace lumi {
namespace {

using IntField = int GameData::*;
using TextField = std::string GameData::*;
using IntsField = std::vector<int> GameData::*;
using BoolsField = std::vector<bool> GameData::*;
using TextsField = std::vector<std::string> GameData::*;
using FieldRef = std::variant<IntField, TextField, IntsField, BoolsField, TextsField>;

struct Field {
  std::string key;
  FieldRef ref;
  bool perSlot;  // an array that always holds one element per closet slot
};

#define LUMI_POSITION_MEMBER(n) &GameData::stickerposition##n,
#define LUMI_IMGINT_MEMBER(n) &GameData::stickerimgint##n,
constexpr std::array<TextsField, GameData::kSlotCount> kPositions{
    LUMI_GAMEDATA_SLOTS(LUMI_POSITION_MEMBER)};
constexpr std::array<IntsField, GameData::kSlotCount> kImgints{
    LUMI_GAMEDATA_SLOTS(LUMI_IMGINT_MEMBER)};
#undef LUMI_POSITION_MEMBER
#undef LUMI_IMGINT_MEMBER

// The item columns, one per wardrobe row, in row order.
struct ItemColumn {
  const char* key;
  IntsField member;
};
#define LUMI_ITEM_COLUMN(f) \
  ItemColumn {              \
#f, &GameData::f        \
  }
constexpr ItemColumn kItemColumns[] = {
    LUMI_ITEM_COLUMN(hairFint),     LUMI_ITEM_COLUMN(hairBint),   LUMI_ITEM_COLUMN(hairSint),
    LUMI_ITEM_COLUMN(hairEint),     LUMI_ITEM_COLUMN(dressint),   LUMI_ITEM_COLUMN(shoesint),
    LUMI_ITEM_COLUMN(earsint),      LUMI_ITEM_COLUMN(bagint),     LUMI_ITEM_COLUMN(necksint),
    LUMI_ITEM_COLUMN(socksint),     LUMI_ITEM_COLUMN(mouthint),   LUMI_ITEM_COLUMN(shirtint),
    LUMI_ITEM_COLUMN(eyesint),      LUMI_ITEM_COLUMN(blushint),   LUMI_ITEM_COLUMN(skirtint),
    LUMI_ITEM_COLUMN(BGpatternint), LUMI_ITEM_COLUMN(hatint),     LUMI_ITEM_COLUMN(eyebrowsint),
    LUMI_ITEM_COLUMN(outerwearint), LUMI_ITEM_COLUMN(glassesint),
};
#undef LUMI_ITEM_COLUMN
static_assert(wardrobe::keysInRowOrder(kItemColumns, [](const ItemColumn& c) { return c.key; }),
              "the record's item columns are not the wardrobe's rows");

// Every field in declaration order, which is also the key order of the JSON text.
std::vector<Field> buildFields() {
  std::vector<Field> f;
  auto slot = [&](const char* key, auto member) { f.push_back({key, member, true}); };
  f.push_back({"AttendanceDay", &GameData::AttendanceDay, false});
  f.push_back({"AttendanceCheckTime", &GameData::AttendanceCheckTime, false});
  for (const ItemColumn& c : kItemColumns) {
    slot(c.key, c.member);
    // The unused column stands after the necklaces in the file, as it always has.
    if (c.member == &GameData::necksint) slot("BGitemint", &GameData::BGitemint);
  }
  slot("hairColorint", &GameData::hairColorint);
  slot("shirtColorint", &GameData::shirtColorint);
  slot("skirtColorint", &GameData::skirtColorint);
  slot("outerColorint", &GameData::outerColorint);
  slot("eyesColorint", &GameData::eyesColorint);
  slot("hairAccColorint", &GameData::hairAccColorint);
  slot("backgroundColorint", &GameData::backgroundColorint);
  slot("shoesExColorint", &GameData::shoesExColorint);
  slot("SkirtSortingOrderint", &GameData::SkirtSortingOrderint);
  slot("StickerChildcount", &GameData::StickerChildcount);
  for (int n = 0; n < GameData::kSlotCount; ++n)
    f.push_back({"stickerposition" + std::to_string(n), kPositions[n], false});
  for (int n = 0; n < GameData::kSlotCount; ++n)
    f.push_back({"stickerimgint" + std::to_string(n), kImgints[n], false});
  slot("closetSlotSaved", &GameData::closetSlotSaved);
  slot("closetSaveDate", &GameData::closetSaveDate);
  slot("hairColorString", &GameData::hairColorString);
  slot("shirtColorString", &GameData::shirtColorString);
  slot("skirtColorString", &GameData::skirtColorString);
  slot("eyesColorString", &GameData::eyesColorString);
  slot("outerColorString", &GameData::outerColorString);
  slot("hairAccColorString", &GameData::hairAccColorString);
  slot("backgroundColorString", &GameData::backgroundColorString);
  slot("shoesExColorString", &GameData::shoesExColorString);
  f.push_back({"colorPaletteRecovery", &GameData::colorPaletteRecovery, false});
  return f;
}

const std::vector<Field>& fields() {
  static const std::vector<Field> table = buildFields();
  return table;
}

const std::unordered_map<std::string_view, const Field*>& fieldsByKey() {
  static const auto map = [] {
    std::unordered_map<std::string_view, const Field*> m;
    for (const Field& f : fields()) m.emplace(f.key, &f);
    return m;
  }();
  return map;
}

// ---- writing ----

// For every byte, how many characters it adds once escaped: 1 for \" \\ \b \f \n \r \t,
// 5 for the other control characters (\u00XX), 0 for everything else.
constexpr std::array<std::uint8_t, 256> makeEscapeTable() {
  std::array<std::uint8_t, 256> t{};
  for (int c = 0; c < 0x20; ++c) t[c] = 5;
  for (unsigned char c : {'"', '\\', '\b', '\f', '\n', '\r', '\t'}) t[c] = 1;
  return t;
}
constexpr auto kEscapeExtra = makeEscapeTable();

// The letter after the backslash of the one-letter escapes.
constexpr std::array<char, 256> makeShortEscapeTable() {
  std::array<char, 256> t{};
  t['"'] = '"';
  t['\\'] = '\\';
  t['\b'] = 'b';
  t['\f'] = 'f';
  t['\n'] = 'n';
  t['\r'] = 'r';
  t['\t'] = 't';
  return t;
}
constexpr auto kShortEscape = makeShortEscapeTable();

// Writes JSON tokens into a buffer of its own, checking room once per value rather than once
// per character, and hands the text on in pieces as the buffer fills: every piece but the last
// a multiple of `granule` bytes long. A piece is the sink's to change in place (the save file
// encrypts it there); the writer never reads it again.
class TextWriter {
 public:
  using Sink = std::function<void(std::span<char>)>;
  TextWriter(std::size_t granule, const Sink& sink)
      : buf_(kPieceBytes, '\0'), granule_(granule), sink_(sink) {}
  // Hands on what is left as the last piece.
  void finish() {
    if (pos_ > 0) sink_(std::span<char>(buf_.data(), pos_));
    pos_ = 0;
  }
  void room(std::size_t n) {
    if (pos_ + n > buf_.size()) [[unlikely]]
      flush(n);
  }
  // put() needs room() first.
  void put(char c) { buf_[pos_++] = c; }
  void put(std::string_view s) {
    std::memcpy(buf_.data() + pos_, s.data(), s.size());
    pos_ += s.size();
  }
  void value(int v) {
    room(11);
    pos_ = static_cast<std::size_t>(
        std::to_chars(buf_.data() + pos_, buf_.data() + pos_ + 11, v).ptr - buf_.data());
  }
  void value(bool b) {
    room(5);
    put(b ? std::string_view("true") : std::string_view("false"));
  }
  void value(const std::string& s) {
    static constexpr char kHex[] = "0123456789abcdef";
    room(6 * s.size() + 2);
    char* out = buf_.data() + pos_;
    *out++ = '"';
    for (char ch : s) {
      auto c = static_cast<unsigned char>(ch);
      std::uint8_t extra = kEscapeExtra[c];
      if (extra == 0) {
        *out++ = ch;
        continue;
      }
      *out++ = '\\';
      if (extra == 1) {
        *out++ = kShortEscape[c];
      } else {
        *out++ = 'u';
        *out++ = '0';
        *out++ = '0';
        *out++ = kHex[c >> 4];
        *out++ = kHex[c & 15];
      }
    }
    *out++ = '"';
    pos_ = static_cast<std::size_t>(out - buf_.data());
  }
  template <class T>
  void value(const std::vector<T>& v) {
    room(2);
    put('[');
    bool first = true;
    for (auto&& e : v) {
      if (!first) room(1), put(',');
      first = false;
      value(static_cast<const T&>(e));
    }
    room(1);
    put(']');
  }

 private:
  // Small enough to stay in the processor's cache while the sink works on it.
  static constexpr std::size_t kPieceBytes = std::size_t{64} << 10;

  // Hands on the whole granules written so far and keeps the rest at the front; grows the
  // buffer when even then n bytes do not fit (a text longer than a piece).
  [[gnu::noinline]] void flush(std::size_t n) {
    std::size_t whole = pos_ / granule_ * granule_;
    if (whole > 0) {
      sink_(std::span<char>(buf_.data(), whole));
      std::memmove(buf_.data(), buf_.data() + whole, pos_ - whole);
      pos_ -= whole;
    }
    if (pos_ + n > buf_.size()) buf_.resize(pos_ + n);
  }

  std::string buf_;
  std::size_t pos_ = 0;
  std::size_t granule_;
  const Sink& sink_;
};

template <class F>
void forEachValue(const GameData& data, F fn) {
  for (const Field& f : fields()) std::visit([&](auto m) { fn(f, data.*m); }, f.ref);
}

// ---- reading ----

[[noreturn]] void fail(const std::string& why) {
  throw std::runtime_error("GameData: " + why);
}

// Fills a record from the parser's events. The value of an unknown key is skipped whatever
// its shape; a known key whose value has the wrong shape or type is an error.
class RecordReader final : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit RecordReader(GameData& data) : data_(data) {}
  bool finished() const { return finished_; }

  bool null() override { return other("null"); }
  bool boolean(bool v) override {
    if (!enterValue()) return true;
    if (auto* m = arrayOf<BoolsField>()) return (data_.*(*m)).push_back(v), true;
    return wrongType("a boolean");
  }
  bool number_integer(number_integer_t v) override {
    if (!enterValue()) return true;
    if (v < INT32_MIN || v > INT32_MAX) return outOfRange(std::to_string(v));
    return integer(static_cast<int>(v));
  }
  bool number_unsigned(number_unsigned_t v) override {
    if (!enterValue()) return true;
    if (v > static_cast<number_unsigned_t>(INT32_MAX)) return outOfRange(std::to_string(v));
    return integer(static_cast<int>(v));
  }
  bool number_float(number_float_t, const string_t&) override { return other("a fraction"); }
  bool string(string_t& v) override {
    if (!enterValue()) return true;
    if (auto* m = arrayOf<TextsField>()) return (data_.*(*m)).push_back(std::move(v)), true;
    if (auto* m = valueOf<TextField>()) return data_.*(*m) = std::move(v), valueDone();
    return wrongType("a text");
  }
  bool binary(binary_t&) override { return other("binary data"); }

  bool start_object(std::size_t) override {
    if (!inRecord_ && !finished_) return inRecord_ = true;
    if (!enterValue()) return ++skipDepth_, true;
    return wrongType("an object");
  }
  bool end_object() override {
    if (skipDepth_ > 0) return leaveSkipped();
    inRecord_ = false;
    finished_ = true;
    return true;
  }
  bool key(string_t& k) override {
    if (skipDepth_ > 0) return true;  // a key inside a skipped value
    auto it = fieldsByKey().find(k);
    field_ = it == fieldsByKey().end() ? nullptr : it->second;
    skipNext_ = field_ == nullptr;
    return true;
  }
  bool start_array(std::size_t) override {
    if (!enterValue()) return ++skipDepth_, true;
    if (inArray_ || std::holds_alternative<IntField>(field_->ref) ||
        std::holds_alternative<TextField>(field_->ref))
      return wrongType("an array");
    inArray_ = true;
    std::visit([&](auto m) { clearArray(m); }, field_->ref);
    return true;
  }
  bool end_array() override {
    if (skipDepth_ > 0) return leaveSkipped();
    inArray_ = false;
    return valueDone();
  }
  bool parse_error(std::size_t, const std::string&,
                   const nlohmann::detail::exception& ex) override {
    throw std::runtime_error(ex.what());
  }

 private:
  // Called as a value (or a part of one) begins: false when it belongs to a skipped value.
  bool enterValue() {
    if (!inRecord_) fail("the text is not a JSON object");
    if (skipDepth_ > 0) return false;
    if (skipNext_) {
      skipNext_ = false;  // a scalar ends the skipped value at once; an array or object opens it
      return false;
    }
    return true;
  }
  bool leaveSkipped() {
    --skipDepth_;
    return true;
  }
  bool valueDone() {
    if (!inArray_) field_ = nullptr;
    return true;
  }
  bool other(const char* what) {
    if (!enterValue()) return true;
    return wrongType(what);
  }
  bool integer(int i) {
    if (auto* m = arrayOf<IntsField>()) return (data_.*(*m)).push_back(i), true;
    if (auto* m = valueOf<IntField>()) return data_.*(*m) = i, valueDone();
    return wrongType("an integer");
  }
  bool outOfRange(const std::string& v) {
    fail("\"" + field_->key + "\" holds " + v + ", outside the int range");
  }
  template <class M>
  const M* arrayOf() const {
    return inArray_ ? std::get_if<M>(&field_->ref) : nullptr;
  }
  template <class M>
  const M* valueOf() const {
    return inArray_ ? nullptr : std::get_if<M>(&field_->ref);
  }
  template <class M>
  void clearArray(M m) {
    if constexpr (!std::is_same_v<M, IntField> && !std::is_same_v<M, TextField>) (data_.*m).clear();
  }
  [[noreturn]] bool wrongType(const char* what) {
    fail("\"" + field_->key + "\" cannot hold " + what + (inArray_ ? " as an element" : ""));
  }

  GameData& data_;
  const Field* field_ = nullptr;  // the field whose value is being read
  bool inRecord_ = false;
  bool finished_ = false;
  bool inArray_ = false;
  bool skipNext_ = false;  // the next value belongs to an unknown key
  int skipDepth_ = 0;      // open arrays and objects inside a skipped value
};

// The reader for the texts the game writes: plain JSON whose strings hold no escapes and no
// bytes outside printable ASCII, and whose numbers are integers. It sends the same events as
// the full parser, in the same order, to the same RecordReader. Anything else (an escape, a
// fraction, UTF-8, a syntax error) makes it give up, and the caller reads the text again with
// the full parser, which then decides, with its own messages.
class PlainReader {
 public:
  PlainReader(std::string_view text, RecordReader& out) : p_(text.data()), end_(p_ + text.size()), out_(out) {}
  // False: the text is not one the plain reader takes.
  bool read() {
    if (!value(0)) return false;
    space();
    return p_ == end_;
  }

 private:
  static constexpr int kMaxDepth = 64;
  void space() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }
  bool literal(std::string_view word) {
    if (size_t(end_ - p_) < word.size() || std::memcmp(p_, word.data(), word.size()) != 0)
      return false;
    p_ += word.size();
    return true;
  }
  // A string's bytes into text_, without the quotes, its short escapes undone.
  bool string() {
    ++p_;  // the opening quote
    text_.clear();
    const char* run = p_;
    while (p_ < end_) {
      auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        text_.append(run, p_);
        ++p_;
        return true;
      }
      if (c < 0x20 || c >= 0x7f) return false;
      if (c == '\\') {
        text_.append(run, p_);
        if (++p_ == end_) return false;
        switch (*p_) {
          case '"': text_ += '"'; break;
          case '\\': text_ += '\\'; break;
          case '/': text_ += '/'; break;
          case 'b': text_ += '\b'; break;
          case 'f': text_ += '\f'; break;
          case 'n': text_ += '\n'; break;
          case 'r': text_ += '\r'; break;
          case 't': text_ += '\t'; break;
          default: return false;  // \u and anything else: the full parser
        }
        run = ++p_;
        continue;
      }
      ++p_;
    }
    return false;
  }
  bool number() {
    bool negative = *p_ == '-';
    if (negative) ++p_;
    const char* digits = p_;
    while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
    size_t n = size_t(p_ - digits);
    if (n == 0 || n > 18 || (n > 1 && *digits == '0')) return false;
    if (p_ < end_ && (*p_ == '.' || *p_ == 'e' || *p_ == 'E')) return false;
    int64_t v = 0;
    for (const char* d = digits; d < p_; ++d) v = v * 10 + (*d - '0');
    if (negative) return out_.number_integer(-v);
    return out_.number_unsigned(static_cast<uint64_t>(v));
  }
  bool value(int depth) {
    space();
    if (p_ == end_ || depth > kMaxDepth) return false;
    switch (*p_) {
      case '{': {
        ++p_;
        out_.start_object(std::size_t(-1));
        space();
        if (p_ < end_ && *p_ == '}') {
          ++p_;
          return out_.end_object();
        }
        for (;;) {
          space();
          if (p_ == end_ || *p_ != '"' || !string()) return false;
          out_.key(text_);
          space();
          if (p_ == end_ || *p_ != ':') return false;
          ++p_;
          if (!value(depth + 1)) return false;
          space();
          if (p_ == end_) return false;
          if (*p_ == ',') {
            ++p_;
            continue;
          }
          if (*p_ != '}') return false;
          ++p_;
          return out_.end_object();
        }
      }
      case '[': {
        ++p_;
        out_.start_array(std::size_t(-1));
        space();
        if (p_ < end_ && *p_ == ']') {
          ++p_;
          return out_.end_array();
        }
        for (;;) {
          if (!value(depth + 1)) return false;
          space();
          if (p_ == end_) return false;
          if (*p_ == ',') {
            ++p_;
            continue;
          }
          if (*p_ != ']') return false;
          ++p_;
          return out_.end_array();
        }
      }
      case '"':
        return string() && out_.string(text_);
      case 't':
        return literal("true") && out_.boolean(true);
      case 'f':
        return literal("false") && out_.boolean(false);
      case 'n':
        return literal("null") && out_.null();
      default:
        if (*p_ == '-' || (*p_ >= '0' && *p_ <= '9')) return number();
        return false;
    }
  }

  const char* p_;
  const char* end_;
  RecordReader& out_;
  std::string text_;
};

}  // namespace

std::vector<std::string>& GameData::stickerpositionAt(int slot) {
  return this->*kPositions.at(slot);
}
const std::vector<std::string>& GameData::stickerpositionAt(int slot) const {
  return this->*kPositions.at(slot);
}
std::vector<int>& GameData::stickerimgintAt(int slot) {
  return this->*kImgints.at(slot);
}
const std::vector<int>& GameData::stickerimgintAt(int slot) const {
  return this->*kImgints.at(slot);
}

void WriteGameDataJson(const GameData& data, std::size_t granule,
                       const std::function<void(std::span<char>)>& sink) {
  if (granule == 0) throw std::invalid_argument("WriteGameDataJson: the granule is 0");
  TextWriter w(granule, sink);
  w.room(1);
  w.put('{');
  bool first = true;
  forEachValue(data, [&](const Field& f, const auto& v) {
    w.room(f.key.size() + 4);
    if (!first) w.put(',');
    first = false;
    w.put('"');
    w.put(f.key);
    w.put("\":");
    w.value(v);
  });
  w.room(1);
  w.put('}');
  w.finish();
}

std::string GameDataToJson(const GameData& data) {
  std::string text;
  WriteGameDataJson(data, 1,
                    [&](std::span<char> piece) { text.append(piece.data(), piece.size()); });
  return text;
}

GameData GameDataFromJson(std::string_view text) {
  {
    GameData data;
    RecordReader reader(data);
    if (PlainReader(text, reader).read() && reader.finished()) return data;
  }
  GameData data;
  RecordReader reader(data);
  nlohmann::json::sax_parse(text.begin(), text.end(), &reader);
  if (!reader.finished()) fail("the text is not a JSON object");
  return data;
}

std::vector<std::string> NormalizeSlotArrays(GameData& data) {
  std::vector<std::string> changed;
  for (const Field& f : fields()) {
    if (!f.perSlot) continue;
    std::visit(
        [&](auto m) {
          using M = decltype(m);
          if constexpr (!std::is_same_v<M, IntField> && !std::is_same_v<M, TextField>) {
            auto& v = data.*m;
            if (v.size() == GameData::kSlotCount) return;
            v.resize(GameData::kSlotCount);
            changed.push_back(f.key);
          }
        },
        f.ref);
  }
  for (int k = 0; k < GameData::kSlotCount; ++k) {
    auto stickers = std::min(data.stickerpositionAt(k).size(), data.stickerimgintAt(k).size());
    int& count = data.StickerChildcount[k];
    if (count <= 0 || static_cast<std::size_t>(count) <= stickers) continue;
    count = static_cast<int>(stickers);
    changed.push_back("StickerChildcount[" + std::to_string(k) + "]");
  }
  return changed;
}

}  // namespace lumi
