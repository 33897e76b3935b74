/*
 * Hides the six colour lists that buildGameScene switched on beforehand; a null room or list is
 * skipped.
 */
#include "game/scenes/DressingRoomStart.h"

#include "engine/core/GameObject.h"
#include "game/Scripts/girl2.h"

void DressingRoomStart::Start() {
  if (!room) return;
  for (eng::GameObject* list : {room->haircolorList, room->shirtcolorList, room->skirtcolorList,
                                room->eyescolorList, room->outercolorList, room->backgroundcolorList})
    if (list) list->SetActive(false);
}
