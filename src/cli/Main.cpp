// The tallowin command.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "host/ProcessSetup.h"
#include "print/LeakSuppressions.h"

TALLOWIN_PRINT_LEAK_SUPPRESSIONS()

int main(int argc, char** argv) {
  try {
    const tallowin::host::ProcessSetup process;
    const std::vector<std::string> args(argv + 1, argv + argc);
    return tallowin::cli::run(args, std::cout, std::cerr, std::cin, isatty(STDIN_FILENO) == 1);
  } catch (const std::bad_alloc&) {
    // Memory ran out outside a subcommand, or while one reported its error:
    // said without asking for more.
    std::fwrite(tallowin::cli::kOutOfMemory.data(), 1, tallowin::cli::kOutOfMemory.size(), stderr);
    std::fputc('\n', stderr);
    return tallowin::cli::kUsageError;
  }
}
