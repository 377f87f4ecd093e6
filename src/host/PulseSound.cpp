#include "host/PulseSound.h"

#include <pulse/context.h>
#include <pulse/mainloop.h>
#include <pulse/stream.h>
#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace tallowin::host {
namespace {

using Clock = std::chrono::steady_clock;

// Every wait of the worker is a run of short polls, each bounded, so that a
// stop, a new sound or the end of the program is seen within one of them.
constexpr int kPollMicroseconds = 20'000;
constexpr pa_usec_t kBufferMicroseconds = 50'000;
constexpr auto kConnectTimeout = std::chrono::seconds(1);
// Beyond a sound's own length, the most its playing may take.
constexpr auto kPlaySlack = std::chrono::seconds(2);

// One connection to the server over a main loop that the worker turns.
class PulseConnection {
 public:
  explicit PulseConnection(std::string server) : server_(std::move(server)) {}
  ~PulseConnection() { close(); }
  PulseConnection(const PulseConnection&) = delete;
  PulseConnection& operator=(const PulseConnection&) = delete;

  // Connects unless connected; false when the server cannot be reached
  // before the deadline or `stopping` says to give up.
  template <class Stopping>
  bool ensure(Stopping&& stopping) {
    if (context_ && pa_context_get_state(context_) == PA_CONTEXT_READY) return true;
    close();
    loop_ = pa_mainloop_new();
    if (!loop_) return false;
    context_ = pa_context_new(pa_mainloop_get_api(loop_), "Tallowin");
    if (!context_) return false;
    // Never start a server: no server means no sound.
    if (pa_context_connect(context_, server_.empty() ? nullptr : server_.c_str(), PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
      return false;
    const auto deadline = Clock::now() + kConnectTimeout;
    while (!stopping() && Clock::now() < deadline) {
      const pa_context_state_t state = pa_context_get_state(context_);
      if (state == PA_CONTEXT_READY) return true;
      if (!PA_CONTEXT_IS_GOOD(state)) break;
      if (!turn()) break;
    }
    close();
    return false;
  }

  // One bounded turn of the main loop.
  bool turn() {
    return pa_mainloop_prepare(loop_, kPollMicroseconds) >= 0 && pa_mainloop_poll(loop_) >= 0 &&
           pa_mainloop_dispatch(loop_) >= 0;
  }

  pa_context* context() const { return context_; }

  void close() {
    if (context_) {
      pa_context_disconnect(context_);
      pa_context_unref(context_);
      context_ = nullptr;
    }
    if (loop_) {
      pa_mainloop_free(loop_);
      loop_ = nullptr;
    }
  }

 private:
  std::string server_;
  pa_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
};

enum class Outcome { Finished, Interrupted, Failed };

}  // namespace

struct PulseSound::Worker {
  explicit Worker(std::string server) : pulse(std::move(server)) {
    thread = std::thread([this] { run(); });
  }

  ~Worker() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      quit = true;
      waiting.clear();
    }
    interrupt = true;
    wake.notify_all();
    thread.join();
  }

  void replaceWith(std::optional<Pcm> pcm) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      waiting.clear();
      if (pcm) waiting.push_back(std::move(*pcm));
      if (playing) interrupt = true;
    }
    wake.notify_all();
  }

  void append(Pcm pcm) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      waiting.push_back(std::move(pcm));
    }
    wake.notify_all();
  }

  void run() {
    for (;;) {
      Pcm pcm;
      {
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait(lock, [&] { return quit || !waiting.empty(); });
        if (quit) return;
        pcm = std::move(waiting.front());
        waiting.pop_front();
        playing = true;
        interrupt = false;
      }
      const Outcome outcome = playOne(pcm);
      std::lock_guard<std::mutex> lock(mutex);
      playing = false;
      switch (outcome) {
        case Outcome::Finished: ++counters.finished; break;
        case Outcome::Interrupted: ++counters.interrupted; break;
        case Outcome::Failed: ++counters.dropped; break;
      }
      if (waiting.empty()) quiet.notify_all();
    }
  }

  bool stopping() const { return interrupt.load(); }

  Outcome playOne(const Pcm& pcm) {
    if (pcm.samples.empty() || pcm.rate <= 0 || pcm.channels <= 0 || pcm.channels > static_cast<int>(PA_CHANNELS_MAX))
      return Outcome::Failed;
    if (!pulse.ensure([this] { return stopping(); })) return stopping() ? Outcome::Interrupted : Outcome::Failed;
    const pa_sample_spec spec{PA_SAMPLE_S16NE, static_cast<std::uint32_t>(pcm.rate),
                              static_cast<std::uint8_t>(pcm.channels)};
    pa_stream* stream = pa_stream_new(pulse.context(), "Tallowin", &spec, nullptr);
    if (!stream) return Outcome::Failed;
    const Outcome outcome = streamSamples(stream, pcm);
    pa_stream_disconnect(stream);  // drops whatever the server still holds of a stopped sound
    pa_stream_unref(stream);
    return outcome;
  }

  // Connects the stream, writes the samples as the server takes them and
  // waits for them to be heard.
  Outcome streamSamples(pa_stream* stream, const Pcm& pcm) {
    // A short buffer: a key's sound is heard at once, and what follows it
    // (a name after Enter) comes right after, not a server's default two
    // seconds later.
    pa_buffer_attr buffer{};
    buffer.maxlength = static_cast<std::uint32_t>(-1);
    buffer.tlength =
        static_cast<std::uint32_t>(pa_usec_to_bytes(kBufferMicroseconds, pa_stream_get_sample_spec(stream)));
    buffer.prebuf = static_cast<std::uint32_t>(-1);
    buffer.minreq = static_cast<std::uint32_t>(-1);
    buffer.fragsize = static_cast<std::uint32_t>(-1);
    if (pa_stream_connect_playback(stream, nullptr, &buffer, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0)
      return Outcome::Failed;
    const auto length = std::chrono::microseconds(pcm.frames() * 1'000'000 / pcm.rate);
    const auto deadline = Clock::now() + kConnectTimeout + length + kPlaySlack;
    const auto over = [&] { return Clock::now() >= deadline; };

    while (pa_stream_get_state(stream) != PA_STREAM_READY) {
      if (stopping()) return Outcome::Interrupted;
      if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream)) || over() || !pulse.turn()) return Outcome::Failed;
    }
    {
      std::lock_guard<std::mutex> lock(mutex);
      ++counters.started;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(pcm.samples.data());
    const std::size_t total = pcm.samples.size() * sizeof(std::int16_t);
    const std::size_t frameBytes = static_cast<std::size_t>(pcm.channels) * sizeof(std::int16_t);
    std::size_t offset = 0;
    while (offset < total) {
      if (stopping()) return Outcome::Interrupted;
      if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream)) || over()) return Outcome::Failed;
      std::size_t room = pa_stream_writable_size(stream);
      if (room != static_cast<std::size_t>(-1)) room -= room % frameBytes;
      if (room == 0 || room == static_cast<std::size_t>(-1)) {
        if (!pulse.turn()) return Outcome::Failed;
        continue;
      }
      const std::size_t n = std::min(room, total - offset);
      if (pa_stream_write(stream, bytes + offset, n, nullptr, 0, PA_SEEK_RELATIVE) < 0) return Outcome::Failed;
      offset += n;
      std::lock_guard<std::mutex> lock(mutex);
      counters.framesWritten += static_cast<std::int64_t>(n / frameBytes);
    }
    pa_operation* drain = pa_stream_drain(stream, nullptr, nullptr);
    if (!drain) return Outcome::Failed;
    Outcome outcome = Outcome::Finished;
    while (pa_operation_get_state(drain) == PA_OPERATION_RUNNING) {
      if (stopping()) {
        outcome = Outcome::Interrupted;
        break;
      }
      if (over() || !pulse.turn()) {
        outcome = Outcome::Failed;
        break;
      }
    }
    pa_operation_unref(drain);
    return outcome;
  }

  PulseConnection pulse;  // used by the worker thread only
  mutable std::mutex mutex;
  std::condition_variable wake;
  mutable std::condition_variable quiet;
  std::deque<Pcm> waiting;
  bool playing = false;
  bool quit = false;
  std::atomic<bool> interrupt{false};
  Counters counters;
  std::thread thread;  // last: it starts once everything else is there
};

std::optional<Pcm> readSoundFile(const std::string& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return std::nullopt;
  Pcm pcm;
  pcm.rate = info.samplerate;
  pcm.channels = info.channels;
  if (info.frames > 0 && info.channels > 0) {
    pcm.samples.resize(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
    const sf_count_t read = sf_readf_short(file, pcm.samples.data(), info.frames);
    pcm.samples.resize(static_cast<std::size_t>(std::max<sf_count_t>(read, 0)) *
                       static_cast<std::size_t>(info.channels));
  }
  sf_close(file);
  if (pcm.samples.empty()) return std::nullopt;
  return pcm;
}

PulseSound::PulseSound(std::string server) : worker_(std::make_unique<Worker>(std::move(server))) {}

PulseSound::~PulseSound() = default;

void PulseSound::play(const std::string& path) {
  std::optional<Pcm> pcm = readSoundFile(path);
  if (!pcm) return;  // a missing file leaves the sound playing alone
  worker_->replaceWith(std::move(pcm));
}

void PulseSound::stop() { worker_->replaceWith(std::nullopt); }

void PulseSound::queue(Pcm pcm) { worker_->append(std::move(pcm)); }

PulseSound::Counters PulseSound::counters() const {
  std::lock_guard<std::mutex> lock(worker_->mutex);
  return worker_->counters;
}

bool PulseSound::waitIdle(std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(worker_->mutex);
  return worker_->quiet.wait_for(lock, timeout, [&] { return !worker_->playing && worker_->waiting.empty(); });
}

}  // namespace tallowin::host
