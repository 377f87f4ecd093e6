#include "files/xlsx/SideBySide.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

namespace tallowin::files::xlsx {

void runSideBySide(const std::vector<std::size_t>& order, const std::function<void(std::size_t)>& task) {
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t at = next++; at < order.size(); at = next++) task(order[at]);
  };
  const std::size_t cores = std::max(1U, std::thread::hardware_concurrency());
  const std::size_t helpers = std::min(cores, order.size()) - (order.empty() ? 0 : 1);
  std::vector<std::thread> threads;
  threads.reserve(helpers);
  for (std::size_t i = 0; i < helpers; ++i) {
    try {
      threads.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // the threads started, and this one, share the tasks
    }
  }
  work();
  for (std::thread& thread : threads) thread.join();
}

}  // namespace tallowin::files::xlsx
