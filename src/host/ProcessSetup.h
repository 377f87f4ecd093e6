#pragma once

#include "host/PasswordHash.h"

namespace tallowin::host {

// What a program sets up once for its whole process, where it starts (the
// main of tallowin and of tallowin-app, and of the benchmarks, which measure
// what those programs do), for as long as this object lives. Nothing else in
// the code changes the process's settings; each is made here with its
// reason. Tests run without it unless they test one of these.
//
// What stays where it is used: tables that never change once built on first
// use (the function library, the collators), and the speech engine, which
// libespeak-ng keeps one of per process and which only the sound module
// starts, at the first name spoken.
class ProcessSetup {
 public:
  ProcessSetup();
  ProcessSetup(const ProcessSetup&) = delete;
  ProcessSetup& operator=(const ProcessSetup&) = delete;

 private:
  // The commands protect and unprotect sheets with the same password
  // several times each: remembered hashes cost one round, not the spin.
  PasswordMemo passwords_;
};

}  // namespace tallowin::host
