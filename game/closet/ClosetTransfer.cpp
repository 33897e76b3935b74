/*
 * Exports the saved closet slots to a file and imports looks from one. Both buttons run
 * chooseThen, which waits for the file chooser and then calls exportTo or importFrom with the
 * chosen path or the fixed one. Export gathers the saved looks and turns them into text; import
 * checks and parses the file before touching the record, then fills empty slots, refreshes the
 * board and saves. busy_ keeps a second request from starting while a dialog is open. Every
 * outcome except a cancelled dialog or an ignored press ends in a toast.
 */
#include "game/closet/ClosetTransfer.h"

#include <algorithm>
#include <fstream>

#include "engine/platform/Application.h"
#include "engine/platform/FileChooser.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/render/Atlas.h"
#include "game/Scripts/Outfit.h"
#include "game/Scripts/System/DataController.h"
#include "game/Scripts/Toast.h"
#include "game/Scripts/girl2.h"
#include "game/closet/ClosetRecord.h"

using namespace eng;
namespace fs = std::filesystem;

namespace lumi {

// Here rather than beside the closet file's reader, which needs no engine at all.
OutfitNames OutfitNames::fromAtlas() {
  // Each items[c] belongs to the key at the same position in closetItemKeys(), so the two must
  // stay in the same order.
  OutfitNames n;
  const auto& keys = closetItemKeys();
  for (size_t c = 0; c < keys.size(); ++c)
    n.items[c] = eng::Atlas::instance().catalogue(keys[c].catalogue);
  n.stickers = eng::Atlas::instance().catalogue("Sticker");
  return n;
}

std::vector<ClosetLook> SavedLooks(const GameData& data, int slotCount) {
  std::vector<ClosetLook> looks;
  // Keeps the loop within the record's columns; a negative count yields no looks.
  int n = std::clamp(slotCount, 0, GameData::kSlotCount);
  for (int i = 0; i < n; ++i)
    if (data.closetSlotSaved.at(static_cast<size_t>(i)))
      looks.push_back({data.closetSaveDate.at(static_cast<size_t>(i)), ReadClosetSlot(data, i)});
  return looks;
}

ClosetImport PutIntoEmptySlots(GameData& data, int slotCount,
                               const std::vector<ClosetLook>& looks) {
  ClosetImport result;
  int n = std::clamp(slotCount, 0, GameData::kSlotCount);
  // The search position carries over between looks. WriteClosetSlot marks its slot saved, which
  // makes the next look move past it. With 4 slots, 0 and 2 saved, and three looks, the first two
  // go to 1 and 3 and the third counts as notFit.
  int slot = 0;
  for (const ClosetLook& look : looks) {
    while (slot < n && data.closetSlotSaved.at(static_cast<size_t>(slot))) ++slot;
    if (slot >= n) {
      ++result.notFit;
      continue;
    }
    WriteClosetSlot(data, slot, look.outfit);
    // WriteClosetSlot does not set the date, so without this the slot would keep the one it had
    // before.
    data.closetSaveDate.at(static_cast<size_t>(slot)) = look.date;
    result.slots.push_back(slot);
    ++result.taken;
  }
  return result;
}

eng::Msg ImportMessage(const ClosetImport& r, int unknownNames) {
  eng::Msg m;
  // Each look is counted as either taken or notFit, so two zeros mean the file held no looks.
  // Otherwise the message is built up in parts: 2 taken, 1 not fitting and 3 unknown names give
  // the taken sentence, the bracketed remainder and a second line about the names.
  if (r.taken == 0 && r.notFit == 0) return eng::tr("파일에 옷이 없어요");
  if (r.taken == 0)
    m = eng::tr("옷장에 빈 자리가 없어 {0}벌 모두 가져오지 못했어요", r.notFit);
  else
    m = eng::tr("{0}벌을 가져왔어요", r.taken);
  if (r.taken > 0 && r.notFit > 0)
    m += eng::tr(" (빈 자리가 없어 {0}벌은 못 가져왔어요)", r.notFit);
  if (unknownNames > 0) m += eng::tr("\n모르는 아이템 {0}개는 빼고 가져왔어요", unknownNames);
  return m;
}

}  // namespace lumi

namespace {

int slotsInUse(const girl2* room) {
  // With a room, the limit follows its slot count: a defaultSlotCount of 10 gives 22. Without one,
  // the whole record is used.
  int n = room ? room->defaultSlotCount + 12 : lumi::GameData::kSlotCount;
  return std::clamp(n, 0, lumi::GameData::kSlotCount);
}

FileRequest closetRequest(FileRequest::Purpose purpose) {
  FileRequest r;
  r.purpose = purpose;
  r.title =
      (purpose == FileRequest::Purpose::Save ? eng::tr("옷장 내보내기") : eng::tr("옷장 가져오기"))
          .str();
  r.suggestedName = ClosetTransfer::kFixedFileName;
  r.filterName = eng::tr("옷장 파일").str();
  r.pattern = "*.json";
  r.startFolder = Application::picturesPath();
  r.maxBytes = lumi::kClosetFileMaxBytes;
  return r;
}

// Where the file was when no dialog could ask (the pictures folder), in the player's words,
// said on screen with every message; the log names the file itself.
eng::Msg where(bool fixed) {
  return fixed ? eng::tr("\n(그림 폴더의 옷장 파일)") : eng::Msg();
}

}  // namespace

fs::path ClosetTransfer::fixedFile() {
  return Application::picturesPath() / kFixedFileName;
}

void ClosetTransfer::ExportCloset() {
  if (busy_) return;
  // Checked before the dialog opens, so the player is not asked for a file name when there is
  // nothing to write.
  if (lumi::SavedLooks(lumi::DataController::Instance().gameData(), slotsInUse(room)).empty()) {
    Toast::Say(eng::tr("옷장에 저장된 옷이 없어요"));
    return;
  }
  StartCoroutine(chooseThen(FileRequest::Purpose::Save, &ClosetTransfer::exportTo));
}

void ClosetTransfer::ImportCloset() {
  if (busy_) return;
  StartCoroutine(chooseThen(FileRequest::Purpose::Open, &ClosetTransfer::importFrom));
}

// Asks the file chooser (its answer may come on a later frame), then does the work on the chosen
// file, or on the fixed file when there is no dialog; a cancelled dialog does nothing.
Routine ClosetTransfer::chooseThen(FileRequest::Purpose purpose, Work work) {
  busy_ = true;
  std::shared_future<FileChoice> answer = fileChooser().ask(closetRequest(purpose));
  // A zero wait only polls the future, so the game keeps running frames while the dialog is open.
  co_await Until{
      [&answer] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }};
  FileChoice choice = answer.get();
  // Released before the cancel check so that a cancelled dialog does not block later requests. The
  // work below runs without suspending.
  busy_ = false;
  if (choice.outcome == FileChoice::Outcome::Cancelled) co_return;
  if (choice.outcome == FileChoice::Outcome::Chosen)
    (this->*work)(choice.path, false);
  else
    (this->*work)(fixedFile(), true);
}

bool ClosetTransfer::exportTo(const fs::path& file, bool fixed) {
  // Collected afresh rather than passed on from ExportCloset, since frames may have passed while
  // the dialog was open.
  std::vector<lumi::ClosetLook> looks =
      lumi::SavedLooks(lumi::DataController::Instance().gameData(), slotsInUse(room));
  std::string text = lumi::WriteClosetFile(looks, lumi::OutfitNames::fromAtlas());
  std::error_code ec;
  // The error code is not examined: if the folder could not be made, the write below fails and
  // reports it.
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  std::string error;
  if (!files::writeWhole(file, text, &error)) {
    Log::error("the closet file was not written: " + Log::printable(error));
    Toast::Say(eng::tr("옷장을 내보내지 못했어요: 그 자리에 파일을 쓸 수 없어요") + where(fixed));
    return false;
  }
  Log::info("closet written to " + Log::printable(file.string()));
  Toast::Say(eng::tr("{0}벌을 내보냈어요", looks.size()) + where(fixed));
  return true;
}

bool ClosetTransfer::importFrom(const fs::path& file, bool fixed) {
  // The size is checked before anything is read, so no file is ever read whole when it
  // cannot be a closet file.
  std::error_code ec;
  // Turns away folders and other special files. A missing path passes this test and is reported by
  // the file_size error below.
  if (fs::exists(file, ec) && !fs::is_regular_file(file, ec)) {
    Toast::Say(eng::tr("옷장 파일이 아니에요") + where(fixed));
    return false;
  }
  auto size = fs::file_size(file, ec);
  if (ec) {
    Toast::Say(eng::tr("가져올 옷장 파일이 없어요") + where(fixed));
    Log::error("the closet file " + Log::printable(file.string()) +
               " cannot be read: " + ec.message());
    return false;
  }
  // Repeats the limit given to the chooser, because the fixed file and direct calls do not go
  // through it.
  if (size > lumi::kClosetFileMaxBytes) {
    Toast::Say(eng::tr("옷장 파일이 아니에요: 파일이 너무 커요") + where(fixed));
    return false;
  }
  std::string error;
  std::optional<std::string> bytes = files::read(file, &error);
  if (!bytes) {
    Toast::Say(eng::tr("옷장 파일을 읽지 못했어요") + where(fixed));
    Log::error("the closet file cannot be read: " + Log::printable(error));
    return false;
  }
  lumi::ClosetFileContent content = lumi::ReadClosetFile(*bytes, lumi::OutfitNames::fromAtlas());
  // Nothing has been written to the record yet, so a rejected file leaves the closet as it was.
  if (!content.ok) {
    Log::error("the closet file " + Log::printable(file.string()) +
               " was not taken: " + Log::printable(content.error));
    Toast::Say(eng::tr("옷장 파일을 가져오지 못했어요: ") + content.reason);
    return false;
  }
  // The notes quote the file's own names, which may hold any character.
  for (const std::string& note : content.notes)
    Log::warning("closet file: " + Log::printable(note));
  lumi::GameData& data = lumi::DataController::Instance().gameData();
  lumi::ClosetImport result = lumi::PutIntoEmptySlots(data, slotsInUse(room), content.looks);
  // The new slots show their previews and dates on the board at once.
  if (room && !result.slots.empty()) room->slotImgLoad();
  // Saved only if a slot changed, and after all looks are placed, so one save covers the whole
  // import.
  if (!result.slots.empty()) lumi::DataController::Instance().SaveGameData();
  Toast::Say(lumi::ImportMessage(result, content.unknownNames) + where(fixed));
  // False also when the file was read properly but held no looks or found no empty slot.
  return result.taken > 0;
}
