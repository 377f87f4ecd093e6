#pragma once

namespace tallowin::app {

// Runs `tallowin-app [FILE] [--replay SCRIPT.jsonl [--shots DIR] [--transcript FILE]]`
// and returns its exit status: the window until it is closed, or the
// replay of a script (under the offscreen platform unless one is chosen).
int runApp(int argc, char** argv);

}  // namespace tallowin::app
