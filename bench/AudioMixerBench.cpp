#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

std::shared_ptr<ll::AudioClip> ToneClip(int channels) {
  constexpr int kRate = 44100;  // clips are synthesised at a rate other than the device's: resampling is measured
  std::vector<float> samples(static_cast<std::size_t>(kRate * channels * 2));
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.2f * std::sin(static_cast<float>(i) * 0.03f);
  return ll::AudioClip::Create("tone", kRate, channels, std::move(samples));
}

// One 60 Hz frame of mixing with `range(0)` looping sources into the null device at 48 kHz.
// Items are source-frames, so the per-item figure is the cost of one source for one audio frame;
// the time per iteration against 16.7 ms is the share of a frame spent mixing.
void BM_MixOneFrame(benchmark::State& state) {
  ll::Log::SetConsoleEnabled(false);
  ll::Engine engine;
  ll::Scene& scene = engine.sceneManager().ResetToEmptyScene("bench");
  const auto sources = static_cast<int>(state.range(0));
  const auto mono = ToneClip(1);
  const auto stereo = ToneClip(2);
  for (int i = 0; i < sources; ++i) {
    auto& source = scene.CreateGameObject("speaker").AddComponent<ll::AudioSource>();
    source.loop = true;
    source.setClip(i % 2 == 0 ? mono : stereo);
    source.setVolume(0.5f);
    source.Play();
  }
  ll::AudioMixer& mixer = engine.GetOrAddSystem<ll::AudioMixer>();
  constexpr float kFrame = 1.0f / 60.0f;
  for (auto _ : state) {
    mixer.Mix(kFrame);
    benchmark::DoNotOptimize(mixer.lastBlock().data());
  }
  state.SetItemsProcessed(state.iterations() * sources * 800);
}
BENCHMARK(BM_MixOneFrame)->Arg(1)->Arg(5)->Arg(16);

}  // namespace
