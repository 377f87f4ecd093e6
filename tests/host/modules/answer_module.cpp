// A module for the loader's tests: one entry that gives its interface (here
// a number), and one that gives none.
extern "C" const int* tallowin_answer_module() {
  static const int answer = 42;
  return &answer;
}

extern "C" const int* tallowin_silent_module() { return nullptr; }
