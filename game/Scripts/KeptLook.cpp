#include "game/Scripts/KeptLook.h"

#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/render/Atlas.h"
#include "game/Scripts/ColorSlider.h"
#include "game/Scripts/System/ShowClickDate.h"
#include "game/Scripts/girl2.h"

using namespace eng;
namespace fs = std::filesystem;

bool KeptLook::startFromSetUp = false;

namespace {

lumi::KeptLookNames namesFromAtlas() {
  lumi::KeptLookNames n;
  n.outfit = lumi::OutfitNames::fromAtlas();
  n.balloons = Atlas::instance().catalogue("Balloons");
  return n;
}


struct FileRead {
  lumi::KeptLookContent content;
  bool exists = false;
};

// The kept look's file, read whole. Anything but a regular file is not read at all (a FIFO
// would block the game), and nor is a file too large to be ours.
FileRead readFile(const lumi::KeptLookNames& names) {
  FileRead r;
  const fs::path path = KeptLook::file();
  std::error_code ec;
  fs::file_status st = fs::status(path, ec);
  if (ec || !fs::exists(st)) {
    r.exists = fs::is_symlink(fs::symlink_status(path, ec));  // a link to nothing
    if (r.exists) r.content.error = "가리키는 파일이 없는 링크예요";
    return r;
  }
  r.exists = true;
  if (!fs::is_regular_file(st)) {
    r.content.error = "보통 파일이 아니에요";
    return r;
  }
  auto size = fs::file_size(path, ec);
  if (ec || size > lumi::kKeptLookMaxBytes) {
    r.content.error = ec ? ec.message() : "파일이 너무 커요";
    return r;
  }
  std::string error;
  std::optional<std::string> bytes = files::read(path, &error);
  if (!bytes) {
    r.content.error = error;
    return r;
  }
  r.content = lumi::ReadKeptLook(*bytes, names);
  return r;
}

lumi::DressingLook toDressingLook(const lumi::KeptLookValue& v) {
  lumi::DressingLook look;
  look.outfit = v.outfit;
  look.stickerOrders = v.stickerOrders;
  look.stickercount = v.stickercount;
  for (const lumi::KeptBalloon& b : v.balloons)
    look.balloons.push_back({b.kind, b.position, b.text});
  look.picker = v.picker;
  return look;
}

lumi::KeptLookValue toValue(const lumi::DressingLook& look) {
  lumi::KeptLookValue v;
  v.outfit = look.outfit;
  v.stickerOrders = look.stickerOrders;
  v.stickercount = look.stickercount;
  for (const lumi::PlacedBalloon& b : look.balloons)
    v.balloons.push_back({b.kind, b.position, b.text});
  v.picker = look.picker;
  return v;
}

}  // namespace

fs::path KeptLook::file() {
  return Application::dataRoot() / kFileName;
}

bool KeptLook::Kept() {
  return readFile(namesFromAtlas()).content.outcome == lumi::KeptLookContent::Outcome::kLook;
}

bool KeptLook::Forget() {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(file(), ec))) return true;  // nothing is kept
  std::string error;
  if (!files::writeWhole(file(), lumi::WriteNoKeptLook(), &error)) {
    Log::error("꾸미던 옷을 지우지 못했습니다: " + Log::printable(error));
    return false;
  }
  Log::info("꾸미던 옷을 지웠습니다: 다음에는 처음부터 꾸밉니다");
  return true;
}

void KeptLook::Start() {
  const bool fromSetUp = startFromSetUp;
  startFromSetUp = false;
  if (!room) return;
  names_ = namesFromAtlas();
  if (history) history->onChange().connect([this] { lookChanged(); }, lifeToken());

  FileRead r;
  if (!fromSetUp) r = readFile(names_);
  using Outcome = lumi::KeptLookContent::Outcome;
  if (r.content.outcome == Outcome::kLook) {
    lumi::applyLook(*room, picker, toDressingLook(r.content.look));
    Log::info("꾸미던 옷을 다시 입혔습니다");
  } else if (r.exists && r.content.outcome == Outcome::kUnreadable) {
    // Set aside rather than written over, so that nothing of it is lost.
    Log::warning("꾸미던 옷 파일을 읽을 수 없어 처음 옷으로 시작합니다: " +
                 Log::printable(r.content.error));
    std::string error;
    if (auto moved = files::setAside(file(), "unreadable", &error))
      Log::warning("읽을 수 없는 꾸미던 옷 파일을 옮겨 두었습니다: " +
                   Log::printable(moved->string()));
    else
      Log::error("읽을 수 없는 꾸미던 옷 파일을 옮기지 못했습니다: " + Log::printable(error));
  }
  // The starting look needs no writing: it is the kept one, or the room's own start. (After a
  // start from the set-up the file still holds the older look, written over only once this
  // room's look changes.)
  written_ = lumi::captureLook(*room, picker);
  latest_ = written_;
}

void KeptLook::lookChanged() {
  if (!history) return;
  latest_ = history->steps().now();
  pending_ = true;
  // At most kWriteDelay after the first change not yet written, however often it changes.
  if (!IsInvoking("writeDue")) Invoke("writeDue", kWriteDelay, [this] { writeDue(); });
}

void KeptLook::writeDue() {
  if (pending_) keep(latest_);
}

void KeptLook::keep(const lumi::DressingLook& look) {
  pending_ = false;
  // Only what the player sees counts; the picker's memory and the sticker counter go along.
  if (look.sameLook(written_)) return;
  std::string error;
  if (!files::writeWhole(file(), lumi::WriteKeptLook(toValue(look), names_, lumi::todayText()),
                         &error)) {
    // Tried again at the next change, pause or quit; said once.
    if (!failureLogged_) Log::error("꾸미던 옷을 저장하지 못했습니다: " + Log::printable(error));
    failureLogged_ = true;
    return;
  }
  failureLogged_ = false;
  written_ = look;
}

void KeptLook::OnApplicationPause(bool paused) {
  // What is on the figure now, even a change the history has not made a step of yet (a
  // sticker still held when the page is hidden).
  if (paused && room) keep(lumi::captureLook(*room, picker));
}

void KeptLook::OnApplicationQuit() {
  if (room) keep(lumi::captureLook(*room, picker));
}

void KeptLook::OnDestroy() {
  // The room closes (back to the menu): a change still waiting for its write is written now.
  if (pending_) keep(latest_);
}
