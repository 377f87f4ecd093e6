#pragma once

#include <optional>
#include <string>

#include "cli/Arguments.h"
#include "cli/Session.h"
#include "cli/Subcommands.h"

// What the subcommands that run the workbook's macros share: run, control
// and sheet take the same --answer, --transcript, --host-version and
// --print-to, and end the same way.
namespace tallowin::cli {

SessionOptions sessionOptions(const Arguments& args, const Io& io);

// The file --transcript names, refused before anything runs when it is the
// workbook, its backup, not a regular file or in a folder that is not
// there; nullopt when none was named.
std::optional<std::string> transcriptOption(const Arguments& args, const std::string& workbook);

// Writes the boxes the run showed, one JSON line each, to the transcript
// file (never over the workbook or its backup); nothing when none was named.
void writeTranscript(const std::optional<std::string>& path, const CliPrompts& prompts, const std::string& workbook);

// Writes out what the run printed, after its last macro, whether or not a
// macro failed: the pages printed before a failure are printed. False,
// with the error told on `io.err`, when that failed.
bool finishPrinting(Session& session, Io& io, const char* subcommand);

}  // namespace tallowin::cli
