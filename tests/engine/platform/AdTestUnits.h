#pragma once

namespace ll::test {

// Ad unit ids in the network's format, one for each kind of ad the game shows.
constexpr const char* kInterstitialUnit = "ca-app-pub-1234567890123456/1111111111";
constexpr const char* kRewardedUnit = "ca-app-pub-1234567890123456/2222222222";
constexpr const char* kBannerUnit = "ca-app-pub-1234567890123456/3333333333";

}  // namespace ll::test
