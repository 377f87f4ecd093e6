#pragma once

// fontconfig keeps a few bytes of its configuration for the life of the
// process and never frees them. A program that prints tells the leak checker
// of the sanitized build so, and it still checks everything of ours: put
// TALLOWIN_PRINT_LEAK_SUPPRESSIONS() once, at namespace scope, in the
// program's (or test binary's) own sources. The runtime looks the function
// up by name, so it must be in an object file the program links for sure.
#define TALLOWIN_PRINT_LEAK_SUPPRESSIONS() \
  extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
