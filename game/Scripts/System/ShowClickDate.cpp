/*
 * Thin helpers that check for a missing target before calling it, and a date builder working from
 * the system clock.
 */
#include "game/Scripts/System/ShowClickDate.h"

#include <ctime>

#include "engine/core/GameObject.h"
#include "game/Scripts/Control.h"

namespace lumi {

void show(eng::GameObject* obj, bool on) {
  if (obj) obj->SetActive(on);
}

void playButtonSound() {
  if (Control::instance()) Control::instance()->PlayButtonSd();
}

std::string todayText() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  auto two = [](int v) {
    return std::string{static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)};
  };
  // tm_year counts from 1900 and tm_mon from 0: year 125 gives "25", month 0 gives "01".
  return two(local.tm_year % 100) + "/" + two(local.tm_mon + 1) + "/" + two(local.tm_mday);
}

}  // namespace lumi
