// tallowin voice: the voice keyboard in a terminal. The dialog's model does
// the work; this front end shows it as text and forwards the keys to it,
// read one by one as they are pressed (raw terminal), from a pipe, or from
// --keys for scripts.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "cli/Cli.h"
#include "cli/Session.h"
#include "cli/Subcommands.h"
#include "cli/TerminalText.h"
#include "cli/VoiceJournalKeeper.h"
#include "entry/frmSpeakNum.h"
#include "frame/Convert.h"
#include "frame/Layout.h"
#include "frame/LayoutCells.h"

namespace tallowin::cli {
namespace {

// The keys as the dialog knows them; kNone is a key it does not take.
constexpr int kNone = 0;
constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kClose = 27;  // Esc, or the end of the keys

int keyOfByte(unsigned char byte) {
  switch (byte) {
    case '\n':
    case '\r': return kEnter;
    case 0x1b:
    case 0x03:  // Ctrl-C and Ctrl-D close too, and the marks are saved
    case 0x04: return kClose;
    case 0x08:
    case 0x7f: return kBackspace;
    default: return byte >= 32 && byte < 127 ? byte : kNone;
  }
}

class KeySource {
 public:
  virtual ~KeySource() = default;
  virtual int next() = 0;
};

// --keys: "\n" is Enter, "\e" Esc, "\\" a backslash.
class ScriptKeys final : public KeySource {
 public:
  explicit ScriptKeys(std::string text) : text_(std::move(text)) {}
  int next() override {
    while (at_ < text_.size()) {
      const unsigned char c = static_cast<unsigned char>(text_[at_++]);
      if (c == '\\' && at_ < text_.size()) {
        const char escaped = text_[at_++];
        if (escaped == 'n' || escaped == 'r') return kEnter;
        if (escaped == 'e') return kClose;
        if (escaped == 'b') return kBackspace;
        if (escaped == '\\') return '\\';
        --at_;  // a backslash of its own
        return '\\';
      }
      if (const int key = keyOfByte(c); key != kNone) return key;
    }
    return kClose;
  }

 private:
  std::string text_;
  std::size_t at_ = 0;
};

// Keys from a pipe or file, a byte at a time; its end closes.
class StreamKeys final : public KeySource {
 public:
  explicit StreamKeys(std::istream& in) : in_(in) {}
  int next() override {
    char c = 0;
    while (in_.get(c))
      if (const int key = keyOfByte(static_cast<unsigned char>(c)); key != kNone) return key;
    return kClose;
  }

 private:
  std::istream& in_;
};

volatile std::sig_atomic_t stopRequested = 0;
extern "C" void requestStop(int) { stopRequested = 1; }

// The terminal in raw mode for as long as it lives: each key arrives as it
// is pressed, unechoed. Interrupt, hang-up and termination only ask the
// read loop to close, so the marks are saved and the terminal is restored
// on every way out.
class RawTerminal {
 public:
  explicit RawTerminal(int fd) : fd_(fd) {
    tcgetattr(fd_, &saved_);
    termios raw = saved_;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(fd_, TCSADRAIN, &raw);  // keys typed ahead are kept
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: a blocked read returns at once
    for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &action, &previous_[i]);
  }
  ~RawTerminal() {
    tcsetattr(fd_, TCSAFLUSH, &saved_);
    for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &previous_[i], nullptr);
  }
  RawTerminal(const RawTerminal&) = delete;
  RawTerminal& operator=(const RawTerminal&) = delete;

 private:
  static constexpr std::array<int, 4> kSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  int fd_;
  termios saved_{};
  std::array<struct sigaction, 4> previous_{};
};

class TerminalKeys final : public KeySource {
 public:
  explicit TerminalKeys(int fd) : fd_(fd), raw_(fd) {}
  int next() override {
    for (;;) {
      unsigned char c = 0;
      if (!readByte(c, -1)) return kClose;
      if (c == 0x1b && followsAtOnce()) {  // an arrow or function key, not Esc
        skipSequence();
        continue;
      }
      if (const int key = keyOfByte(c); key != kNone) return key;
    }
  }

 private:
  // False at the end of input or when asked to stop.
  bool readByte(unsigned char& c, int timeoutMs) {
    for (;;) {
      if (stopRequested) return false;
      if (timeoutMs >= 0) {
        pollfd ready{fd_, POLLIN, 0};
        if (poll(&ready, 1, timeoutMs) <= 0) return false;
      }
      const ssize_t n = read(fd_, &c, 1);
      if (n == 1) return true;
      if (n < 0 && errno == EINTR) continue;
      return false;
    }
  }
  bool followsAtOnce() {
    pollfd ready{fd_, POLLIN, 0};
    return poll(&ready, 1, 30) > 0;
  }
  void skipSequence() {
    unsigned char c = 0;
    if (!readByte(c, 0) || (c != '[' && c != 'O')) return;
    while (readByte(c, 0))
      if (c >= 0x40 && c <= 0x7e) return;
  }

  int fd_;
  RawTerminal raw_;
};

std::string box(bool ticked) { return ticked ? "[√] " : "[ ] "; }
std::string shownName(const entry::frmSpeakNum& form) {
  return form.txtName.Text.empty() ? "（名单已到末尾）" : printable(form.txtName.Text);
}

// The dialog as text. Live, on a terminal, the line of the current student
// and the mark being typed is redrawn at every key; otherwise each change of
// student is a line of its own.
class VoiceView {
 public:
  VoiceView(std::ostream& out, bool live) : out_(out), live_(live) {}

  void opened(const entry::frmSpeakNum& form) {
    out_ << form.Caption << "\n"
         << form.lblNote.Caption << "\n"
         << box(form.chk2Digit.Value) << form.chk2Digit.Caption << "\n"
         << box(form.chkReadNum.Value) << form.chkReadNum.Caption << "\n"
         << box(form.chkReadName.Value) << form.chkReadName.Caption << "\n"
         << "按 Esc 关闭；关闭时保存工作簿。\n";
    student(form);
  }

  // After a key: the mark written when the student moved on, the dialog's
  // note when it has one, and the line of the current student, shown at
  // once also when the output is a pipe (a script follows the marks).
  void afterKey(const entry::frmSpeakNum& form, const std::string& leftName, const std::string& written, bool movedOn) {
    clearLine();
    if (movedOn) out_ << printable(leftName) << "：" << written << "\n";
    if (form.lblStatus.Visible && form.lblStatus.Caption != lastStatus_) out_ << form.lblStatus.Caption << "\n";
    lastStatus_ = form.lblStatus.Visible ? form.lblStatus.Caption : std::string();
    if (movedOn || live_) student(form);
    out_ << std::flush;
  }

  // A line of its own between the student lines.
  void note(const entry::frmSpeakNum& form, const std::string& text) {
    clearLine();
    out_ << text << "\n";
    if (live_) student(form);
    out_ << std::flush;
  }

  void closed(const std::string& path) {
    clearLine();
    out_ << "已关闭语音键盘，工作簿已保存：" << path << "\n";
  }

 private:
  void student(const entry::frmSpeakNum& form) {
    out_ << form.lblName.Caption << "：" << shownName(form);
    if (live_)
      out_ << "　" << form.lblMark.Caption << "：" << form.txtMark.Text << std::flush;
    else
      out_ << "\n";
  }
  void clearLine() {
    if (live_) out_ << "\r\033[K";
  }

  std::ostream& out_;
  bool live_;
  std::string lastStatus_;
};

// The row of the student the class is resumed from: the N-th student of
// the class list (1 for the first) or the one whose name is given.
int resumeRow(host::Workbook& book, const std::string& student) {
  host::Worksheet& raw = book.Worksheets(layout::kRawScore);
  const int first = layout::kFirstStudentRow;
  const int last = layout::lastStudentRow(book);
  const bool isNumber = !student.empty() && student.find_first_not_of("0123456789") == std::string::npos;
  if (isNumber) {
    const int row = student.size() <= 4 ? first + std::stoi(student) - 1 : 0;
    if (row < first || row > last)
      throw UsageError("--from-student " + student + "：班级名单中只有第 1 到第 " + std::to_string(last - first + 1) +
                       " 个学生");
    return row;
  }
  int found = 0;
  for (int row = first; row <= last; ++row) {
    if (convert::valueText(raw.Cells(row, layout::kNameCol).Value()) != student) continue;
    if (found) throw UsageError("班级名单中有两个“" + student + "”：请用 --from-student 给出是第几个学生");
    found = row;
  }
  if (!found) throw UsageError("班级名单中没有“" + student + "”");
  return found;
}

}  // namespace

int runVoice(const Arguments& args, Io& io) {
  if (args.positional.size() != 1) throw UsageError("需要一个文件名");
  const std::string& path = args.positional[0];
  const std::optional<std::string> script = args.last("--keys");
  const bool terminal = !script && io.interactive && isatty(STDIN_FILENO) == 1;

  SessionOptions options;
  options.answers = args.all("--answer");
  options.hostVersion = args.last("--host-version");
  options.interactive = io.interactive;
  Session session(options, io.out, io.in);
  host::Workbook& book = session.openToChange(path);
  const std::optional<std::string> fromStudent = args.last("--from-student");
  const int firstRow = fromStudent ? resumeRow(book, *fromStudent) : 0;
  VoiceJournalKeeper keeper(session, path, io.out);
  keeper.offerLeftMarks(book);
  entry::frmSpeakNum& form = openVoiceKeyboard(session, book);
  keeper.watch(form);
  if (firstRow) {
    // Resumed midway: the dialog starts at that student as if the ones
    // above had been typed.
    form.CurRow = firstRow;
    form.setNameText(convert::valueText(book.Worksheets(layout::kRawScore).Cells(firstRow, layout::kNameCol).Value()));
  }
  form.chk2Digit.Value = args.has("--two-digit");
  form.chkReadNum.Value = !args.has("--no-key-sounds");
  form.chkReadName.Value = args.has("--read-names");
  if (form.chkReadName.Value) form.txtName_Change();  // the first student is named as the dialog comes up

  VoiceView view(io.out, terminal);
  {
    // The keyboard is ready before the dialog shows, so no key is missed.
    std::unique_ptr<KeySource> keys;
    if (script)
      keys = std::make_unique<ScriptKeys>(*script);
    else if (terminal)
      keys = std::make_unique<TerminalKeys>(STDIN_FILENO);
    else
      keys = std::make_unique<StreamKeys>(io.in);
    view.opened(form);
    if (const std::optional<std::string> silent = session.takeSoundWarning()) view.note(form, *silent);
    host::Worksheet& raw = book.Worksheets(layout::kRawScore);
    for (int key = keys->next(); key != kClose; key = keys->next()) {
      const int row = form.CurRow;
      const std::string name = form.txtName.Text;
      if (key == kBackspace)
        form.eraseKey();
      else
        form.typeKey(key);
      const bool movedOn = form.CurRow != row;
      const std::string written = movedOn ? convert::valueText(raw.Cells(row, form.MarkCol).Value()) : std::string();
      view.afterKey(form, name, written, movedOn);
      if (const std::optional<std::string> warning = keeper.takeWarning()) view.note(form, *warning);
      if (const std::optional<std::string> silent = session.takeSoundWarning()) view.note(form, *silent);
    }
  }
  // The last key's sound is heard before the program ends.
  session.letSoundsEnd(std::chrono::seconds(2));
  session.app().forms().closeByFrame(form);
  keeper.saveAndClose(book);
  view.closed(path);
  return kDone;
}

}  // namespace tallowin::cli
