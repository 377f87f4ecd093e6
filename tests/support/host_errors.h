#pragma once

#include "host/Error.h"

namespace tallowin::host {

// The number of the host error a call raises, 0 when it raises none.
template <class F>
int errorNumber(F&& call) {
  try {
    call();
  } catch (const Error& e) {
    return e.number();
  }
  return 0;
}

}  // namespace tallowin::host
