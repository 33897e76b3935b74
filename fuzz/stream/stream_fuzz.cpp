// Feeds arbitrary bytes to the event-stream reader, whole and cut into pieces at a point the
// first byte chooses; both must give the same events.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/EventStream.h"
#include "engine/platform/Messaging.h"

namespace {
constexpr size_t kMax = 512;  // small, so the fuzzer reaches the limit often

std::vector<std::string> read(std::string_view bytes, size_t cut) {
  std::vector<std::string> out;
  eng::EventStreamParser p(
      kMax,
      [&](const eng::EventStreamParser::Event& e) {
        if (e.data.size() > kMax) __builtin_trap();
        eng::RemoteMessage m;
        (void)eng::readRemoteMessage(e.data, &m);
        out.push_back(e.type + '\0' + e.data);
      },
      [&](const std::string& type) { out.push_back(std::string("refused") + '\0' + type); });
  cut = std::min(cut, bytes.size());
  p.feed(bytes.substr(0, cut));
  p.feed(bytes.substr(cut));
  return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  size_t cut = size ? data[0] : 0;
  if (read(bytes, bytes.size()) != read(bytes, cut)) __builtin_trap();
  return 0;
}
