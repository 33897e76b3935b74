#include "engine/platform/SharedLibrary.h"

#include <dlfcn.h>

#include "engine/platform/Log.h"

namespace eng {

SharedLibrary::SharedLibrary(std::string soname, std::string what)
    : soname_(std::move(soname)), what_(std::move(what)) {}

bool SharedLibrary::open() {
  // A bare name: dlopen looks in the system's library folders (and the runpath), as the
  // dynamic linker would for a linked library. Local, so the library's symbols do not
  // answer lookups meant for others; bound now, so a broken install shows here.
  if (soname_.find('/') != std::string::npos) {
    error_ = "the " + what_ + " library must be named without a folder: " + soname_;
  } else if (!(handle_ = dlopen(soname_.c_str(), RTLD_NOW | RTLD_LOCAL))) {
    const char* why = dlerror();
    error_ = "no " + what_ + ": the library " + soname_ + " could not be loaded" +
             (why ? std::string(" (") + why + ")" : std::string());
  }
  if (!error_.empty()) Log::error(Log::printable(error_));
  return handle_ != nullptr;
}

void* SharedLibrary::address(const char* symbol) {
  void* p = handle_ ? dlsym(handle_, symbol) : nullptr;
  if (!p) missing_ += (missing_.empty() ? "" : ", ") + std::string(symbol);
  return p;
}

void SharedLibrary::finish() {
  if (!missing_.empty()) {
    error_ = "no " + what_ + ": the library " + soname_ + " lacks " + missing_;
    Log::error(Log::printable(error_));
    return;
  }
  ready_ = true;
}

}  // namespace eng
