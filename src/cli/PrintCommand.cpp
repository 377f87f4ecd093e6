// The print subcommand: one sheet of a workbook printed with its page set-up
// as it stands, to a PDF file or the print target.
#include <ostream>

#include "cli/CellArgument.h"
#include "cli/Cli.h"
#include "cli/Session.h"
#include "cli/Subcommands.h"
#include "files/FileSystem.h"
#include "files/OutputFile.h"

namespace tallowin::cli {

// The workbook is opened without its macros and never saved: printing
// changes nothing in it.
int runPrint(const Arguments& args, Io& io) {
  if (args.positional.size() != 2) throw UsageError("需要一个文件名和一个工作表名");
  SessionOptions options;
  options.interactive = io.interactive;
  options.printFile = args.lastFile("--out");
  options.printTo = printToOption(args);
  if (options.printFile && options.printTo) throw UsageError("--out 和 --print-to 只能给出一个");
  if (options.printFile)
    files::checkOutputPath(*files::systemFileSystem(), *options.printFile, args.positional[0], "PDF 文件");
  Session session(options, io.out, io.in);
  host::Workbook& book = session.open(args.positional[0], false);
  host::Worksheet& sheet = namedSheet(book, args.positional[1]);
  try {
    sheet.Cells().PrintOut(1, true);
    session.finishPrinting(io.out);
  } catch (const host::Error& e) {
    io.err << "tallowin print：错误 " << e.number() << "：" << e.what() << "\n";
    session.close(book, false);
    return kHostError;
  }
  session.close(book, false);
  return kDone;
}

}  // namespace tallowin::cli
