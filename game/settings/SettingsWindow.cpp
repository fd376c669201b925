#include "game/settings/SettingsWindow.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"

namespace ll::game {
namespace {

void FireTrigger(GameObject& object, const char* trigger) {
  if (Animator* animator = object.GetComponent<Animator>()) animator->SetTrigger(trigger);
}

}  // namespace

bool SettingsWindow::isOpen() const { return window && window->activeSelf(); }

void SettingsWindow::Open() {
  if (!window) return;
  PlayClick();
  ShowKept();
  StopAllCoroutines();  // a close still under way must not switch the reopened window off
  window->SetActive(true);
  FireTrigger(*window, "In");
}

void SettingsWindow::Close() {
  if (!isOpen()) return;
  PlayClick();
  FireTrigger(*window, "Out");
  StartCoroutine(SwitchOffLater());
}

void SettingsWindow::Flip(Setting setting) {
  const bool on = !GameSettings::IsOn(setting);
  GameSettings::Set(setting, on);
  // After the switch: a press that turns the sounds back on is heard fading in.
  PlayClick();
  for (const Toggle& toggle : toggles) {
    if (toggle.setting == setting) Show(toggle, on);
  }
}

void SettingsWindow::ShowKept() {
  for (const Toggle& toggle : toggles) Show(toggle, GameSettings::IsOn(toggle.setting));
}

void SettingsWindow::Show(const Toggle& toggle, bool on) {
  if (toggle.track) toggle.track->color = on ? onColor : offColor;
  const float knobX = on ? knobTravel : -knobTravel;
  if (toggle.knob) toggle.knob->setAnchoredPosition({knobX, 0.0f});
  if (!toggle.state) return;
  toggle.state->text = on ? "ON" : "OFF";
  // The word sits in the half of the track the knob has left.
  if (auto* rect = toggle.state->gameObject().GetComponent<RectTransform>()) rect->setAnchoredPosition({-knobX, 0.0f});
}

void SettingsWindow::PlayClick() {
  if (SoundManager::Instance) SoundManager::Instance->PlayButtonPressedSound();
}

Routine SettingsWindow::SwitchOffLater() {
  co_await WaitForSeconds{kCloseDelay};
  if (window) window->SetActive(false);
}

}  // namespace ll::game
