#pragma once
// A shared library opened on first use rather than linked: the start then maps and binds only
// what its first frame needs, and a piece the game can do without (the network, the sound, a
// picture decoder) goes missing on its own instead of keeping the game from starting.
//
// The library is found by its SONAME alone, the system's usual search, never by a path that
// the data folder or the player's settings could change. Every function the game calls in it
// is looked up once, into a table of pointers. When the library or one of its functions is
// missing, an error naming it is logged once and the table is withheld: its users go on
// without that piece. The library stays loaded until the process ends (libraries that start
// threads of their own are not safe to unload).
#include <mutex>
#include <string>

namespace eng {

class SharedLibrary {
 public:
  // soname: the name the library is installed under ("libcurl.so.4"); what: what the game
  // does with it, for the log ("network", "sound").
  SharedLibrary(std::string soname, std::string what);
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // Opens the library and fills the table with bind(*this), the first time only; later
  // calls give the first answer. True when the library and every function bind asked for
  // were found. Safe to call from several threads at once.
  template <class Bind>
  bool load(Bind&& bind) {
    std::call_once(once_, [&] {
      if (open()) {
        bind(*this);
        finish();
      }
    });
    return ready_;
  }

  // In bind: fn takes the address of the function named symbol (null when it is missing,
  // which load then reports).
  template <class F>
  void find(F*& fn, const char* symbol) {
    fn = reinterpret_cast<F*>(address(symbol));
  }

  const std::string& soname() const { return soname_; }
  // Why the library cannot be used; empty while it can (or has not been tried).
  const std::string& error() const { return error_; }

 private:
  bool open();
  void* address(const char* symbol);
  void finish();

  std::string soname_, what_;
  std::once_flag once_;
  void* handle_ = nullptr;
  std::string missing_;  // the functions not found, comma separated
  std::string error_;
  bool ready_ = false;
};

}  // namespace eng
