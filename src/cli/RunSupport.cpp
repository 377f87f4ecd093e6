#include "cli/RunSupport.h"

#include <fstream>
#include <ostream>

namespace tallowin::cli {

SessionOptions sessionOptions(const Arguments& args, const Io& io) {
  SessionOptions options;
  options.answers = args.all("--answer");
  options.hostVersion = args.last("--host-version");
  options.interactive = io.interactive;
  options.printTo = printToOption(args);
  return options;
}

void writeTranscript(const std::optional<std::string>& path, const CliPrompts& prompts) {
  if (!path) return;
  std::ofstream file(*path, std::ios::binary | std::ios::trunc);
  if (!file) throw UsageError("无法写入记录文件“" + *path + "”");
  for (const BoxRecord& record : prompts.transcript()) file << record.json() << "\n";
}

bool finishPrinting(Session& session, Io& io, const char* subcommand) {
  try {
    session.finishPrinting(io.out);
    return true;
  } catch (const host::Error& e) {
    io.err << "tallowin " << subcommand << "：错误 " << e.number() << "：" << e.what() << "\n";
    return false;
  }
}

}  // namespace tallowin::cli
