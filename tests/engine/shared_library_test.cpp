// The loader of the libraries the game opens on first use (libcurl, SDL_mixer, SDL_image):
// a library or function that is missing is an error logged once, and the table is withheld.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/SharedLibrary.h"

namespace eng {
namespace {

using VersionFn = const char* (*)();

struct Case {
  const char* soname;
  std::vector<const char*> functions;
  bool ready;
  const char* error;  // a part of the logged error; empty when ready
};

TEST(SharedLibrary, MissingLibrariesAndFunctionsAreErrorsLoggedOnce) {
  const Case cases[] = {
      {"libcurl.so.4", {"curl_version"}, true, ""},
      {"liblumi-not-installed.so.0",
       {"curl_version"},
       false,
       "no network: the library liblumi-not-installed.so.0 could not be loaded"},
      {"libcurl.so.4",
       {"curl_version", "curl_not_a_function", "curl_nor_this"},
       false,
       "no network: the library libcurl.so.4 lacks curl_not_a_function, curl_nor_this"},
      // A path would let whoever controls that folder choose the code that runs.
      {"./libcurl.so.4", {"curl_version"}, false, "must be named without a folder"},
      {"/usr/lib/x86_64-linux-gnu/libcurl.so.4",
       {"curl_version"},
       false,
       "must be named without a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.soname);
    LogCapture log;
    SharedLibrary library(c.soname, "network");
    std::vector<VersionFn> fns(c.functions.size());
    auto bind = [&](SharedLibrary& lib) {
      for (size_t i = 0; i < fns.size(); ++i) lib.find(fns[i], c.functions[i]);
    };
    EXPECT_EQ(library.load(bind), c.ready);
    EXPECT_EQ(library.load(bind), c.ready);  // the first answer, not tried again
    if (c.ready) {
      EXPECT_TRUE(library.error().empty());
      EXPECT_EQ(log.countLevel(LogLevel::Error), 0);
      EXPECT_EQ(std::string(fns[0]()).rfind("libcurl/", 0), 0u) << fns[0]();
    } else {
      EXPECT_NE(library.error().find(c.error), std::string::npos) << library.error();
      EXPECT_EQ(log.countLevel(LogLevel::Error), 1);
      EXPECT_TRUE(log.containsPart(c.error));
    }
  }
}

TEST(SharedLibrary, ThreadsLoadingAtOnceShareOneAnswer) {
  for (const char* soname : {"libcurl.so.4", "liblumi-not-installed.so.0"}) {
    SCOPED_TRACE(soname);
    LogCapture log;
    SharedLibrary library(soname, "network");
    VersionFn version = nullptr;
    int binds = 0;
    std::vector<int> answers(8, -1);
    std::vector<std::thread> threads;
    for (int& answer : answers)
      threads.emplace_back([&] {
        answer = library.load([&](SharedLibrary& lib) {
          ++binds;
          lib.find(version, "curl_version");
        });
      });
    for (auto& t : threads) t.join();
    const bool present = std::string(soname) == "libcurl.so.4";
    for (int answer : answers) EXPECT_EQ(answer, present);
    EXPECT_EQ(binds, present ? 1 : 0);
    EXPECT_EQ(log.countLevel(LogLevel::Error), present ? 0 : 1);
  }
}

}  // namespace
}  // namespace eng
