#pragma once
// How the advertising services answer in a headless run (set by playthrough
// scripts): whether a video is ready, and what rewarded videos report; or,
// with cards, the house cards open as in a window and answer as they do.
namespace platform {

enum class ShowResult { Failed, Skipped, Finished };
struct AdScript {
  bool videoReady = true;
  ShowResult reward = ShowResult::Finished;
  bool cards = false;
};

}  // namespace platform
