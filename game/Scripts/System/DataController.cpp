#include "game/Scripts/System/DataController.h"

#include <lumidoll/settings.h>

#include <cerrno>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "game/Scripts/System/SaveCipher.h"

namespace lumi {
namespace fs = std::filesystem;
namespace cipher = savecipher;

namespace {
// The IV text used to decrypt when the preference store has none.
constexpr std::string_view kFallbackIv = "3e7a915f04c2d6b8";
// Every record's JSON text begins with these 16 bytes: one whole AES block of known
// plaintext, from which the IV of a file can be worked out when the stored one is lost.
constexpr std::string_view kRecordStart = "{\"AttendanceDay\"";
static_assert(kRecordStart.size() == cipher::kBlockBytes);
static_assert(std::string_view(::lumi::settings::kSaveKey).size() == cipher::kKeyBytes,
              "the save-file key text must be 32 ASCII characters");

void logSaveFailure(const std::string& reason) {
  eng::Log::error("세이브 파일을 저장하지 못했습니다: " + reason);
}

// What a failed write's cause means for the player.
DataController::SaveProblem problemOf(int cause) {
  using Problem = DataController::SaveProblem;
  if (cause == ENOSPC || cause == EDQUOT) return Problem::noSpace;
  if (cause == EROFS || cause == EACCES || cause == EPERM) return Problem::notWritable;
  return Problem::other;
}

// A failure of the file system (permissions, I/O), as opposed to damaged content.
struct FileSystemError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The text of a save file as the game reads it: white space that an editor or a copy may have
// added at the end is not part of it. Nothing else is forgiven.
std::string withoutTrailingSpace(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' ||
                           text.back() == '\r' || text.back() == '\v' || text.back() == '\f'))
    text.pop_back();
  return text;
}
}  // namespace

eng::Weak<eng::GameObject> DataController::_container;
eng::Weak<DataController> DataController::_instance;
DataController::DataController() : GameDataFileName("qvoxgamedata1.json"), iv(kFallbackIv) {}

DataController& DataController::Instance() {
  if (!_instance) {
    eng::GameObject& holder = eng::GameObject::Create("DataController");
    _container = &holder;
    _instance = &holder.addComponent<DataController>();
    eng::GameObject::DontDestroyOnLoad(&holder);
  }
  return *_instance.get();
}

eng::GameObject* DataController::Container() {
  return _container.get();
}

GameData& DataController::gameData() {
  if (!_gameData) {
    LoadGameData();
    SaveGameData();
  }
  return *_gameData;
}

std::string DataController::saveFilePath() const {
  return eng::Application::persistentDataPath() + GameDataFileName;
}

void DataController::LoadGameData() {
  writesBlocked_ = false;
  const std::string path = saveFilePath();
  std::error_code ec;
  bool exists = fs::exists(path, ec);
  if (ec) {
    playWithoutTheFile(ec.message());
    return;
  }
  if (!exists) {
    eng::Log::info("데이터가 없습니다. 새로운 파일 생성");
    _gameData = GameData{};
    return;
  }
  eng::Log::info("세이브 파일이 존재함");
  std::string error;
  eng::files::ReadFailure failure = eng::files::ReadFailure::none;
  auto text = eng::files::read(path, &error, kMaxSaveFileBytes, &failure);
  if (!text) {
    if (failure == eng::files::ReadFailure::tooLarge) {
      // Far larger than any closet: damaged, like a file that does not decode.
      eng::Log::warning("세이브 파일이 너무 커서 읽지 않습니다: " + error);
      startOverAfterUnreadableFile();
    } else {
      playWithoutTheFile(error);
    }
    return;
  }
  try {
    GameData record = readRecord(withoutTrailingSpace(std::move(*text)));
    auto fixed = NormalizeSlotArrays(record);
    if (!fixed.empty()) {
      std::string names;
      for (auto& f : fixed) names += (names.empty() ? "" : ", ") + f;
      eng::Log::warning("세이브 데이터의 슬롯 배열 길이나 스티커 개수가 맞지 않아 보정했습니다: " +
                        names);
    }
    _gameData = std::move(record);
    eng::Log::info("불러오기 성공!");
  } catch (const FileSystemError& e) {
    playWithoutTheFile(e.what());
  } catch (const std::exception& e) {
    eng::Log::warning(std::string("JSON 데이터를 읽어오는 도중 예외 발생: ") + e.what());
    startOverAfterUnreadableFile();
  }
}

// The file's text to a record. A text that is not Base64 is the record's JSON in the clear, as
// older versions wrote it: once it has been read as a record it is converted to the encrypted
// form in place, and the record is then read back from the converted file. The conversion
// writes the record's own text form, not the text as found (which may have other spacing or
// key order), so that every encrypted file begins with the known first block.
GameData DataController::readRecord(std::string text) {
  if (auto bytes = cipher::base64Decode(text)) return decodeRecord(*bytes);
  GameData plain = GameDataFromJson(text);  // an unreadable text stops here, before any write
  const std::string path = saveFilePath();
  std::string error;
  std::string converted = cipher::base64Encode(EncryptStringToBytes_Aes(GameDataToJson(plain)));
  if (!eng::files::writeWhole(path, converted, &error)) {
    logSaveFailure(error);
    return plain;  // the plain file is still there and still readable
  }
  auto again = eng::files::read(path, &error, kMaxSaveFileBytes);
  if (!again) throw FileSystemError(error);
  auto bytes = cipher::base64Decode(*again);
  if (!bytes) throw std::runtime_error("the converted save file is not Base64");
  return decodeRecord(*bytes);
}

GameData DataController::decodeRecord(std::string_view cipherText) {
  try {
    return GameDataFromJson(DecryptStringFromBytes_Aes(cipherText));
  } catch (const std::exception&) {
    if (auto record = decodeWithRecoveredIv(cipherText)) return std::move(*record);
    throw;
  }
}

// The stored IV and the file can fall out of step (preferences lost or reset, a crash between
// the two writes). In CBC the first plaintext block is D(C1) XOR IV, and the first block of
// every record is known, so the IV the file was written with is D(C1) XOR that block.
std::optional<GameData> DataController::decodeWithRecoveredIv(std::string_view cipherText) {
  if (cipherText.size() < 2 * cipher::kBlockBytes)
    return std::nullopt;  // too short to hold a record
  try {
    std::string recovered =
        cipher::decryptBlock(cipherText.substr(0, cipher::kBlockBytes), encryptionKey());
    for (std::size_t i = 0; i < recovered.size(); ++i) recovered[i] ^= kRecordStart[i];
    if (recovered == iv) return std::nullopt;  // the IV was right; the damage lies elsewhere
    GameData record = GameDataFromJson(cipher::decryptCbc(cipherText, encryptionKey(), recovered));
    iv = recovered;
    eng::Log::warning("저장된 IV가 세이브 파일과 맞지 않아 파일에서 IV를 되찾아 불러옵니다");
    return record;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// An unreadable save file is never written over: it is moved aside under a time-stamped name
// before the first-access save. When it cannot be moved, this run writes no save file at all.
void DataController::startOverAfterUnreadableFile() {
  const std::string path = saveFilePath();
  std::string error;
  if (auto moved = eng::files::setAside(path, "unreadable", &error)) {
    eng::Log::warning("읽을 수 없는 세이브 파일을 옮겨 두었습니다: " + moved->string());
  } else {
    std::error_code ec;
    writesBlocked_ = fs::exists(path, ec) || ec;
    if (writesBlocked_)
      eng::Log::error("읽을 수 없는 세이브 파일을 옮기지 못해 이번 실행에서는 저장하지 않습니다: " +
                      error);
  }
  if (writesBlocked_) blockedReason_ = "the unreadable save file could not be moved aside, so it is kept as it is";
  _gameData = GameData{};
}

void DataController::playWithoutTheFile(const std::string& reason) {
  eng::Log::error("세이브 파일을 읽지 못해 이번 실행은 새 기록으로 하고 파일은 그대로 둡니다: " + reason);
  writesBlocked_ = true;
  blockedReason_ = "the save file could not be read (" + reason + "), so this run leaves it as it is";
  _gameData = GameData{};
}

bool DataController::SaveGameData() {
  const GameData& data = gameData();
  if (writesBlocked_) {
    logSaveFailure(blockedReason_);
    saveProblem_ = SaveProblem::fileLeftAlone;
    return false;
  }
  try {
    WriteIvWhileTextIsBuilt(data);
    std::string error;
    if (!eng::files::writeWhole(saveFilePath(), saveText_, &error)) {
      int cause = errno;
      logSaveFailure(error);
      saveProblem_ = problemOf(cause);
      return false;
    }
  } catch (const std::exception& e) {
    logSaveFailure(e.what());
    saveProblem_ = SaveProblem::other;
    return false;
  }
  saveProblem_ = SaveProblem::none;
  eng::Log::info("저장완료");
  return true;
}

// The new IV goes to the preferences, flushed to storage, before the save file is written. That
// write waits for the disk most of its time, and the save file's text does not depend on it, so
// for a large closet it runs on a helper thread while this one builds the text (a small one's
// text is built sooner than a thread is started); the file is written once both are done. The
// last save's text tells how large the closet is. The browser build has no threads and does
// everything on this one.
void DataController::WriteIvWhileTextIsBuilt(const GameData& data) {
  const std::string ivText = GenerateRandomIV();
  iv = ivText;
  eng::Prefs& prefs = eng::Prefs::instance();
  prefs.setString(std::string(kIvPrefKey), ivText);
  // A failed write of the preferences is logged by the store; the file is still written, and a
  // later load can work the IV out of the file itself.
#ifdef __EMSCRIPTEN__
  const bool beside = false;
#else
  const bool beside = saveText_.size() >= kTextBesidePrefsBytes;
#endif
  std::exception_ptr prefsFailure;
  std::thread prefsWriter;
  if (beside) {
    try {
      prefsWriter = std::thread([&prefs, &prefsFailure] {
        try {
          prefs.save();
        } catch (...) {
          prefsFailure = std::current_exception();
        }
      });
    } catch (const std::system_error&) {
      // No thread to be had: one after the other.
    }
  }
  if (!prefsWriter.joinable()) prefs.save();
  try {
    // The cipher and the Base64 encoding on threads of their own beside the JSON writer, for a
    // large closet (the cipher alone takes about as long as the other two together).
    SaveText(data, ivText, saveText_, beside);
  } catch (...) {
    if (prefsWriter.joinable()) prefsWriter.join();
    throw;
  }
  if (prefsWriter.joinable()) prefsWriter.join();
  if (prefsFailure) std::rethrow_exception(prefsFailure);
}

void DataController::SaveText(const GameData& data, std::string_view ivText, std::string& text,
                              bool threads) {
  text.clear();  // its room stays: the next save of the same closet takes no fresh memory
  cipher::CbcBase64Encoder encoder(encryptionKey(), ivText, text, threads);
  WriteGameDataJson(data, cipher::kBlockBytes, [&](std::span<char> piece) { encoder.add(piece); });
  encoder.finish();
}

std::string DataController::SaveText(const GameData& data, std::string_view ivText) {
  std::string text;
  SaveText(data, ivText, text);
  return text;
}

void DataController::OnApplicationPause(bool paused) {
  if (paused) SaveGameData();
}

void DataController::OnApplicationQuit() {
  SaveGameData();
}

std::string_view DataController::encryptionKey() {
  return ::lumi::settings::kSaveKey;
}

std::string DataController::EncryptStringToBytes_Aes(std::string_view plainText) {
  return cipher::encryptCbc(plainText, encryptionKey(), NewStoredIv());
}

std::string DataController::DecryptStringFromBytes_Aes(std::string_view cipherText) {
  auto& prefs = eng::Prefs::instance();
  if (prefs.hasKey(std::string(kIvPrefKey))) iv = prefs.getString(std::string(kIvPrefKey));
  return cipher::decryptCbc(cipherText, encryptionKey(), iv);
}

std::string DataController::GenerateRandomIV() {
  return cipher::randomText(16, kIvAlphabet);
}

std::string DataController::NewStoredIv() {
  iv = GenerateRandomIV();
  auto& prefs = eng::Prefs::instance();
  prefs.setString(std::string(kIvPrefKey), iv);
  // A failed flush is logged by the store; the file is still written, and a later load can
  // work the IV out of the file itself.
  prefs.save();
  return iv;
}

}  // namespace lumi
