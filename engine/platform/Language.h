#pragma once
// The interface's languages. Every text a player reads is written in the code in the game's
// own language, Korean, and marked with tr(); the build compiles the gettext catalogues in
// po/ (one .po a language, whose msgids are those Korean texts) into <assets>/locale/<code>.mo,
// and the game reads them with the small catalogue reader below. One reader serves the
// desktop and the browser alike (there is no libintl in the browser), and it can change the
// language of a running game, which gettext's process locale cannot do without the system
// having that locale installed.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Services.h"
#include "engine/core/Signal.h"

namespace eng {

// A text for the player: a literal shown as it is (player text, numbers, a system's error
// words), a Korean text read in the current language with values put into its {0}, {1}, ...
// places, or a row of such pieces. A label keeps its Msg, so that a change of language
// reads it again.
class Msg {
 public:
  Msg() = default;
  // A literal, never translated.
  Msg(std::string literal) : text_(std::move(literal)) {}  // NOLINT: implicit on purpose
  Msg(const char* literal) : text_(literal ? literal : "") {}
  // The Korean text id, read in the current language, with its values.
  static Msg translated(std::string id, std::vector<Msg> values = {});

  // In the current language.
  std::string str() const;
  // In Korean: the words of the log, which stay as they are whatever the player reads.
  std::string source() const;
  bool empty() const { return kind_ == Kind::Literal && text_.empty(); }

  friend Msg operator+(const Msg& a, const Msg& b);
  Msg& operator+=(const Msg& o) { return *this = *this + o; }
  bool operator==(const Msg& o) const = default;

 private:
  enum class Kind { Literal, Translated, Row };
  std::string resolve(bool translate) const;
  Kind kind_ = Kind::Literal;
  std::string text_;         // the literal, or the Korean id
  std::vector<Msg> values_;  // a translated text's values, a row's pieces
};

namespace detail {
inline Msg msgValue(Msg m) {
  return m;
}
template <class N, std::enable_if_t<std::is_arithmetic_v<N>, int> = 0>
Msg msgValue(N n) {
  return Msg(std::to_string(n));
}
}  // namespace detail

// Marks a Korean text for the catalogue (xgettext's keyword) and reads it in the current
// language; values fill its {0}, {1}, ... places.
template <class... A>
Msg tr(const char* id, A&&... values) {
  return Msg::translated(id, {detail::msgValue(std::forward<A>(values))...});
}
// Marks a Korean text for the catalogue where it cannot be read yet (a table of constants);
// read it later with tr(text).
constexpr const char* trNoop(const char* id) {
  return id;
}

// Puts values into the {0}, {1}, ... places of format ("{{" is a brace); a place with no value
// stays as it is written.
std::string formatMessage(std::string_view format, const std::vector<std::string>& values);

// One language's translations, read from a GNU .mo file.
class Catalogue {
 public:
  // Reads a .mo file's bytes (either byte order); false with the reason when they are not one.
  bool read(std::string_view bytes, std::string* error = nullptr);
  // The translation of id, or null when the catalogue has none (or an empty one).
  const std::string* find(std::string_view id) const;
  size_t size() const { return map_.size(); }
  void add(std::string id, std::string text) { map_[std::move(id)] = std::move(text); }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::string, Hash, std::equal_to<>> map_;
};

// A language code ("en") from a locale name ("en_US.UTF-8@euro", "en-GB", "ko"); empty for
// "C", "POSIX" and names that are not one.
std::string languageOfLocale(std::string_view locale);
// The first of the preferred locales (best first) whose language is available; empty when none is.
std::string matchLanguage(const std::vector<std::string>& preferred,
                          const std::vector<std::string>& available);
// The desktop's preferred locales, best first, from getenv: the entries of LANGUAGE, then the
// first of LC_ALL, LC_MESSAGES and LANG that is set (LANGUAGE is passed over when that is "C").
std::vector<std::string> systemLocales(const std::function<const char*(const char*)>& getenv);

// The language of the interface, a service of the engine: the catalogues found, the current
// language, and a notice when it changes. Changing it re-reads every label of the scenes at
// once (the UI's systems connect to changed()), so the next frame drawn is in the new language.
class Language {
 public:
  static constexpr const char* kSource = "ko";  // the language the code's texts are written in
  static constexpr const char* kPrefsKey = "Language";

  // The current engine's, or null when no engine runs (a tool, a reader's test).
  static Language* current();

  // Reads every <code>.mo of dir; a catalogue that cannot be read is left out with a warning.
  void loadDir(const std::filesystem::path& dir);
  void addCatalogue(const std::string& code, Catalogue c);
  // "ko" and every language with a catalogue, sorted.
  std::vector<std::string> available() const;
  bool has(const std::string& code) const;

  const std::string& code() const { return code_; }
  // Switches to code (unknown codes are refused with a warning, false) and tells everyone.
  bool set(const std::string& code);
  // The language to start in: the player's choice kept in the preferences when it is one we
  // have, else the first of the system's locales we have, else Korean.
  std::string choose(const std::string& kept,
                     const std::vector<std::string>& systemPreferred) const;

  // id in the current language; Korean (id itself) when there is no translation, with one
  // warning per text and language.
  std::string translate(std::string_view id) const;

  Sink<const std::string&> changed() { return changed_.sink(); }

 private:
  std::string code_ = kSource;
  std::map<std::string, Catalogue> catalogues_;
  mutable std::set<std::pair<std::string, std::string>> warned_;
  Signal<const std::string&> changed_{SignalCopy::kEmpty};
};

// The language's name in itself, for the language choice ("한국어", "English"); the code when
// it is not one we know.
std::string languageName(const std::string& code);

}  // namespace eng
