#pragma once

#include "engine/Error.h"
#include "host/Error.h"

namespace tallowin::frame {

// Runs one step of a command that skips failing steps (menu removal, the
// one-key run, the latter half of the comparison, the dialogs' handlers):
// a host error is dropped and the caller goes on. Returns whether the step
// ran to its end.
template <class Step>
bool skipErrors(Step&& step) {
  try {
    step();
    return true;
  } catch (const host::Error&) {
    return false;
  } catch (const engine::EngineError&) {
    return false;
  }
}

}  // namespace tallowin::frame
