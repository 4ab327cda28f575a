#pragma once
// Locked choices and how they are unlocked. Every unlock key of the game is
// in one table; the choosing components (recipe cards, molds, glitters,
// sticks and the decoration panels) all read it. A key holding 2 in the
// device's key-value store means unlocked, anything else locked; the game
// only ever stores 2 and never clears a key.
//
// Every lock shows the same badge and asks the same way: a tap on a locked
// item online asks for a rewarded video, whose card shows the item; a
// finished one opens it for good and the item is chosen at once (the apple
// bottle, which is dragged rather than tapped, waits for its pour). Offline
// the lock answers with a cue (a cloud with a cross over it, a shake and a
// sound) and stays shut.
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

struct Unlock {
  const char* key;
  Chooser chooser;
  int choice;  // the choice number this key guards
  int icon;    // index into the chooser's lock icons; -1: none
  int scene;
  bool logsKey;  // the key is written to the log just before it is stored
  const char* picture;  // what the house video card offering it shows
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
// an open choice; else ask for the video (startUnlock) when online; else log
// "Error No Internet Connection" and give the offline cue over the choice's
// icon among `icons` (the chooser's lock icons).
ChooseOutcome choose(Chooser c, int choice, const std::vector<platform::ObjectRef>& icons,
                     const std::function<void()>& confirm, const std::function<void()>& startUnlock);

// The cue of a lock that cannot open now: a cloud with a cross pops up over
// `icon` (or over the finger, without one), the icon shakes and the locked
// sound plays.
inline constexpr const char* kOfflineCue = "OfflineCue";
void showOfflineCue(platform::GameObject* icon);

// The result reaches handleShowResult as an int: platform::ShowResult's
// Failed 0, Skipped 1, Finished 2.
inline constexpr const char* kRewardedPlacement = "rewardedVideo";
void showRewardedVideo(std::function<void(int result)> onResult);
// Logs the result; a finished video stores 2 under the key of the pending
// choice (logging the key first where its row says so), then refreshes the
// icons and returns true: the caller then makes the choice again, so that
// the item asked for is chosen at once. Other values do nothing else.
bool handleShowResult(int result, Chooser c, int pending, const std::function<void()>& refreshIcons);

}  // namespace frame
