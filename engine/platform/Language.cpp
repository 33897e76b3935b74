/*
 * Turns message ids into text of the chosen language, using gettext .mo catalogues held in memory.
 * loadDir parses the catalogues and files each under its file stem; choose picks a code from a
 * kept one or the system's locales, and set makes a code current and tells the listeners. A Msg
 * keeps its id and values unresolved until str() is called, so it follows a later change of
 * language. An id without a translation is shown as it stands, because the ids are the Korean
 * source text.
 */
#include "engine/platform/Language.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

namespace eng {

Msg Msg::translated(std::string id, std::vector<Msg> values) {
  Msg m;
  m.kind_ = Kind::Translated;
  m.text_ = std::move(id);
  m.values_ = std::move(values);
  return m;
}

// Chained sums stay flat: a + b + c becomes one Row of three, since a Row on the left has its
// parts copied. A Row on the right is kept nested, which resolves to the same text. Empty operands
// add no part.
Msg operator+(const Msg& a, const Msg& o) {
  if (o.empty()) return a;
  if (a.empty()) return o;
  Msg m;
  m.kind_ = Msg::Kind::Row;
  if (a.kind_ == Msg::Kind::Row)
    m.values_ = a.values_;
  else
    m.values_.push_back(a);
  m.values_.push_back(o);
  return m;
}

std::string Msg::resolve(bool translate) const {
  switch (kind_) {
    case Kind::Literal:
      return text_;
    case Kind::Row: {
      std::string out;
      for (const Msg& m : values_) out += m.resolve(translate);
      return out;
    }
    case Kind::Translated: {
      // Without a current engine there is no Language, and the id itself serves as the format. The
      // nested values below get the same flag, so source() stays untranslated all the way down.
      Language* lang = translate ? Language::current() : nullptr;
      std::string format = lang ? lang->translate(text_) : text_;
      if (values_.empty()) return format;
      std::vector<std::string> values;
      values.reserve(values_.size());
      for (const Msg& m : values_) values.push_back(m.resolve(translate));
      return formatMessage(format, values);
    }
  }
  return text_;
}

std::string Msg::str() const {
  return resolve(true);
}
std::string Msg::source() const {
  return resolve(false);
}

// Puts values in place of {0}, {1} and so on, in one pass: inserted text is not scanned again, so
// braces inside a value stay literal. A placeholder without a value is left as written: "{0} of
// {1}" with the single value "3" gives "3 of {1}".
std::string formatMessage(std::string_view format, const std::vector<std::string>& values) {
  std::string out;
  out.reserve(format.size());
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
      out += '{';
      ++i;
      continue;
    }
    if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
      out += '}';
      ++i;
      continue;
    }
    if (c == '{') {
      size_t close = format.find('}', i + 1);
      // At least one and at most three characters may stand between the braces: for "{123}" close
      // - i is 4. This also keeps n small.
      if (close != std::string_view::npos && close > i + 1 && close - i <= 4) {
        size_t n = 0;
        bool digits = true;
        for (size_t k = i + 1; k < close; ++k) {
          if (format[k] < '0' || format[k] > '9') digits = false;
          // For a non-digit this sum is meaningless and may wrap, but digits is then false and n
          // goes unused.
          n = n * 10 + static_cast<size_t>(format[k] - '0');
        }
        if (digits && n < values.size()) {
          out += values[n];
          i = close;
          continue;
        }
      }
    }
    out += c;
  }
  return out;
}

namespace {
uint32_t readWord(std::string_view b, size_t at, bool swap) {
  uint32_t v;
  // Copied rather than cast, because a catalogue may place a word at an unaligned offset. The
  // caller must have checked that four bytes are there. Swapping turns 0x12345678 into 0x78563412.
  std::memcpy(&v, b.data() + at, 4);
  if (swap) v = (v >> 24) | ((v >> 8) & 0xff00) | ((v << 8) & 0xff0000) | (v << 24);
  return v;
}
}  // namespace

// Fills a local map and moves it into map_ only at the end, so a catalogue that fails halfway
// leaves the earlier contents in place.
bool Catalogue::read(std::string_view b, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return false;
  };
  if (b.size() < 28) return fail("too short for a catalogue");
  uint32_t magic;
  std::memcpy(&magic, b.data(), 4);
  bool swap;
  // The magic number read forwards or backwards tells whether the file's byte order is this
  // machine's.
  if (magic == 0x950412deu)
    swap = false;
  else if (magic == 0xde120495u)
    swap = true;
  else
    return fail("not a .mo catalogue");
  if (readWord(b, 4, swap) >> 16 != 0) return fail("unknown catalogue revision");
  // Held in 64 bits so that the bounds checks cannot wrap: n = 0x20000000 times 8 would be 0 in 32
  // bits.
  const uint64_t n = readWord(b, 8, swap), ids = readWord(b, 12, swap),
                 texts = readWord(b, 16, swap);
  if (ids + n * 8 > b.size() || texts + n * 8 > b.size())
    return fail("catalogue table outside the file");
  // A table entry is two words, the string's length and then its offset. The table itself was
  // checked above; the string it points to is checked here.
  auto entry = [&](uint64_t table, uint64_t k, std::string_view& out) {
    const uint64_t len = readWord(b, table + k * 8, swap),
                   off = readWord(b, table + k * 8 + 4, swap);
    if (off + len > b.size()) return false;
    out = b.substr(off, len);
    return true;
  };
  decltype(map_) map;
  for (uint64_t k = 0; k < n; ++k) {
    std::string_view id, text;
    if (!entry(ids, k, id) || !entry(texts, k, text))
      return fail("catalogue string outside the file");
    if (id.empty()) continue;  // the header
    // Plural forms: the singular id and the first form (the game words around plurals).
    id = id.substr(0, id.find('\0'));
    // With no NUL, find gives npos and the whole text is kept. An empty text is not stored, so the
    // lookup misses and the id is shown instead.
    text = text.substr(0, text.find('\0'));
    // A context ("ctx\x04id") is kept in the id, as gettext looks it up.
    if (!text.empty()) map.emplace(std::string(id), std::string(text));
  }
  map_ = std::move(map);
  return true;
}

// The pointer leads into the catalogue's own map and is good only until that map is replaced or
// destroyed.
const std::string* Catalogue::find(std::string_view id) const {
  auto it = map_.find(id);
  return it == map_.end() ? nullptr : &it->second;
}

// Gives the lower-case language part, "de" for "de_DE.UTF-8", or an empty string when that part is
// not two or three ASCII letters. "C" and "POSIX" fail by their length.
std::string languageOfLocale(std::string_view locale) {
  size_t end = locale.find_first_of("_-.@");
  std::string_view lang = locale.substr(0, end);
  if (lang.size() < 2 || lang.size() > 3) return {};
  std::string out;
  for (char c : lang) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c < 'a' || c > 'z') return {};
    out += c;
  }
  return out;
}

std::string matchLanguage(const std::vector<std::string>& preferred,
                          const std::vector<std::string>& available) {
  // The order of preference decides: "fr_FR" then "en_US", with only "en" and "ko" available,
  // gives "en".
  for (const std::string& p : preferred) {
    std::string lang = languageOfLocale(p);
    if (!lang.empty() && std::find(available.begin(), available.end(), lang) != available.end())
      return lang;
  }
  return {};
}

std::vector<std::string> systemLocales(const std::function<const char*(const char*)>& getenv) {
  // As gettext reads them: the messages' locale is the first of LC_ALL, LC_MESSAGES and LANG
  // that is set; LANGUAGE's list comes before it, unless that locale is the bare "C" (or
  // "POSIX"), which asks for the program's own texts.
  std::string messages;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = getenv(name); v && *v) {
      messages = v;
      break;
    }
  std::vector<std::string> out;
  const char* list = getenv("LANGUAGE");
  if (list && *list && messages != "C" && messages != "POSIX") {
    std::string_view rest = list;
    while (!rest.empty()) {
      size_t colon = rest.find(':');
      // Empty entries are skipped, so "fr::en" gives "fr" and "en". For the last entry colon is
      // npos, and substr takes all that is left.
      if (colon != 0) out.emplace_back(rest.substr(0, colon));
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  if (!messages.empty()) out.push_back(messages);
  return out;
}

Language* Language::current() {
  return Engine::hasCurrent() ? &Engine::current().services().get<Language>() : nullptr;
}

void Language::loadDir(const std::filesystem::path& dir) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path& p = it->path();
    if (p.extension() != ".mo") continue;
    std::ifstream in(p, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Catalogue c;
    std::string why;
    if (in.bad() || !in.is_open())
      why = "cannot be read";
    else
      c.read(bytes, &why);
    // The reason doubles as the failure flag: read() sets it whenever it fails and leaves it empty
    // on success. One bad catalogue does not stop the others from loading.
    if (!why.empty()) {
      Log::warning("language catalogue " + Log::printable(p.string()) + " left out: " + why);
      continue;
    }
    addCatalogue(p.stem().string(), std::move(c));
  }
}

void Language::addCatalogue(const std::string& code, Catalogue c) {
  catalogues_[code] = std::move(c);
}

std::vector<std::string> Language::available() const {
  // The source language is listed even without a catalogue; the loop skips its code so that it
  // appears once.
  std::vector<std::string> out{kSource};
  for (const auto& [code, c] : catalogues_)
    if (code != kSource) out.push_back(code);
  std::sort(out.begin(), out.end());
  return out;
}

bool Language::has(const std::string& code) const {
  return code == kSource || catalogues_.count(code) != 0;
}

bool Language::set(const std::string& code) {
  if (!has(code)) {
    Log::warning("no catalogue for the language \"" + Log::printable(code) + "\"");
    return false;
  }
  if (code == code_) return true;
  // Stored before the signal goes out, so a listener that asks for its texts again already gets
  // the new language. Setting the current code again returns true without a signal.
  code_ = code;
  Log::info("language: " + code_);
  changed_.emit(code_);
  return true;
}

std::string Language::choose(const std::string& kept,
                             const std::vector<std::string>& systemPreferred) const {
  // A kept code wins only while it can still be shown; otherwise the system's preferences are
  // tried, then the source language. Nothing is switched here: the caller passes the result to
  // set().
  if (!kept.empty() && has(kept)) return kept;
  std::string system = matchLanguage(systemPreferred, available());
  return system.empty() ? kSource : system;
}

std::string Language::translate(std::string_view id) const {
  if (code_ == kSource) {
    // Korean is the code's own text; a Korean catalogue can still correct a word.
    auto it = catalogues_.find(code_);
    const std::string* t = it == catalogues_.end() ? nullptr : it->second.find(id);
    return t ? *t : std::string(id);
  }
  auto it = catalogues_.find(code_);
  if (const std::string* t = it == catalogues_.end() ? nullptr : it->second.find(id)) return *t;
  // Insertion succeeds only the first time for a pair of language and id, so a text looked up
  // again and again is warned about once.
  if (warned_.emplace(code_, std::string(id)).second)
    Log::warning("no " + code_ + " translation of \"" + Log::printable(id) +
                 "\": showing it in Korean");
  return std::string(id);
}

std::string languageName(const std::string& code) {
  if (code == "ko") return "한국어";
  if (code == "en") return "English";
  // A language without a name here is shown by its code.
  return code;
}

}  // namespace eng
