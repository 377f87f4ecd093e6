// The tallowin command.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "print/LeakSuppressions.h"

TALLOWIN_PRINT_LEAK_SUPPRESSIONS()

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return tallowin::cli::run(args, std::cout, std::cerr, std::cin, isatty(STDIN_FILENO) == 1);
}
