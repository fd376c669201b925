#pragma once
#include <cstdint>
#include <map>
#include <string>

// The advertising SDK's vocabulary, as mobile game developers know it.
namespace ll::ads {

// Identifies one ad inside the ad network; 0 is none. Never reused within a process.
using AdId = std::uint64_t;

enum class AdFormat { Banner, Interstitial, Rewarded };

// A request for an ad. The game sends no targeting or extras, so it carries nothing yet.
struct AdRequest {};

struct AdSize {
  int width = 320;                      // dp
  int height = 50;                      // dp
  static const AdSize Banner;           // 320×50, the standard banner
  static const AdSize MediumRectangle;  // 300×250
  static const AdSize Leaderboard;      // 728×90, tablets
  friend bool operator==(const AdSize&, const AdSize&) = default;
};
inline const AdSize AdSize::Banner{320, 50};
inline const AdSize AdSize::MediumRectangle{300, 250};
inline const AdSize AdSize::Leaderboard{728, 90};

// Where a banner sits on the screen, inside the safe area.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// Why something failed, with a message fit for the log.
class AdError {
 public:
  AdError(int code, std::string message) : code_(code), message_(std::move(message)) {}
  int GetCode() const { return code_; }
  const std::string& GetMessage() const { return message_; }
  const std::string& GetDomain() const { return domain_; }

 private:
  int code_;
  std::string message_;
  std::string domain_ = "ll.ads.local";
};

// Why a load failed. Codes follow the usual mobile-ads numbering.
class LoadAdError : public AdError {
 public:
  static constexpr int kInternalError = 0;
  static constexpr int kInvalidRequest = 1;
  static constexpr int kNoFill = 3;
  using AdError::AdError;
};

// Codes of `AdError` when full-screen content cannot show.
struct FullScreenErrorCode {
  static constexpr int kInternalError = 0;
  static constexpr int kAlreadyShown = 1;
  static constexpr int kAnotherAdShowing = 2;
};

// What the player earned by watching a rewarded ad, as the network reports it.
struct Reward {
  std::string Type;
  double Amount = 0.0;
};

struct AdapterStatus {
  enum class State { NotReady, Ready };
  State state = State::NotReady;
  std::string description;
};

// Handed to the initialisation callback: how each ad source is doing.
class InitializationStatus {
 public:
  explicit InitializationStatus(std::map<std::string, AdapterStatus> adapters) : adapters_(std::move(adapters)) {}
  const std::map<std::string, AdapterStatus>& getAdapterStatusMap() const { return adapters_; }

 private:
  std::map<std::string, AdapterStatus> adapters_;
};

}  // namespace ll::ads
