#pragma once
#include <cstdint>
#include <string>

namespace ll::ads {

// How the local ad network behaves. Times are real (unscaled) seconds: a paused game still
// counts an ad down.
struct LocalAdNetworkSettings {
  float fillRate = 1.0f;             // 0..1, share of load requests that come back with an ad
  float latencySeconds = 0.5f;       // s, from a load request to its answer
  float showFailRate = 0.0f;         // 0..1, share of shows that fail instead of showing
  float creativeSeconds = 5.0f;      // s, a full-screen creative counts down this long before it can be closed
  bool autoClose = false;            // a full-screen ad closes by itself when its countdown ends (headless runs)
  std::string rewardType = "coins";  // reported with every earned reward
  double rewardAmount = 10.0;        // reported with every earned reward; the game may ignore it
  std::uint64_t seed = 0x5eed;       // fill and show draws; the same seed gives the same answers
};

}  // namespace ll::ads
