#pragma once
// Locked choices and how they are unlocked. Every unlock key of the game is
// in one table; the choosing components (recipe cards, molds, glitters,
// sticks and the decoration panels) all read it. A key holding 2 in the
// device's key-value store means unlocked, anything else locked; the game
// only ever stores 2 and never clears a key.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace frame {

// The choose operations that can meet a locked item.
enum class Chooser {
  Recipe,        // Script1Selection.Selection, scene 1
  CandyMold,     // ScriptSlection.Selection, scene 3
  GummyMold,     // ScriptSeleGumy.MoldSelect, scene 13
  DonutGlitter,  // Script5.GlitterSS, scene 11
  Stick,         // ToppingScript.StickSelect, scene 5
  DonutCandy,    // ToppingScript.CandiesSelect, scene 11
  Icing,         // ToppingScript.IcingToping, scene 11
  Toffee,        // ToppingScriptA.ToppinSelect, scene 7
  Sprinkle,      // ToppingScriptA.SprinkleToping, scene 7
  AppleFlavour,  // the apple flavour drop, scene 2
};

enum class UnlockRoute { RewardedVideo, Interstitial, None };

struct Unlock {
  const char* key;
  Chooser chooser;
  int choice;  // the choice number this key guards
  int icon;    // index into the chooser's lock icons; -1: none
  UnlockRoute route;
  int scene;
  bool logsKey;  // its handler writes the key to the log just before storing it
  const char* picture;  // what the house video card offering it shows; null: not a video's
};

// Every key, each chooser's keys in the order of its lock icons.
std::span<const Unlock> unlockTable();
// The key guarding a choice, or null when the choice is free.
const Unlock* lockOf(Chooser c, int choice);
bool isUnlocked(const std::string& key);
// Free, or its key holds 2.
bool isOpen(Chooser c, int choice);

// The icon refresh: hides the icon of every key of the chooser that holds 2.
void refreshIcons(Chooser c, const std::vector<platform::ObjectRef>& icons);

enum class ChooseOutcome { Confirmed, Unlocking, Offline };
// The choose pattern, after the caller stored the choice as pending: confirm
// an open choice; else start the unlock route when online; else log
// "Error No Internet Connection".
ChooseOutcome choose(Chooser c, int choice, const std::function<void()>& confirm,
                     const std::function<void()>& startUnlock);

// Rewarded-video route. The result reaches handleShowResult as an int:
// platform::ShowResult's Failed 0, Skipped 1, Finished 2.
inline constexpr const char* kRewardedPlacement = "rewardedVideo";
void showRewardedVideo(std::function<void(int result)> onResult);
// Logs the result; a finished video stores 2 under the key of the pending
// choice and then refreshes the icons. Other values do nothing.
void handleShowResult(int result, Chooser c, int pending, const std::function<void()>& refreshIcons);

// Interstitial route: asks for an interstitial, stores the pending choice's
// key at once without waiting for the ad, then refreshes the icons.
void unlockByInterstitial(Chooser c, int pending, const std::function<void()>& refreshIcons);

}  // namespace frame
