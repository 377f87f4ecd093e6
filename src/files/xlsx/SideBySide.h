#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace tallowin::files::xlsx {

// Runs task(i) for every i of `order`, taken in that order by the calling
// thread and up to as many more as the machine has cores (no more threads
// than tasks). Returns when every task has run. Tasks must not throw: each
// keeps what it makes, and what went wrong, for the caller to take in turn.
// Where no thread can be started the caller runs the tasks alone.
void runSideBySide(const std::vector<std::size_t>& order, const std::function<void(std::size_t)>& task);

}  // namespace tallowin::files::xlsx
