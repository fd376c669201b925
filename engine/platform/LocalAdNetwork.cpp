/*
 * Simulates an ad network around a queue of timed notices. Whether a load or show succeeds is
 * settled inside the call, but the answer goes through `Send` and runs from `BeginFrame`, which
 * first advances the showing ad's countdown and then delivers what is due. `ads_` keeps a record
 * for each ad until `DestroyAd`, and `showing_` names the one full-screen ad on screen. Notices
 * about an existing ad carry its id and look it up on delivery. Listeners are told of changes
 * directly, without the queue, and can then read `showingAd` and `visibleBanners`.
 */
#include "engine/platform/LocalAdNetwork.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iterator>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/AdUnitId.h"
#include "engine/platform/BannerView.h"
#include "engine/platform/FullScreenAd.h"

namespace ll::ads {
namespace {

// Countdowns add up frame times in floating point; this much short still counts as over.
constexpr double kCountdownTolerance = 1e-6;  // s

AdId NewAdId() {
  // Process-wide, so an ad kept from an engine that is gone never matches one of a newer engine.
  static std::atomic<AdId> next{1};
  // Counting starts at 1 because `RequestFullScreenAd` answers 0 when there is no ad.
  return next++;
}

std::string Number(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

// NaN fails both comparisons and must not reach `std::clamp`, so it becomes 0 by hand. Otherwise
// the nearer end is taken: 1.7 gives 1 and -0.2 gives 0.
float CheckedRate(float value, const char* name) {
  if (value >= 0.0f && value <= 1.0f) return value;
  const float fallback = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
  Log::Warning(std::string("Ad network ") + name + " " + Number(value) + " is outside 0..1; using " + Number(fallback));
  return fallback;
}

// Infinity is refused along with negatives and NaN: a notice with endless latency would never fall
// due, and an endless countdown would never let its ad close.
float CheckedSeconds(float value, const char* name) {
  if (value >= 0.0f && std::isfinite(value)) return value;
  Log::Warning(std::string("Ad network ") + name + " " + Number(value) + " s is not a duration; using 0");
  return 0.0f;
}

}  // namespace

LocalAdNetwork::LocalAdNetwork() { random_.Seed(settings_.seed); }

LocalAdNetwork& LocalAdNetwork::Current() { return Engine::Current().GetOrAddSystem<LocalAdNetwork>(); }

LocalAdNetwork* LocalAdNetwork::Find() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->FindSystem<LocalAdNetwork>() : nullptr;
}

// Queued notices keep their due times and a showing ad keeps its countdown, but the reward and
// `autoClose` are read when that countdown ends, so a change made meanwhile applies to them.
void LocalAdNetwork::Configure(const LocalAdNetworkSettings& settings) {
  settings_ = settings;
  settings_.fillRate = CheckedRate(settings.fillRate, "fill rate");
  settings_.showFailRate = CheckedRate(settings.showFailRate, "show fail rate");
  settings_.latencySeconds = CheckedSeconds(settings.latencySeconds, "latency");
  settings_.creativeSeconds = CheckedSeconds(settings.creativeSeconds, "creative length");
  random_.Seed(settings_.seed);
}

void LocalAdNetwork::Listen(std::weak_ptr<AdShowListener> listener) { listeners_.push_back(std::move(listener)); }

void LocalAdNetwork::TellShownChanged() {
  std::erase_if(listeners_, [](const std::weak_ptr<AdShowListener>& listener) { return listener.expired(); });
  // By index: a listener may start another one listening while it hears.
  for (std::size_t i = 0; i < listeners_.size(); ++i) {
    // The locked pointer keeps the listener alive through its call, and stays good if `listeners_`
    // grows and moves its elements.
    if (std::shared_ptr<AdShowListener> listener = listeners_[i].lock()) listener->OnShownChanged();
  }
}

void LocalAdNetwork::FailNextLoad(std::string message) { nextLoadFailure_ = std::move(message); }
void LocalAdNetwork::FailNextShow(std::string message) { nextShowFailure_ = std::move(message); }

// The network's latency and a creative's countdown are seconds on the player's watch: a slow
// phone's long frames (past the engine's longest) must not stretch them.
double LocalAdNetwork::Now() const { return Engine::Current().time().realtimeSinceStartup; }

// `deliver` may capture `this`: the queue belongs to this object and is run only by its own
// `DeliverDue`.
void LocalAdNetwork::Send(double delaySeconds, std::function<void()> deliver) {
  notices_.push_back({Now() + delaySeconds, nextNoticeOrder_++, std::move(deliver)});
}

// The countdown goes first so that the reward and closing notices it queues with no delay are
// already due when `DeliverDue` runs in the same frame.
void LocalAdNetwork::BeginFrame() {
  AdvanceShowingAd(Engine::Current().time().realDeltaTime);
  DeliverDue();
}

void LocalAdNetwork::DeliverDue() {
  // Notices sent by the handlers below wait for a later frame.
  const double now = Now();
  const auto firstLater =
      std::stable_partition(notices_.begin(), notices_.end(), [now](const Notice& n) { return n.dueAt <= now; });
  // Due notices leave `notices_` before the first one runs, because a handler that calls `Send`
  // may reallocate that vector.
  std::vector<Notice> due(std::make_move_iterator(notices_.begin()), std::make_move_iterator(firstLater));
  notices_.erase(notices_.begin(), firstLater);
  // Due time decides before sending order: a load sent at 10.0 with 0.5 s latency is due at 10.5,
  // so a notice sent at 10.2 without delay goes first even when one long frame makes both due.
  std::sort(due.begin(), due.end(), [](const Notice& a, const Notice& b) {
    return a.dueAt != b.dueAt ? a.dueAt < b.dueAt : a.order < b.order;
  });
  for (Notice& notice : due) notice.deliver();
}

void LocalAdNetwork::AdvanceShowingAd(double seconds) {
  // Without `autoClose` the ad stays in `showing_` after its countdown; this check keeps later
  // frames from ending it a second time.
  if (!showing_ || showing_->countdownOver) return;
  showing_->remainingSeconds = std::max(0.0, showing_->remainingSeconds - seconds);
  if (showing_->remainingSeconds > kCountdownTolerance) return;
  showing_->remainingSeconds = 0.0;
  showing_->countdownOver = true;
  if (showing_->onReward) {
    const Reward reward{settings_.rewardType, settings_.rewardAmount};
    // Sent before `CloseShowing` queues its notice, so with equal due times the lower order puts
    // the reward first. Closing leaves the record in `ads_`, so only `DestroyAd` cancels the
    // payment.
    Send(0.0, [this, id = showing_->id, onReward = std::move(showing_->onReward), reward] {
      if (FindRecord(id)) onReward(reward);  // a destroyed ad pays nothing
    });
  }
  if (settings_.autoClose) CloseShowing();
}

std::optional<ShowingAd> LocalAdNetwork::showingAd() const {
  if (!showing_) return std::nullopt;
  // The record must exist here: `DestroyAd` clears `showing_` before it erases the ad that is
  // showing.
  const AdRecord* record = FindRecord(showing_->id);
  return ShowingAd{showing_->id, record->format, record->adUnitId, static_cast<float>(showing_->remainingSeconds),
                   showing_->countdownOver};
}

std::vector<VisibleBanner> LocalAdNetwork::visibleBanners() const {
  std::vector<std::pair<AdId, VisibleBanner>> banners;
  for (const auto& [id, record] : ads_) {
    // A new banner is wanted but not loaded, so it first appears when a load succeeds. One hidden
    // before that stays hidden.
    if (record.format == AdFormat::Banner && record.state == AdState::Loaded && record.wanted) {
      banners.push_back({id, {record.adUnitId, record.size, record.position}});
    }
  }
  // Oldest first, so the renderer draws a stable order.
  std::sort(banners.begin(), banners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<VisibleBanner> result;
  for (auto& [id, banner] : banners) result.push_back(std::move(banner));
  return result;
}

bool LocalAdNetwork::CloseShowingAd() {
  if (!showing_ || !showing_->countdownOver) return false;
  CloseShowing();
  return true;
}

// Needs `showing_` to be set; both callers check. The id is copied before the reset, and the
// record is looked up only after the listeners ran, since one of them may destroy the ad.
void LocalAdNetwork::CloseShowing() {
  const AdId id = showing_->id;
  showing_.reset();
  TellShownChanged();
  if (AdRecord* record = FindRecord(id)) record->state = AdState::Used;
  NotifyFullScreen(id, [](FullScreenAd& ad) {
    if (auto handler = ad.OnAdFullScreenContentClosed) handler();
  });
}

// A used ad still counts until it is destroyed; a banner whose first load has not succeeded does
// not.
int LocalAdNetwork::liveAdCount() const {
  return static_cast<int>(std::count_if(ads_.begin(), ads_.end(),
                                        [](const auto& entry) { return entry.second.state != AdState::NotLoaded; }));
}

void LocalAdNetwork::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
  Send(settings_.latencySeconds, [this, onComplete = std::move(onComplete)] {
    initialized_ = true;
    const InitializationStatus status(
        {{"LocalAdNetwork", {AdapterStatus::State::Ready, "Serving ads from inside the game"}}});
    if (onComplete) onComplete(status);
  });
}

// An ill-formed id is refused first and leaves a forced failure waiting for the next well-formed
// request. Neither case takes a random draw.
std::optional<LoadAdError> LocalAdNetwork::DecideLoad(const std::string& adUnitId) {
  if (!AdUnitId::IsWellFormed(adUnitId)) {
    return LoadAdError(LoadAdError::kInvalidRequest, AdUnitId::IllFormedMessage(adUnitId));
  }
  if (nextLoadFailure_) {
    LoadAdError forced(LoadAdError::kInternalError, std::move(*nextLoadFailure_));
    nextLoadFailure_.reset();
    return forced;
  }
  if (!Draw(settings_.fillRate)) return LoadAdError(LoadAdError::kNoFill, kNoFillMessage);
  return std::nullopt;
}

// Loads and shows share one random sequence. With a fill rate of 1 and a show fail rate of 0.5,
// loads take no number, so the pattern of failing shows is the same however many loads come
// between.
bool LocalAdNetwork::Draw(float chance) {
  // Certain outcomes take no draw, so changing one rate does not shift the other's sequence.
  if (chance >= 1.0f) return true;
  if (chance <= 0.0f) return false;
  return random_.value() < chance;
}

void LocalAdNetwork::RequestFullScreenAd(AdFormat format, const std::string& adUnitId,
                                         std::function<void(AdId, std::optional<LoadAdError>)> answer) {
  std::optional<LoadAdError> failure = DecideLoad(adUnitId);
  // The outcome was settled at the request, so draws follow the order of requests; the record is
  // made only on delivery. It is complete before `answer` runs, which may therefore attach or show
  // the ad at once.
  Send(settings_.latencySeconds, [this, format, adUnitId, failure, answer = std::move(answer)] {
    if (failure) {
      answer(0, failure);
      return;
    }
    const AdId id = NewAdId();
    AdRecord& record = ads_[id];
    record.format = format;
    record.adUnitId = adUnitId;
    record.state = AdState::Loaded;
    answer(id, std::nullopt);
  });
}

void LocalAdNetwork::AttachFullScreenAd(AdId id, std::weak_ptr<FullScreenAd> ad) {
  if (AdRecord* record = FindRecord(id)) record->fullScreen = std::move(ad);
}

// Says nothing of a forced or drawn failure, so `Show` can still fail after this answered true.
bool LocalAdNetwork::CanShow(AdId id) const {
  const AdRecord* record = FindRecord(id);
  return record && record->format != AdFormat::Banner && record->state == AdState::Loaded && !showing_;
}

std::optional<AdError> LocalAdNetwork::DecideShow(AdId id, const AdRecord& record) {
  if (record.state != AdState::Loaded) return AdError(FullScreenErrorCode::kAlreadyShown, kAlreadyShownMessage);
  if (showing_ && showing_->id != id) {
    return AdError(FullScreenErrorCode::kAnotherAdShowing, kAnotherAdShowingMessage);
  }
  // Reached only by an ad that could otherwise show, so a forced failure is not spent on one
  // refused above.
  if (nextShowFailure_) {
    AdError forced(FullScreenErrorCode::kInternalError, std::move(*nextShowFailure_));
    nextShowFailure_.reset();
    return forced;
  }
  if (Draw(settings_.showFailRate)) return AdError(FullScreenErrorCode::kInternalError, kShowFailedMessage);
  return std::nullopt;
}

void LocalAdNetwork::Show(AdId id, std::function<void(const Reward&)> onReward) {
  AdRecord* record = FindRecord(id);
  if (!record || record->format == AdFormat::Banner) return;  // destroyed: it sends nothing
  if (std::optional<AdError> error = DecideShow(id, *record)) {
    // An ad that failed to show is used up, as a real network's would be; another one is
    // showing in the first case, so this one must not take its place.
    if (record->state == AdState::Loaded && error->GetCode() != FullScreenErrorCode::kAnotherAdShowing) {
      record->state = AdState::Used;
    }
    NotifyFullScreen(id, [error = *error](FullScreenAd& ad) {
      if (auto handler = ad.OnAdFullScreenContentFailed) handler(error);
    });
    return;
  }
  record->state = AdState::Showing;
  // Record and `showing_` are both set before the listeners hear, as they may read `showingAd()`.
  // After that call only the id is used, because a listener may destroy the ad.
  showing_ = Showing{id, settings_.creativeSeconds, false, std::move(onReward)};
  TellShownChanged();
  NotifyFullScreen(id, [](FullScreenAd& ad) {
    if (auto handler = ad.OnAdFullScreenContentOpened) handler();
  });
}

AdId LocalAdNetwork::CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position,
                                  std::weak_ptr<void> alive, BannerView* view) {
  const AdId id = NewAdId();
  AdRecord& record = ads_[id];
  record.format = AdFormat::Banner;
  record.adUnitId = adUnitId;
  record.size = size;
  record.position = position;
  record.bannerAlive = std::move(alive);
  record.banner = view;
  TellShownChanged();
  return id;
}

void LocalAdNetwork::LoadBanner(AdId id) {
  AdRecord* record = FindRecord(id);
  if (!record) return;
  std::optional<LoadAdError> failure = DecideLoad(record->adUnitId);
  Send(settings_.latencySeconds, [this, id, failure] {
    if (failure) {
      // A banner that already shows keeps its old creative when a refresh fails.
      CallBanner(id, [failure](BannerView& banner) {
        if (auto handler = banner.OnBannerAdLoadFailed) handler(*failure);
      });
      return;
    }
    // The banner may have been destroyed while its load was under way.
    AdRecord* answered = FindRecord(id);
    if (!answered) return;
    answered->state = AdState::Loaded;
    TellShownChanged();
    // `CallBanner` looks the banner up once more, as a listener told just above may have destroyed
    // it.
    CallBanner(id, [](BannerView& banner) {
      if (auto handler = banner.OnBannerAdLoaded) handler();
    });
  });
}

void LocalAdNetwork::SetBannerWanted(AdId id, bool visible) {
  if (AdRecord* record = FindRecord(id)) record->wanted = visible;
  TellShownChanged();
}

// Destroying a showing ad takes it off screen without a closed notification, and notices already
// queued for it find no record. An unknown id erases nothing.
void LocalAdNetwork::DestroyAd(AdId id) {
  if (showing_ && showing_->id == id) showing_.reset();
  ads_.erase(id);
  TellShownChanged();
}

// The pointer survives insertions into `ads_` but not the erasure of its own ad, so look it up
// again after running listeners or handlers.
LocalAdNetwork::AdRecord* LocalAdNetwork::FindRecord(AdId id) {
  auto it = ads_.find(id);
  return it == ads_.end() ? nullptr : &it->second;
}

const LocalAdNetwork::AdRecord* LocalAdNetwork::FindRecord(AdId id) const {
  auto it = ads_.find(id);
  return it == ads_.end() ? nullptr : &it->second;
}

void LocalAdNetwork::NotifyFullScreen(AdId id, std::function<void(FullScreenAd&)> call) {
  Send(0.0, [this, id, call = std::move(call)] {
    const AdRecord* record = FindRecord(id);
    // Held for the call: a handler may destroy the ad and drop the game's last reference to it.
    std::shared_ptr<FullScreenAd> ad = record ? record->fullScreen.lock() : nullptr;
    if (ad) call(*ad);
  });
}

// Runs the handler without queueing, so call it only from a notice being delivered. `banner` is a
// raw pointer, touched only once `alive` has been locked.
void LocalAdNetwork::CallBanner(AdId id, const std::function<void(BannerView&)>& call) {
  const AdRecord* record = FindRecord(id);
  if (!record) return;
  std::shared_ptr<void> alive = record->bannerAlive.lock();
  if (alive) call(*record->banner);
}

}  // namespace ll::ads
