#pragma once

#include <string>
#include <vector>

namespace tallowin::host {

// Reads a text aloud (a student's name as scores are entered). Speak()
// returns once the text is handed to the voice.
class Speech {
 public:
  virtual ~Speech() = default;
  virtual void Speak(const std::string& text) = 0;
};

// Silence.
class NullSpeech : public Speech {
 public:
  void Speak(const std::string&) override {}
};

// Records the texts it is asked to speak, for tests.
class RecordingSpeech : public Speech {
 public:
  void Speak(const std::string& text) override { spoken_.push_back(text); }
  const std::vector<std::string>& spoken() const { return spoken_; }

 private:
  std::vector<std::string> spoken_;
};

}  // namespace tallowin::host
