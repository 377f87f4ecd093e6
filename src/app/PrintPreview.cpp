#include "app/PrintPreview.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include "app/PreviewPage.h"

namespace tallowin::app {
namespace {

// The paper at its printed size on a 96-dot screen.
constexpr double kPixelsPerPoint = 96.0 / 72.0;

}  // namespace

PrintPreview::PrintPreview(const host::PrintJob& job, std::function<void()> print, QWidget* parent)
    : QDialog(parent),
      pages_(std::make_unique<print::JobPages>(job, measuring_.text(), print::printMomentNow())),
      print_(std::move(print)),
      scroll_(new QScrollArea(this)),
      page_(new QLabel(this)),
      where_(new QLabel(this)),
      previous_(new QPushButton("上一页(&P)", this)),
      next_(new QPushButton("下一页(&N)", this)) {
  setObjectName("printPreview");
  setWindowTitle(QString::fromStdString("打印预览 - " + host::titleOf(job)));
  setModal(false);
  auto* column = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout();
  auto* printButton = new QPushButton("打印(&R)...", this);
  auto* closeButton = new QPushButton("关闭(&C)", this);
  previous_->setObjectName("btnPrevious");
  next_->setObjectName("btnNext");
  printButton->setObjectName("btnPrint");
  closeButton->setObjectName("btnClose");
  bar->addWidget(previous_);
  bar->addWidget(next_);
  bar->addWidget(where_, 1);
  bar->addWidget(printButton);
  bar->addWidget(closeButton);
  column->addLayout(bar);
  page_->setAlignment(Qt::AlignCenter);
  scroll_->setWidget(page_);
  scroll_->setWidgetResizable(true);
  scroll_->setAlignment(Qt::AlignCenter);
  scroll_->setBackgroundRole(QPalette::Dark);
  column->addWidget(scroll_, 1);
  connect(previous_, &QPushButton::clicked, this, [this] { showPage(shown_ - 1); });
  connect(next_, &QPushButton::clicked, this, [this] { showPage(shown_ + 1); });
  connect(printButton, &QPushButton::clicked, this, [this] {
    if (print_) print_();
  });
  connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
  new QShortcut(QKeySequence(Qt::Key_PageDown), this, [this] { showPage(shown_ + 1); });
  new QShortcut(QKeySequence(Qt::Key_PageUp), this, [this] { showPage(shown_ - 1); });
  resize(900, 760);
  showPage(0);
}

PrintPreview::~PrintPreview() = default;

void PrintPreview::showPage(int index) {
  const int count = pages_->count();
  if (count == 0) {
    where_->setText("没有要打印的页");
    previous_->setEnabled(false);
    next_->setEnabled(false);
    return;
  }
  shown_ = std::clamp(index, 0, count - 1);
  // A page shows the sheet as it is now: painting reads the cells.
  try {
    image_ = previewPage(*pages_, shown_, kPixelsPerPoint);
    page_->setPixmap(QPixmap::fromImage(image_));
  } catch (const std::exception& e) {
    image_ = QImage();
    page_->setText(QString("这一页现在无法显示：") + e.what());
  }
  where_->setText(QString("第 %1 页，共 %2 页").arg(shown_ + 1).arg(count));
  previous_->setEnabled(shown_ > 0);
  next_->setEnabled(shown_ + 1 < count);
}

}  // namespace tallowin::app
