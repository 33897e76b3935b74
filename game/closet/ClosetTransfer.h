#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/FileChooser.h"
#include "engine/platform/Language.h"
#include "game/Scripts/System/GameData.h"
#include "game/closet/ClosetFile.h"

class girl2;

namespace lumi {

// The saved slots among the first slotCount, as looks in slot order.
std::vector<ClosetLook> SavedLooks(const GameData& data, int slotCount);

struct ClosetImport {
  int taken = 0;           // looks put into empty slots
  int notFit = 0;          // looks left over when every slot was in use
  std::vector<int> slots;  // the slots that took them, in file order
};
// Puts the looks into the empty slots among the first slotCount, in slot order, never over
// a saved one.
ClosetImport PutIntoEmptySlots(GameData& data, int slotCount, const std::vector<ClosetLook>& looks);

// What the player is told after an import.
eng::Msg ImportMessage(const ClosetImport& result, int unknownNames);

}  // namespace lumi

// "옷장 내보내기" and "옷장 가져오기" on the closet board: every saved slot into one closet
// file, and the looks of such a file into the empty slots. The file is chosen in the
// platform's file dialog; where there is none, it is a fixed file in the pictures folder,
// and the message says so.
class ClosetTransfer : public eng::Component {
  ENG_COMPONENT(ClosetTransfer)
 public:
  static constexpr const char* kFixedFileName = "lumidoll-closet.json";
  girl2* room = nullptr;

  void ExportCloset();
  void ImportCloset();
  // The fallback file: the pictures folder joined with kFixedFileName.
  static std::filesystem::path fixedFile();

  // The work after the file is known (also used directly by tests).
  bool exportTo(const std::filesystem::path& file, bool fixed);
  bool importFrom(const std::filesystem::path& file, bool fixed);

 private:
  using Work = bool (ClosetTransfer::*)(const std::filesystem::path&, bool);
  eng::Routine chooseThen(eng::FileRequest::Purpose purpose, Work work);
  bool busy_ = false;
};
