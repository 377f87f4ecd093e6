#include "app/SpeakNumView.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/MainWindow.h"
#include "app/WindowVoiceJournal.h"
#include "host/Application.h"

namespace tallowin::app {
namespace {

constexpr int kBackspace = 8;
constexpr int kEnter = 13;

QString qt(const std::string& text) { return QString::fromStdString(text); }

// A host colour (red + green·256 + blue·65536) as a style sheet's.
QString colourOf(long packed) {
  return QString("color: rgb(%1, %2, %3);").arg(packed & 0xff).arg((packed >> 8) & 0xff).arg((packed >> 16) & 0xff);
}

}  // namespace

void MarkField::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      if (onEscape) onEscape();
      return;
    case Qt::Key_Backspace:
      if (onKey) onKey(kBackspace);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (onKey) onKey(kEnter);
      return;
    default: break;
  }
  const QString text = event->text();
  if (text.size() == 1 && text[0].unicode() >= 32 && text[0].unicode() < 127 &&
      !(event->modifiers() & Qt::ControlModifier)) {
    if (onKey) onKey(text[0].unicode());
    return;
  }
  // Moving the caret, selecting: the box's own; its text stays the model's.
  if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right || event->key() == Qt::Key_Home ||
      event->key() == Qt::Key_End)
    QLineEdit::keyPressEvent(event);
}

// Text an input method commits arrives as its keys, one by one.
void MarkField::inputMethodEvent(QInputMethodEvent* event) {
  for (const QChar c : event->commitString())
    if (c.unicode() >= 32 && c.unicode() < 127 && onKey) onKey(c.unicode());
  event->accept();
}

SpeakNumView::SpeakNumView(entry::frmSpeakNum& form, MainWindow& window, WindowVoiceJournal& journal)
    : QDialog(&window),
      form_(&form),
      window_(window),
      note_(new QLabel(this)),
      name_(new QLabel(this)),
      mark_(new MarkField(this)),
      status_(new QLabel(this)),
      soundNote_(new QLabel(this)),
      twoDigits_(new QCheckBox(this)),
      readKeys_(new QCheckBox(this)),
      readNames_(new QCheckBox(this)) {
  setObjectName(qt(std::string(entry::frmSpeakNum::kName)));
  setModal(false);
  setWindowTitle(qt(form.Caption));
  name_->setObjectName("txtName");
  mark_->setObjectName("txtMark");
  status_->setObjectName("lblStatus");
  twoDigits_->setObjectName("chk2Digit");
  readKeys_->setObjectName("chkReadNum");
  readNames_->setObjectName("chkReadName");

  auto* column = new QVBoxLayout(this);
  note_->setText(qt(form.lblNote.Caption));
  note_->setStyleSheet(colourOf(form.lblNote.ForeColor));
  note_->setWordWrap(true);
  column->addWidget(note_);
  auto* nameRow = new QGridLayout();
  nameRow->addWidget(new QLabel(qt(form.lblName.Caption), this), 0, 0);
  nameRow->addWidget(new QLabel(qt(form.lblMark.Caption), this), 1, 0);
  QFont large = font();
  large.setPixelSize(36);
  large.setBold(true);
  name_->setFont(large);
  name_->setMinimumWidth(260);
  QFont larger = font();
  larger.setPixelSize(56);
  larger.setBold(true);
  mark_->setFont(larger);
  mark_->setAlignment(Qt::AlignCenter);
  mark_->setAttribute(Qt::WA_InputMethodEnabled);
  nameRow->addWidget(name_, 0, 1);
  nameRow->addWidget(mark_, 1, 1);
  column->addLayout(nameRow);

  // The keys as buttons, for a mouse or a touch screen; they leave the
  // keyboard with the mark box.
  auto* keys = new QGridLayout();
  const char* labels[] = {"7", "8", "9", "4", "5", "6", "1", "2", "3", "0", ".", "←"};
  for (int i = 0; i < 12; ++i) {
    auto* button = new QPushButton(labels[i], this);
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumHeight(44);
    const QString label = labels[i];
    button->setObjectName(label == "←" ? "btnBackspace" : label == "." ? "btnPoint" : "btnKey" + label);
    connect(button, &QPushButton::clicked, this,
            [this, label] { key(label == "←" ? kBackspace : label[0].unicode()); });
    keys->addWidget(button, i / 3, i % 3);
  }
  auto* enter = new QPushButton("确定（回车）", this);
  enter->setObjectName("btnEnter");
  enter->setFocusPolicy(Qt::NoFocus);
  connect(enter, &QPushButton::clicked, this, [this] { key(kEnter); });
  keys->addWidget(enter, 4, 0, 1, 3);
  column->addLayout(keys);

  twoDigits_->setText(qt(form.chk2Digit.Caption));
  readKeys_->setText(qt(form.chkReadNum.Caption));
  readNames_->setText(qt(form.chkReadName.Caption));
  for (QCheckBox* box : {twoDigits_, readKeys_, readNames_}) {
    box->setFocusPolicy(Qt::NoFocus);
    column->addWidget(box);
  }
  connect(twoDigits_, &QCheckBox::toggled, this, [this](bool on) {
    if (form_) form_->chk2Digit.Value = on;
    mark_->setFocus();
  });
  connect(readKeys_, &QCheckBox::toggled, this, [this](bool on) {
    if (form_) form_->chkReadNum.Value = on;
    mark_->setFocus();
  });
  connect(readNames_, &QCheckBox::toggled, this, [this](bool on) {
    if (!form_) return;
    form_->chkReadName.Value = on;
    // Ticked, the student who is up now is named at once.
    if (on) window_.perform([&] { form_->txtName_Change(); });
    mark_->setFocus();
  });
  soundNote_->setObjectName("soundNote");
  soundNote_->setWordWrap(true);
  soundNote_->hide();
  column->addWidget(soundNote_);
  status_->setStyleSheet(colourOf(form.lblStatus.ForeColor));
  status_->setWordWrap(true);
  column->addWidget(status_);
  auto* closeButton = new QPushButton(qt(form.btnClose.Caption), this);
  closeButton->setObjectName("btnClose");
  closeButton->setFocusPolicy(Qt::NoFocus);
  connect(closeButton, &QPushButton::clicked, this, [this] {
    if (form_) window_.perform([&] { form_->btnClose_Click(); });
  });
  column->addWidget(closeButton, 0, Qt::AlignRight);

  mark_->onKey = [this](int keyAscii) { key(keyAscii); };
  mark_->onEscape = [this] { close(); };
  const std::string path = window.session().book() ? window.session().book()->path() : std::string();
  form.onMarkWritten = [&journal, path](const entry::TypedMark& mark) { journal.record(path, mark); };
  // Enter belongs to the field it is typed in: no button of the dialog
  // takes it as its default.
  for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(false);
  sync();
  mark_->setFocus();
}

void SpeakNumView::formGone() {
  form_ = nullptr;
  hide();
}

void SpeakNumView::key(int keyAscii) {
  if (!form_) return;
  window_.perform([&] {
    if (keyAscii == kBackspace)
      form_->eraseKey();
    else
      form_->typeKey(keyAscii);
  });
  sync();
}

void SpeakNumView::sync() {
  if (!form_) return;
  // Told once, and typing goes on without sound.
  if (const std::optional<std::string> silent = window_.session().takeSoundWarning()) {
    soundNote_->setText(qt(*silent));
    soundNote_->show();
  }
  name_->setText(form_->txtName.Text.empty() ? QString("（名单已到末尾）") : qt(form_->txtName.Text));
  mark_->setText(qt(form_->txtMark.Text));
  mark_->setReadOnly(form_->txtMark.Locked);
  status_->setText(qt(form_->lblStatus.Caption));
  status_->setVisible(form_->lblStatus.Visible);
  const QSignalBlocker a(twoDigits_), b(readKeys_), c(readNames_);
  twoDigits_->setChecked(form_->chk2Digit.Value);
  readKeys_->setChecked(form_->chkReadNum.Value);
  readNames_->setChecked(form_->chkReadName.Value);
}

// The frame's close box: the model's QueryClose decides.
void SpeakNumView::closeEvent(QCloseEvent* event) {
  if (form_) {
    entry::frmSpeakNum* form = form_;
    window_.perform([&] { window_.session().app().forms().closeByFrame(*form); });
    if (form_) {  // still loaded: the model kept itself open
      event->ignore();
      return;
    }
  }
  event->accept();
}

}  // namespace tallowin::app
