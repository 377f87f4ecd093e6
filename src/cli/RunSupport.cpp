#include "cli/RunSupport.h"

#include "files/FileSystem.h"
#include "files/OutputFile.h"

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

namespace {
constexpr const char* kTranscript = "记录文件";
}  // namespace

std::optional<std::string> transcriptOption(const Arguments& args, const std::string& workbook) {
  const auto transcript = args.lastFile("--transcript");
  if (transcript) files::checkOutputPath(*files::systemFileSystem(), *transcript, workbook, kTranscript);
  return transcript;
}

void writeTranscript(const std::optional<std::string>& path, const CliPrompts& prompts, const std::string& workbook) {
  if (!path) return;
  std::string lines;
  for (const BoxRecord& record : prompts.transcript()) lines += record.json() + "\n";
  files::writeOutputFile(*files::systemFileSystem(), *path, lines, workbook, kTranscript);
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
