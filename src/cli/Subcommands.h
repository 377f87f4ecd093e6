#pragma once

#include <iosfwd>
#include <istream>
#include <string>
#include <vector>

#include "cli/Arguments.h"

namespace tallowin::cli {

struct Io {
  std::ostream& out;
  std::ostream& err;
  std::istream& in;
  bool interactive;
};

// One subcommand: its name, its options, its help text and what it does.
struct Subcommand {
  const char* name;
  const char* summary;
  const char* usage;
  OptionSpec options;
  int (*run)(const Arguments& args, Io& io);
};

int runNew(const Arguments& args, Io& io);
int runSet(const Arguments& args, Io& io);
int runGet(const Arguments& args, Io& io);
int runRun(const Arguments& args, Io& io);
int runInspect(const Arguments& args, Io& io);
int runMenu(const Arguments& args, Io& io);
int runVoice(const Arguments& args, Io& io);
int runPrint(const Arguments& args, Io& io);
int runImport(const Arguments& args, Io& io);
int runControl(const Arguments& args, Io& io);
int runSheet(const Arguments& args, Io& io);

const std::vector<Subcommand>& subcommands();

}  // namespace tallowin::cli
