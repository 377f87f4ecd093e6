#pragma once

#include "host/Host.h"

namespace tallowin::scores {

// k of the current test (Settings D2) for a command that reads and writes
// its columns. D2 is not checked against the test list, but a k below 1
// would put the test's columns over the students' numbers and names: it
// raises the host's "no such item" (9) before anything is touched.
int currentTestNumber(host::Workbook& book);

}  // namespace tallowin::scores
