#pragma once

#include "engine/Error.h"
#include "host/Error.h"

namespace tallowin::host {

// Runs an engine operation and raises its refusal as the host's error 1004
// (9 for a sheet that does not exist), keeping the engine's text.
template <class F>
decltype(auto) engineCall(F&& operation) {
  try {
    return operation();
  } catch (const engine::EngineError& e) {
    throw Error(e.kind() == engine::ErrorKind::UnknownSheet ? kSubscriptOutOfRange : kRefused, e.what());
  }
}

}  // namespace tallowin::host
