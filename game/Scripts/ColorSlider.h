#pragma once
// The free colour picker of the game scene: one board per colour target (0 hair, 1 shirt,
// 2 skirt, 3 outerwear, 4 eyes, 5 hair accessory, 6 background, 7 shoe detail) with hue,
// saturation and value sliders, the colour box that shows the picked colour and a hex-code
// label the player can tap to type a code. The picker remembers one custom colour per target
// for the rest of the run; confirming a board stores the box colour, and the dressing room's
// custom-colour handler of the target puts it on the figure.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace eng {
class Image;
class Slider;
class SpriteRenderer;
class Text;
class TouchScreenKeyboard;
}  // namespace eng

class girl2;

// A two-colour gradient shared by the background images of many sliders, the way one
// material serves them all: "_Color" is the left colour, "_Color2" the right one. Each
// follower is a base image tinted the left colour with a ramp image over it tinted the
// right colour.
class GradientMaterial {
 public:
  GradientMaterial() = default;
  GradientMaterial(eng::Color left, eng::Color right) : color_(left), color2_(right) {}

  // "_Color" or "_Color2"; other names are not properties of this gradient.
  void SetColor(std::string_view property, eng::Color c);
  eng::Color GetColor(std::string_view property) const;
  // An image pair drawn with this gradient from now on; it takes the current colours.
  void follow(eng::Image* base, eng::Image* ramp);

 private:
  void apply() const;
  eng::Color color_ = eng::Color::white();
  eng::Color color2_ = eng::Color::white();
  struct Follower {
    eng::Weak<eng::Image> base, ramp;
  };
  std::vector<Follower> followers_;
};

class ColorSlider : public eng::Component {
  ENG_COMPONENT(ColorSlider)
 public:
  static constexpr int kTargets = 8;
  template <class T>
  using PerTarget = std::array<T, kTargets>;

  PerTarget<eng::Image*> selectColorBox{};
  GradientMaterial S_GradientMaterial;
  GradientMaterial V_GradientMaterial{eng::Color::black(), eng::Color::white()};
  PerTarget<eng::Slider*> hueSlider{};
  PerTarget<eng::Slider*> saturationSlider{};
  PerTarget<eng::Slider*> valueSlider{};
  PerTarget<eng::Text*> hexColorTMP{};
  eng::SpriteRenderer* HairSprite = nullptr;
  eng::SpriteRenderer* ShirtSprite = nullptr;
  eng::SpriteRenderer* SkirtSprite = nullptr;
  eng::SpriteRenderer* OuterSprite = nullptr;
  eng::SpriteRenderer* EyesSprite = nullptr;
  eng::SpriteRenderer* HairAccSprite = nullptr;
  eng::SpriteRenderer* backgroundColorSprite = nullptr;
  eng::SpriteRenderer* shoesExColorSprite = nullptr;
  girl2* girl2cs = nullptr;
  PerTarget<eng::GameObject*> ColorSliderBd{};
  eng::GameObject* hairColorSlider_Main = nullptr;
  eng::GameObject* hairColorSlider_Acc = nullptr;
  PerTarget<eng::GameObject*> ColorSliderMain{};

  // Colours of the hex-code label.
  static constexpr eng::Color kHexTextColor = eng::Color::fromBytes(50, 50, 50);
  static constexpr eng::Color kHexErrorColor = eng::Color::fromBytes(255, 93, 102);
  // Below this value the saturation gradient is drawn at it, so that its colours stay visible.
  static constexpr float kGradientMinValue = 0.2f;

  void Start() override;
  void Update() override;

  void ShowColorSlider(int i);
  void Swap_ColorSlider_MainAndAcc();
  void UpdateImageColor(int i);
  void HexCodeTextClick(int i);
  void Okbtn(int i);
  void ColorSliderReset(int i);
  void LoadColor();

  // The remembered custom colour of target i (white outside 0 to 7).
  eng::Color rememberedColor(int i) const;
  // Sets the remembered custom colour of target i (ignored outside 0 to 7), as an undo step
  // puts back what the picker remembered then.
  void setRememberedColor(int i, eng::Color c);
  // Whether a hex-code entry is waiting for the keyboard.
  bool hexEntryWaiting() const { return isColorKeyboardOpened; }

  // HSV to RGB with alpha 1 (hue 0 and 1 are red), without clamping.
  static eng::Color HSVToRGB(float h, float s, float v);
  struct HSV {
    float h = 0, s = 0, v = 0;
  };
  static HSV RGBToHSV(eng::Color c);
  // The colour as six upper-case hex digits RRGGBB, each channel rounded to 0-255.
  static std::string toHexCode(eng::Color c);
  // A typed hex code: exactly six hexadecimal digits (either case), no "#". Anything else
  // gives false and leaves out untouched.
  static bool parseHexCode(std::string_view text, eng::Color& out) {
    if (text.size() != 6) return false;
    auto digit = [](char ch) -> int {
      if (ch >= '0' && ch <= '9') return ch - '0';
      if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
      if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
      return -1;
    };
    int channel[3];
    for (int k = 0; k < 3; ++k) {
      int hi = digit(text[static_cast<size_t>(2 * k)]);
      int lo = digit(text[static_cast<size_t>(2 * k + 1)]);
      if (hi < 0 || lo < 0) return false;
      channel[k] = hi * 16 + lo;
    }
    out = eng::Color::fromBytes(channel[0], channel[1], channel[2], 255);
    return true;
  }

 private:
  void HexToRGB(int i);
  void rgbToHSV(int i, eng::Color newColor);
  void updateGradients(float h, float s, float v);
  void setSliders(int i, HSV hsv);
  eng::SpriteRenderer* targetSprite(int i) const;

  PerTarget<eng::Color> nowCustomColor{};
  int NowClickInt = 0;
  bool isColorKeyboardOpened = false;
  std::shared_ptr<eng::TouchScreenKeyboard> keyboard;
};
