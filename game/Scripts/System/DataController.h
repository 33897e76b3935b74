#pragma once
// The store of the game's one record: creates it, loads it from the save file, and writes the
// file at the record's first access in a run, on pause and on quit.
//
// The save file holds the record's JSON text, encrypted with AES-256-CBC and written as one
// line of Base64. Each write draws a fresh 16-character IV, kept under "IVstr" in the
// preference store. Every part of the game reaches the record through
//     lumi::DataController::Instance().gameData()
// and changes its fields in place; nothing but this class writes the file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/Scripts/System/GameData.h"

namespace lumi {

class DataController : public eng::Component {
  ENG_COMPONENT(DataController)

 public:
  DataController();

  // The single instance, created on first use on its own holder object "DataController",
  // which survives scene loads. Needs a live eng::Engine; when the engine goes, the instance
  // goes with it and the next call creates a new one.
  static DataController& Instance();

  // The record; the first call of a run loads it (or starts a new one) and writes the file.
  GameData& gameData();

  // Fills _gameData from the save file, or with a new record when there is none or it cannot
  // be read. A file that cannot be decoded, or is larger than kMaxSaveFileBytes, is first
  // moved aside beside it, never written over; one the file system will not let the game read
  // (a pipe, a device, a folder, no permission) is left as it is, and this run writes none.
  void LoadGameData();
  // Writes the record to the save file under a new IV; true when it was written. A failed
  // write is logged as an error and leaves the previous file as it was; the record stays in
  // memory, lastSaveProblem() says why, and the next save (every pause and quit saves) writes
  // the whole record again.
  bool SaveGameData();

  // Why the last write of the save file failed; none once a write has succeeded.
  enum class SaveProblem {
    none,
    noSpace,        // the disk or the player's quota is full
    notWritable,    // a read-only disk or folder
    fileLeftAlone,  // the save file found at the start could not be read, so it is not written
    other,
  };
  SaveProblem lastSaveProblem() const { return saveProblem_; }

  // The largest save file the store reads; a larger one is damaged, set aside unread, and the
  // record starts over. The fullest closet the game can hold (40 slots, each with the 1000
  // stickers a closet file may bring at positions with the longest texts, every colour
  // custom) makes a save file of 2,791,000 bytes; 64 MiB is 24 times that. A file beyond it is
  // no closet of ours, and reading it whole would cost the start seconds and gigabytes.
  static constexpr std::uintmax_t kMaxSaveFileBytes = std::uintmax_t{64} << 20;

  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  std::string GameDataFileName;
  std::optional<GameData> _gameData;  // unset until the first read of gameData()

  // The save file: the private data directory's text with GameDataFileName appended directly
  // (".../files" + name, so the file lies beside that directory).
  std::string saveFilePath() const;

  // The save file's content for a record under the given IV text: Base64 of the AES-256-CBC
  // ciphertext of the record's JSON text. No files and no preferences are touched.
  static std::string SaveText(const GameData& data, std::string_view ivText);
  // The same into text, replacing what it held and keeping its room; with `threads`, the cipher
  // and the Base64 encoding run on threads of their own (the same text, sooner for a large one).
  static void SaveText(const GameData& data, std::string_view ivText, std::string& text,
                       bool threads = false);

  static constexpr std::string_view kIvAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
  static constexpr std::string_view kIvPrefKey = "IVstr";

 private:
  static eng::GameObject* Container();

  static std::string_view encryptionKey();
  std::string EncryptStringToBytes_Aes(std::string_view plainText);
  std::string DecryptStringFromBytes_Aes(std::string_view cipherText);
  static std::string GenerateRandomIV();
  // Draws a new IV, makes it the one in use and stores it under "IVstr" (flushed).
  std::string NewStoredIv();
  // A new IV stored and flushed, and the record's text under it in saveText_.
  void WriteIvWhileTextIsBuilt(const GameData& data);
  // From this size of the last save's text on, the preferences are written beside the text and
  // the text is built on three threads.
  static constexpr std::size_t kTextBesidePrefsBytes = std::size_t{256} << 10;

  GameData readRecord(std::string text);
  GameData decodeRecord(std::string_view cipherText);
  std::optional<GameData> decodeWithRecoveredIv(std::string_view cipherText);
  void startOverAfterUnreadableFile();
  // The file system would not let the save file be read: play on with a new record in memory
  // and leave the file, and the place beside it, alone for this run.
  void playWithoutTheFile(const std::string& reason);

  static eng::Weak<eng::GameObject> _container;
  static eng::Weak<DataController> _instance;
  // The IV text in use: the stored one once read or written, before that the fallback. The
  // store's own, so every engine (a run, a test) starts from the fallback.
  std::string iv;

  // The last save's text, kept with its room: the largest closet's text is most of a
  // megabyte, and fresh memory of that size costs a save more than its cipher.
  std::string saveText_;
  // Set when this run must not write the save file: an unreadable one could not be moved
  // aside, or the file system would not let it be read. The reason goes with each skipped save.
  bool writesBlocked_ = false;
  std::string blockedReason_;
  SaveProblem saveProblem_ = SaveProblem::none;
};

}  // namespace lumi
