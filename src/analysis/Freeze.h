#pragma once

#include "host/Application.h"

namespace tallowin::analysis {

// Turns the selected cells' formulas into their values: copies the selection,
// pastes it onto itself as values only (no operation, no blank skipping, no
// transposing) and clears the copy mode.
void freezeSelection(host::Application& app);

// The named arguments of that paste.
inline constexpr host::PasteSpecialOptions kPasteValuesOnly{.Paste = host::xlPasteValues,
                                                            .Operation = host::xlPasteSpecialOperationNone,
                                                            .SkipBlanks = false,
                                                            .Transpose = false};

}  // namespace tallowin::analysis
