#pragma once

#include <string>

namespace tallowin::host {

// A password held so that it cannot be printed by mistake: there is no stream
// operator, no formatter and no conversion; the value is reached only by an
// explicit reveal(), at the place that hands it to the protection it opens.
class Secret {
 public:
  Secret() = default;
  explicit Secret(std::string value) : value_(std::move(value)) {}

  const std::string& reveal() const { return value_; }

 private:
  std::string value_;
};

}  // namespace tallowin::host
