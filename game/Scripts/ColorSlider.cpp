// The free colour picker: opening and switching boards, the sliders, the hex-code entry, the
// confirm and reset of a board and the colours a loaded outfit brings.
#include "game/Scripts/ColorSlider.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Keyboard.h"
#include "engine/platform/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Scripts/Control.h"
#include "game/Scripts/System/ShowClickDate.h"
#include "game/Scripts/girl2.h"

using namespace eng;
using lumi::playButtonSound;
using lumi::show;

namespace {

bool isTarget(int i) {
  return i >= 0 && i < ColorSlider::kTargets;
}

// Gives null both for an index outside the targets and for an empty slot, so one pointer test
// covers the two cases. A non-null result also proves that i may index nowCustomColor, which Okbtn
// relies on.
template <class T>
T* at(const ColorSlider::PerTarget<T*>& a, int i) {
  return isTarget(i) ? a[static_cast<size_t>(i)] : nullptr;
}

}  // namespace

// ---- the shared gradients ----

void GradientMaterial::SetColor(std::string_view property, Color c) {
  if (property == "_Color")
    color_ = c;
  else if (property == "_Color2")
    color2_ = c;
  else
    return;
  // A property that was set reaches the followers at once; an unknown name has already returned
  // and changes nothing.
  apply();
}

Color GradientMaterial::GetColor(std::string_view property) const {
  if (property == "_Color") return color_;
  if (property == "_Color2") return color2_;
  return Color::clear();
}

void GradientMaterial::follow(Image* base, Image* ramp) {
  // The images are held weakly, so this list does not keep them alive. Entries are not removed:
  // apply skips an image whose handle gives null.
  followers_.push_back({Weak<Image>(base), Weak<Image>(ramp)});
  apply();
}

void GradientMaterial::apply() const {
  for (const Follower& f : followers_) {
    if (Image* base = f.base.get()) base->setColor(color_);
    if (Image* ramp = f.ramp.get()) ramp->setColor(color2_);
  }
}

// ---- colour conversions ----

Color ColorSlider::HSVToRGB(float h, float s, float v) {
  // Without saturation the hue plays no part, which is why updateGradients can pass any hue when
  // it asks for a grey.
  if (s == 0) return {v, v, v, 1};
  float h6 = h * 6.0f;
  // The hue circle is cut into six sectors, and f is the position inside one. Hue 0.5 with s and v
  // at 1 gives h6 = 3, f = 0, p = 0 and q = 1, so case 3 returns (0, 1, 1), cyan.
  float sector = std::floor(h6);
  float f = h6 - sector;
  float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  // Hue 1 (and, unclamped, anything past it) wraps round to red.
  int k = static_cast<int>(sector) % 6;
  // The remainder keeps the sign in C++: hue -0.1 gives sector -1 and k = -1, which becomes 5, the
  // last sector before red.
  if (k < 0) k += 6;
  switch (k) {
    case 0:
      return {v, t, p, 1};
    case 1:
      return {q, v, p, 1};
    case 2:
      return {p, v, t, 1};
    case 3:
      return {p, q, v, 1};
    case 4:
      return {t, p, v, 1};
    default:
      return {v, p, q, 1};
  }
}

// The largest channel picks a third of the hue circle and the other two place the hue within it.
// Orange (1, 0.5, 0) has d = 1, so s = 1, v = 1 and h = 0.5 / 6, about 0.083.
ColorSlider::HSV ColorSlider::RGBToHSV(Color c) {
  float mx = std::max({c.r, c.g, c.b});
  float mn = std::min({c.r, c.g, c.b});
  float d = mx - mn;
  HSV out;
  out.v = mx;
  // The value is already set, so a mid grey comes back as (0, 0, 0.5). Leaving here also avoids
  // dividing by zero below.
  if (mx <= 0 || d <= 0) return out;  // black or a grey: no hue, no saturation
  out.s = d / mx;
  float h;
  if (mx == c.r)
    h = (c.g - c.b) / d;
  else if (mx == c.g)
    h = 2 + (c.b - c.r) / d;
  else
    h = 4 + (c.r - c.g) / d;
  h /= 6;
  // Reds that lean to blue come out negative: (1, 0, 0.5) gives -0.5 / 6, about -0.083, which
  // wraps to 0.917 and so fits the hue slider's 0 to 1.
  if (h < 0) h += 1;
  out.h = h;
  return out;
}

std::string ColorSlider::toHexCode(Color c) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (float channel : {c.r, c.g, c.b}) {
    int b = Color::toByte(channel);
    // High digit first: a channel of 50 gives 3 and 2, written "32".
    out.push_back(kDigits[b / 16]);
    out.push_back(kDigits[b % 16]);
  }
  return out;
}

// ---- start and the keyboard ----

void ColorSlider::Start() {
  // Overwrites the whole array, so a colour remembered before Start runs is lost.
  nowCustomColor.fill(Color::white());
  for (GameObject* panel : ColorSliderMain) show(panel, true);
  S_GradientMaterial.SetColor("_Color2", Color::fromBytes(255, 0, 0));
  S_GradientMaterial.SetColor("_Color", Color::white());
  // Only the right end is set; the left end of this gradient keeps the black it was constructed
  // with, here and in updateGradients.
  V_GradientMaterial.SetColor("_Color2", Color::white());
}

void ColorSlider::Update() {
  if (!isColorKeyboardOpened || !keyboard) return;
  if (keyboard->status() != TouchScreenKeyboard::Status::Done) return;
  // The typed text has to be in the label first, because HexToRGB reads the code from there.
  if (Text* label = at(hexColorTMP, NowClickInt)) label->setText(keyboard->text);
  isColorKeyboardOpened = false;
  HexToRGB(NowClickInt);
}

void ColorSlider::HexCodeTextClick(int i) {
  Log::info("헥스코드 클릭");
  if (!isTarget(i)) return;
  // The keyboard finishes in a later Update, which finds the label to fill through this index.
  NowClickInt = i;
  Text* label = at(hexColorTMP, i);
  keyboard = TouchScreenKeyboard::Open(label ? label->text() : std::string{},
                                       TouchScreenKeyboardType::ASCIICapable);
  isColorKeyboardOpened = true;
}

// ---- boards ----

void ColorSlider::ShowColorSlider(int i) {
  playButtonSound();
  GameObject* board = at(ColorSliderBd, i);
  if (!board) return;
  // Only opening reloads the remembered colour. Sliders moved without Okbtn therefore fall back to
  // the last stored colour the next time the board opens.
  if (!board->activeSelf()) {
    if (i == 0) {
      // The hair board holds two pages, hair (target 0) and hair accessory (target 5). It opens on
      // the hair page, so that the page shown fits the target loaded below.
      show(hairColorSlider_Acc, false);
      show(hairColorSlider_Main, true);
    }
    rgbToHSV(i, nowCustomColor[static_cast<size_t>(i)]);
  }
  board->SetActive(!board->activeSelf());
}

void ColorSlider::Swap_ColorSlider_MainAndAcc() {
  playButtonSound();
  // Each page is flipped on its own, so they alternate only if they start out opposite, as
  // ShowColorSlider leaves them.
  if (hairColorSlider_Main) hairColorSlider_Main->SetActive(!hairColorSlider_Main->activeSelf());
  if (hairColorSlider_Acc) hairColorSlider_Acc->SetActive(!hairColorSlider_Acc->activeSelf());
  // Read after the flip, so this is the page now in view; its target's remembered colour is
  // loaded. A missing main page counts as the accessory page.
  bool hair = hairColorSlider_Main && hairColorSlider_Main->activeSelf();
  int i = hair ? 0 : 5;
  rgbToHSV(i, nowCustomColor[static_cast<size_t>(i)]);
}

// The two materials serve all targets, so the latest call decides what every following slider
// shows. With v = 0.05 the saturation gradient is drawn at 0.2, running from a dark grey to the
// full hue; the value gradient ends in the hue and saturation at full value.
void ColorSlider::updateGradients(float h, float s, float v) {
  float shown = v < kGradientMinValue ? kGradientMinValue : v;
  S_GradientMaterial.SetColor("_Color2", HSVToRGB(h, 1, shown));
  S_GradientMaterial.SetColor("_Color", HSVToRGB(1, 0, shown));
  V_GradientMaterial.SetColor("_Color2", HSVToRGB(h, s, 1));
}

// The sliders move without reporting: a report would run UpdateImageColor, which rewrites
// the label.
void ColorSlider::setSliders(int i, HSV hsv) {
  if (Slider* s = at(hueSlider, i)) s->setValueWithoutNotify(hsv.h);
  if (Slider* s = at(saturationSlider, i)) s->setValueWithoutNotify(hsv.s);
  if (Slider* s = at(valueSlider, i)) s->setValueWithoutNotify(hsv.v);
}

// Puts a colour on the board: sliders, gradients and box. It neither stores the colour in
// nowCustomColor nor writes the hex label.
void ColorSlider::rgbToHSV(int i, Color newColor) {
  HSV hsv = RGBToHSV(newColor);
  setSliders(i, hsv);
  updateGradients(hsv.h, hsv.s, hsv.v);
  if (Image* box = at(selectColorBox, i)) box->setColor(newColor);
}

void ColorSlider::UpdateImageColor(int i) {
  Text* label = at(hexColorTMP, i);
  // A picked colour is valid by itself, so this clears the error colour a rejected hex code may
  // have left.
  if (label) label->setColor(kHexTextColor);
  auto value = [](Slider* s) { return s ? s->value() : 0.0f; };
  float h = value(at(hueSlider, i)), s = value(at(saturationSlider, i)),
        v = value(at(valueSlider, i));
  // A missing slider counts as 0. The result reaches only the label, gradients and box; it is
  // remembered once Okbtn runs.
  Color c = HSVToRGB(h, s, v);
  if (label) label->setText(toHexCode(c));
  updateGradients(h, s, v);
  // The box keeps the true value even where the saturation gradient is drawn brighter.
  if (Image* box = at(selectColorBox, i)) box->setColor(c);
}

void ColorSlider::HexToRGB(int i) {
  Text* label = at(hexColorTMP, i);
  if (!label) return;
  Color c;
  if (!parseHexCode(label->text(), c)) {
    Log::warning("Failed to parse color from hex code.");
    // A rejected code stays in the label in the error colour, while box, sliders and gradients
    // keep the previous colour, which is then what Okbtn would store.
    label->setColor(kHexErrorColor);
    return;
  }
  label->setColor(kHexTextColor);
  // The box takes the parsed colour itself, not one converted to HSV and back, so Okbtn stores
  // exactly what was typed.
  if (Image* box = at(selectColorBox, i)) box->setColor(c);
  HSV hsv = RGBToHSV(c);
  setSliders(i, hsv);
  updateGradients(hsv.h, hsv.s, hsv.v);
}

void ColorSlider::Okbtn(int i) {
  Image* box = at(selectColorBox, i);
  if (box) nowCustomColor[static_cast<size_t>(i)] = box->color();
}

void ColorSlider::ColorSliderReset(int i) {
  if (!isTarget(i)) return;
  setSliders(i, HSV{0, 0, 1});
  // The gradients follow the sliders back to white as well, so the board does not show
  // the gradients of the colour it just dropped.
  updateGradients(0, 0, 1);
  if (Image* box = at(selectColorBox, i)) box->setColor(Color::white());
  // A reset is remembered at once, without Okbtn.
  nowCustomColor[static_cast<size_t>(i)] = Color::white();
  if (Text* label = at(hexColorTMP, i)) {
    label->setText("FFFFFF");
    label->setColor(kHexTextColor);
  }
}

// ---- remembered colours ----

Color ColorSlider::rememberedColor(int i) const {
  return isTarget(i) ? nowCustomColor[static_cast<size_t>(i)] : Color::white();
}

void ColorSlider::setRememberedColor(int i, Color c) {
  if (isTarget(i)) nowCustomColor[static_cast<size_t>(i)] = c;
}

SpriteRenderer* ColorSlider::targetSprite(int i) const {
  // The order is the target numbering and must match the index list in LoadColor, which pairs the
  // two by position.
  const PerTarget<SpriteRenderer*> sprites{
      HairSprite, ShirtSprite,   SkirtSprite,           OuterSprite,
      EyesSprite, HairAccSprite, backgroundColorSprite, shoesExColorSprite};
  return at(sprites, i);
}

void ColorSlider::LoadColor() {
  if (!girl2cs) return;
  const girl2& g = *girl2cs;
  const PerTarget<int> indexes{g.hairColorint,       g.shirtColorint,  g.skirtColorint,
                               g.outerColorint,      g.eyesColorint,   g.hairAccColorint,
                               g.backgroundColorint, g.shoesExColorint};
  for (int i = 0; i < kTargets; ++i) {
    // Targets not set to the custom colour are skipped and keep what the picker remembered. For
    // the others the layer's current colour is read, so the outfit must already be on the figure
    // when this runs.
    if (indexes[static_cast<size_t>(i)] != girl2::kCustomColor) continue;
    if (SpriteRenderer* layer = targetSprite(i))
      nowCustomColor[static_cast<size_t>(i)] = layer->color;
  }
}
