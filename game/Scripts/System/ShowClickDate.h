#pragma once
// Three small things many of the game's components do: show or hide an object, play the
// button click, write today's date.
#include <string>

namespace eng {
class GameObject;
}

namespace lumi {

// Shows or hides obj; nothing to do without one.
void show(eng::GameObject* obj, bool on);
// The button click, through the game's sound control when there is one.
void playButtonSound();
// Today's local date as "yy/MM/dd", written digit by digit so that no regional setting
// changes it.
std::string todayText();

}  // namespace lumi
