/*
 * Turns an outfit into a short text code and back. WriteLookCode packs the version, item numbers,
 * a flags byte, colours and stickers into bytes, and LookCodeOfBytes appends a CRC-32 and encodes
 * the lot as base64url. ReadLookCode goes the other way: characters, check value, version, then
 * Reader, which walks the body in the order the writer wrote it. The order of closetItemKeys and
 * of the colour targets is therefore part of the format. LookCodeIn and LookLink handle codes
 * carried in a link, and FitForLookCode drops beforehand the items and stickers the given
 * catalogues lack.
 */
#include "game/Scripts/System/LookCode.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "game/closet/ClosetFile.h"

namespace lumi {
namespace {

constexpr int kPaletteSize = palette::kSize;
using palette::kCustomColor;  // the look's own colour
using palette::kNoEyeColor;
constexpr uint8_t kCustomTag = 0xFF;  // a colour byte: a custom colour follows
constexpr uint8_t kSkirtOverTop = 1;  // the flags byte
constexpr int kSkirtOverTopOrder = 35, kSkirtUnderTopOrder = 30;
constexpr float kMaxCoordinate = 1000;   // world units; the picture is about 20 tall
constexpr int kThousandths = 1000;       // a custom colour's channels, 0 to 1000
constexpr unsigned kMaxNumber = 0x3FFF;  // an item or sticker number: at most two bytes
constexpr size_t kCheckBytes = 4;

// The colour targets' names, in target-number order, as the player knows them.
constexpr std::array<const char*, 8> kColorNames{
    eng::trNoop("머리"), eng::trNoop("상의"),      eng::trNoop("치마"), eng::trNoop("겉옷"),
    eng::trNoop("눈"),   eng::trNoop("머리 장식"), eng::trNoop("배경"), eng::trNoop("신발 장식")};

// ---- CRC-32 (IEEE 802.3, as zlib and PNG compute it) ----

constexpr std::array<uint32_t, 256> crcTable() {
  // Each entry is one byte value taken through eight single-bit steps, low bit first, so that
  // crc32 can handle a whole byte with one lookup.
  std::array<uint32_t, 256> t{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[n] = c;
  }
  return t;
}

uint32_t crc32(std::string_view bytes) {
  static constexpr auto table = crcTable();
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// ---- base64url without padding ----

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string toBase64url(std::string_view bytes) {
  std::string out;
  // The exact length, rounded up: 1 byte takes 2 characters, 2 take 3 and 3 take 4.
  out.reserve((bytes.size() * 4 + 2) / 3);
  // Bits already written stay in acc and are shifted out at the top; at most 12 unwritten bits are
  // pending, and the masks pick out just the six needed.
  uint32_t acc = 0;
  int bits = 0;
  for (unsigned char b : bytes) {
    acc = (acc << 8) | b;
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out += kAlphabet[(acc >> bits) & 0x3F];
    }
  }
  // The last 2 or 4 bits are filled up with zeros on the right: the single byte 0xFF becomes "_w",
  // where w is 48, binary 110000.
  if (bits > 0) out += kAlphabet[(acc << (6 - bits)) & 0x3F];
  return out;
}

int base64Value(char ch) {
  if (ch >= 'A' && ch <= 'Z') return ch - 'A';
  if (ch >= 'a' && ch <= 'z') return ch - 'a' + 26;
  if (ch >= '0' && ch <= '9') return ch - '0' + 52;
  if (ch == '-') return 62;
  if (ch == '_') return 63;
  return -1;
}

// Only the one spelling the writer gives: the unused low bits of the last character are 0,
// and no length that no byte count has, so that a code and its bytes are one to one.
bool fromBase64url(std::string_view text, std::string& out, std::string& error) {
  // One character beyond a group of four carries six bits, too few for a byte.
  if (text.size() % 4 == 1) {
    error = eng::trNoop("코디 코드가 잘렸거나 잘못됐어요");
    return false;
  }
  uint32_t acc = 0;
  int bits = 0;
  for (char ch : text) {
    int v = base64Value(ch);
    if (v < 0) {
      error = eng::trNoop("코디 코드에 쓸 수 없는 글자가 있어요");
      return false;
    }
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((acc >> bits) & 0xFF);
    }
  }
  // Leftover bits must be the writer's zero filling: "_w" reads as 0xFF, but "_x" ends in 0001 and
  // is refused.
  if (bits > 0 && (acc & ((1u << bits) - 1)) != 0) {
    error = eng::trNoop("코디 코드가 잘렸거나 잘못됐어요");
    return false;
  }
  return true;
}

// ---- the binary form ----

void putNumber(std::string& out, unsigned v) {
  // The limit keeps the second byte at 0x7F or less, so its top bit stays clear as Reader::number
  // requires.
  if (v > kMaxNumber) v = kMaxNumber;
  if (v < 0x80) {
    out += static_cast<char>(v);
  } else {
    // Low seven bits first, with the top bit saying that another byte follows: 300 is written as
    // 0xAC 0x02.
    out += static_cast<char>(0x80 | (v & 0x7F));
    out += static_cast<char>(v >> 7);
  }
}

void putFloat(std::string& out, float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  // Shifting fixes the order as low byte first on every machine; Reader::coordinate puts the bytes
  // together the same way.
  for (int k = 0; k < 4; ++k) out += static_cast<char>((u >> (8 * k)) & 0xFF);
}

// The result stays within 0 to 1000 and so fits a ten-bit field: 0.5 gives 500, 1.7 gives 1000.
int thousandths(float v) {
  if (!(v > 0)) return 0;  // also not a number
  if (!(v < 1)) return kThousandths;
  return static_cast<int>(std::nearbyint(static_cast<double>(v) * kThousandths));
}

// The colour a closet slot gives back for a channel of k thousandths (ColorText's rounding).
float fromThousandths(int k) {
  return static_cast<float>(k / static_cast<double>(kThousandths));
}

float keptCoordinate(float v) {
  // Tested first because fmin ignores a NaN operand, which would put the sticker at 1000 instead
  // of 0. Infinities are clamped to the edge below.
  if (std::isnan(v)) return 0;
  return std::fmax(-kMaxCoordinate, std::fmin(kMaxCoordinate, v));
}

bool validColorIndex(int target, int index) {
  return (index >= 0 && index < kPaletteSize) || index == kCustomColor ||
         (target == kEyes && index == kNoEyeColor);
}

// Reading the binary form; the first fault ends the whole read.
struct Reader {
  // A view into the caller's decoded bytes, which must outlive the reader.
  std::string_view bytes;
  const LookCatalogues& catalogues;
  eng::Msg reason;
  size_t at = 0;

  // The false it returns lets a reading method record the reason and leave in one statement.
  bool fail(eng::Msg why) {
    reason = std::move(why);
    return false;
  }
  // The other methods take their input through here, so this one bounds check covers the whole
  // read.
  bool byte(uint8_t& out) {
    if (at >= bytes.size()) return fail(eng::tr("코디 코드가 중간에 끊겼어요"));
    out = static_cast<uint8_t>(bytes[at++]);
    return true;
  }
  bool number(unsigned& out) {
    uint8_t low, high;
    if (!byte(low)) return false;
    if (!(low & 0x80)) {
      out = low;
      return true;
    }
    if (!byte(high)) return false;
    // A second byte of 0 would spell a one-byte number twice; a third byte is past the limit.
    if (high == 0 || high & 0x80) return fail(eng::tr("코디 코드의 숫자 형식이 잘못됐어요"));
    // 0xAC 0x02 gives 0x2C + 2 * 128 = 300.
    out = (low & 0x7Fu) | (static_cast<unsigned>(high) << 7);
    return true;
  }
  bool coordinate(float& out) {
    uint32_t u = 0;
    for (int k = 0; k < 4; ++k) {
      uint8_t b;
      if (!byte(b)) return false;
      u |= static_cast<uint32_t>(b) << (8 * k);
    }
    std::memcpy(&out, &u, sizeof out);
    // Four arbitrary bytes can spell NaN, an infinity or a huge value, so the range is checked
    // before the position is used.
    if (!std::isfinite(out) || std::fabs(out) > kMaxCoordinate)
      return fail(eng::tr("스티커 위치가 잘못됐어요"));
    return true;
  }

  bool items(Outfit& o) {
    const auto& fields = closetItemKeys();
    for (size_t c = 0; c < fields.size(); ++c) {
      unsigned k;
      if (!number(k)) return false;
      // A negative catalogue size counts as 0; cast directly to unsigned it would become huge and
      // let every number through. With a size of 0 even item 0 is refused.
      if (k >= static_cast<unsigned>(std::max(catalogues.items[c], 0)))
        return fail(
            eng::tr("이 게임에 없는 아이템이 있어요 ({0} {1}번)", std::string(fields[c].key), k));
      o.*(fields[c].field) = static_cast<int>(k);
    }
    return true;
  }

  bool colors(Outfit& o) {
    for (size_t t = 0; t < o.colors.size(); ++t) {
      uint8_t tag;
      if (!byte(tag)) return false;
      OutfitColor& c = o.colors[t];
      eng::Msg what = eng::tr("{0} 색이 ", eng::tr(kColorNames[t]));
      if (tag == kCustomTag) {
        uint32_t packed = 0;
        for (int k = 0; k < 4; ++k) {
          uint8_t b;
          if (!byte(b)) return false;
          // High byte first, matching the writer's loop from k = 3 down to 0.
          packed = (packed << 8) | b;
        }
        int r = static_cast<int>((packed >> 20) & 0x3FF),
            g = static_cast<int>((packed >> 10) & 0x3FF), b = static_cast<int>(packed & 0x3FF);
        // Three ten-bit channels leave the top two bits unused, and they must be 0. Ten bits reach
        // 1023, so 1001 to 1023 have to be refused separately.
        if (packed >> 30 || r > kThousandths || g > kThousandths || b > kThousandths)
          return fail(what + eng::tr("0에서 1 사이의 색이 아니에요"));
        c.index = kCustomColor;
        c.custom = {fromThousandths(r), fromThousandths(g), fromThousandths(b), 1.0f};
      } else if (tag < kPaletteSize || (t == kEyes && tag == kNoEyeColor)) {
        c.index = tag;
      } else {
        return fail(what + eng::tr("팔레트 번호가 아니에요"));
      }
    }
    return true;
  }

  // Stickers are appended, so the outfit passed in should be a fresh one.
  bool stickers(Outfit& o) {
    uint8_t count;
    if (!byte(count)) return false;
    if (count > kLookCodeMaxStickers)
      return fail(eng::tr("스티커가 너무 많아요 ({0}개까지)", kLookCodeMaxStickers));
    for (int k = 0; k < count; ++k) {
      unsigned sprite;
      OutfitSticker s;
      if (!number(sprite)) return false;
      if (sprite >= static_cast<unsigned>(std::max(catalogues.stickers, 0)))
        return fail(eng::tr("이 게임에 없는 스티커가 있어요 ({0}번)", sprite));
      s.sprite = static_cast<int>(sprite);
      if (!coordinate(s.position.x) || !coordinate(s.position.y)) return false;
      o.stickers.push_back(s);
    }
    return true;
  }

  // Reads the sections in the order WriteLookCode writes them; no section stores its own position,
  // so one read out of turn would misread all that follow.
  bool look(Outfit& o) {
    uint8_t flags;
    if (!items(o) || !byte(flags)) return false;
    // An unknown flag stops the read rather than being dropped silently.
    if (flags & ~kSkirtOverTop) return fail(eng::tr("코디 코드에 알 수 없는 표시가 있어요"));
    o.SkirtSortingOrderint = flags & kSkirtOverTop ? kSkirtOverTopOrder : kSkirtUnderTopOrder;
    if (!colors(o) || !stickers(o)) return false;
    // The body must be used up exactly, otherwise different bytes could give the same look.
    if (at != bytes.size()) return fail(eng::tr("코디 코드 끝에 남는 데이터가 있어요"));
    return true;
  }
};

bool isSpace(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

}  // namespace

// Has no failure result: values the format cannot hold are replaced or left out. Callers that need
// to know what is lost can run FitForLookCode first.
std::string WriteLookCode(const Outfit& look) {
  std::string b;
  b += static_cast<char>(kLookCodeVersion);
  for (const auto& f : closetItemKeys())
    putNumber(b, static_cast<unsigned>(std::max(look.*(f.field), 0)));
  // Only the exact order 35 sets the flag; any other order reads back as 30.
  b += static_cast<char>(look.SkirtSortingOrderint == kSkirtOverTopOrder ? kSkirtOverTop : 0);
  for (size_t t = 0; t < look.colors.size(); ++t) {
    const OutfitColor& c = look.colors[t];
    // An index that is not valid for its target falls back to palette entry 0, for example the
    // no-colour eye index on hair.
    int index = validColorIndex(static_cast<int>(t), c.index) ? c.index : 0;
    if (index != kCustomColor) {
      b += static_cast<char>(index);
      continue;
    }
    // Channels 1, 0.5 and 0 become 1000, 500 and 0, packed as 0x3E87D000.
    uint32_t packed = static_cast<uint32_t>(thousandths(c.custom.r)) << 20 |
                      static_cast<uint32_t>(thousandths(c.custom.g)) << 10 |
                      static_cast<uint32_t>(thousandths(c.custom.b));
    b += static_cast<char>(kCustomTag);
    for (int k = 3; k >= 0; --k) b += static_cast<char>((packed >> (8 * k)) & 0xFF);
  }
  // Collected apart because the count byte comes before the stickers and is known only once the
  // unusable ones have been skipped.
  std::string stickers;
  int count = 0;
  for (const OutfitSticker& s : look.stickers) {
    if (s.sprite < 0 || static_cast<unsigned>(s.sprite) > kMaxNumber) continue;
    if (count == static_cast<int>(kLookCodeMaxStickers)) break;
    putNumber(stickers, static_cast<unsigned>(s.sprite));
    putFloat(stickers, keptCoordinate(s.position.x));
    putFloat(stickers, keptCoordinate(s.position.y));
    ++count;
  }
  b += static_cast<char>(count);
  b += stickers;
  return LookCodeOfBytes(b);
}

// The check value goes last, high byte first, as ReadLookCode expects it.
std::string LookCodeOfBytes(std::string_view bytes) {
  std::string b(bytes);
  uint32_t check = crc32(b);
  for (int k = 3; k >= 0; --k) b += static_cast<char>((check >> (8 * k)) & 0xFF);
  return toBase64url(b);
}

LookCodeRead ReadLookCode(std::string_view code, const LookCatalogues& catalogues) {
  LookCodeRead out;
  // Resets the whole result, so a failed read carries no part of a look.
  auto fail = [&](eng::Msg why) {
    out = {};
    out.error = why.source();
    out.reason = std::move(why);
    return out;
  };
  if (code.empty()) return fail(eng::tr("코디 코드가 비어 있어요"));
  // Bounds the work before anything is decoded.
  if (code.size() > kLookCodeMaxChars) return fail(eng::tr("코디 코드가 너무 길어요"));
  std::string bytes, error;
  if (!fromBase64url(code, bytes, error)) return fail(eng::Msg::translated(error));
  // One version byte and four check bytes are the minimum; this also makes body[0] valid below.
  if (bytes.size() < 1 + kCheckBytes) return fail(eng::tr("코디 코드가 너무 짧아요"));
  // The check value first: a damaged code says so, rather than whatever its first damaged
  // byte would make of it. Every version ends in the same check value.
  std::string_view body(bytes.data(), bytes.size() - kCheckBytes);
  uint32_t stored = 0;
  for (size_t k = body.size(); k < bytes.size(); ++k)
    stored = (stored << 8) | static_cast<uint8_t>(bytes[k]);
  if (crc32(body) != stored) return fail(eng::tr("코디 코드가 잘못됐어요 (확인 값이 맞지 않아요)"));
  auto version = static_cast<uint8_t>(body[0]);
  if (version > kLookCodeVersion)
    return fail(eng::tr("더 새로운 버전의 게임에서 만든 코디 코드예요"));
  if (version < 1) return fail(eng::tr("알 수 없는 버전의 코디 코드예요"));
  // Starts at 1, just past the version byte.
  Reader reader{body, catalogues, {}, 1};
  Outfit look;
  if (!reader.look(look)) return fail(reader.reason);
  out.ok = true;
  out.outfit = std::move(look);
  return out;
}

// Accepts a bare code or a link holding one and returns the code undecoded; ReadLookCode does the
// checking. The error pointer may be null.
std::optional<std::string> LookCodeIn(std::string_view text, std::string* error) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  size_t key = text.find(kLookLinkKey);
  if (key == std::string_view::npos) key = text.find("&look=");
  if (key != std::string_view::npos) {
    // The same length is skipped for both spellings, so kLookLinkKey has to stay as long as
    // "&look=", six characters.
    std::string_view code = text.substr(key + kLookLinkKey.size());
    // Stops at the next parameter, or runs to the end if there is none. Nothing after the key
    // gives an empty code, which ReadLookCode refuses.
    return std::string(code.substr(0, code.find('&')));
  }
  if (text.empty()) {
    if (error) *error = eng::trNoop("코디 코드가 비어 있어요");
    return std::nullopt;
  }
  // An address without a look in it: not a code either.
  if (text.find("://") != std::string_view::npos || text.find('#') != std::string_view::npos) {
    if (error) *error = eng::trNoop("코디 링크가 아니에요");
    return std::nullopt;
  }
  return std::string(text);
}

LookCodeRead ReadLookText(std::string_view text, const LookCatalogues& catalogues) {
  std::string error;
  std::optional<std::string> code = LookCodeIn(text, &error);
  if (!code) {
    LookCodeRead out;
    out.error = error;
    out.reason = eng::Msg::translated(error);
    return out;
  }
  return ReadLookCode(*code, catalogues);
}

std::string LookLink(std::string_view base, std::string_view code) {
  // Cuts off a fragment the base already has, so that the link holds one look; without a '#' the
  // whole base is kept.
  std::string link(base.substr(0, base.find('#')));
  link += kLookLinkKey;
  link += code;
  return link;
}

// Colours and the skirt order pass through unchanged; WriteLookCode settles those itself.
Outfit FitForLookCode(const Outfit& look, const LookCatalogues& catalogues, int* left) {
  Outfit o = look;
  int lost = 0;
  const auto& fields = closetItemKeys();
  for (size_t c = 0; c < fields.size(); ++c) {
    int& k = o.*(fields[c].field);
    if (k < 0 || k >= catalogues.items[c]) {
      k = 0;
      ++lost;
    }
  }
  o.stickers.clear();
  for (const OutfitSticker& s : look.stickers) {
    // Once the limit is reached, each further sticker is counted as lost, so the total covers
    // everything dropped.
    if (s.sprite < 0 || s.sprite >= catalogues.stickers ||
        o.stickers.size() == kLookCodeMaxStickers) {
      ++lost;
      continue;
    }
    o.stickers.push_back(s);
  }
  if (left) *left = lost;
  return o;
}

}  // namespace lumi
