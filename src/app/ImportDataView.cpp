#include "app/ImportDataView.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/MainWindow.h"
#include "engine/Address.h"
#include "frame/Convert.h"
#include "host/Application.h"
#include "host/Error.h"

namespace tallowin::app {
namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

QString colourOf(long packed) {
  return QString("color: rgb(%1, %2, %3);").arg(packed & 0xff).arg((packed >> 8) & 0xff).arg((packed >> 16) & 0xff);
}

void fill(QListWidget* list, const std::vector<std::string>& items, std::optional<std::size_t> chosen) {
  const QSignalBlocker quiet(list);
  list->clear();
  for (const std::string& item : items) list->addItem(qt(item));
  list->setCurrentRow(chosen ? static_cast<int>(*chosen) : -1);
}

std::optional<std::size_t> rowOf(int row) {
  return row < 0 ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(row));
}

}  // namespace

ImportDataView::ImportDataView(entry::frmImportData& form, MainWindow& window)
    : QDialog(&window),
      form_(&form),
      window_(window),
      fileName_(new QLineEdit(this)),
      sheets_(new QComboBox(this)),
      titleRow_(new QLineEdit(this)),
      titleScroll_(new QScrollBar(Qt::Vertical, this)),
      names_(new QListWidget(this)),
      marks_(new QListWidget(this)),
      summary_(new QLabel(this)),
      preview_(new QTableWidget(this)) {
  setObjectName(qt(std::string(entry::frmImportData::kName)));
  setModal(false);
  setWindowTitle(qt(form.Caption));
  fileName_->setObjectName("txtFileName");
  sheets_->setObjectName("CmbSheets");
  titleRow_->setObjectName("txtTitleRow");
  titleScroll_->setObjectName("VScroll1");
  names_->setObjectName("lstName");
  marks_->setObjectName("lstMark");
  preview_->setObjectName("preview");

  auto* sides = new QHBoxLayout(this);
  auto* column = new QVBoxLayout();
  auto* about = new QGroupBox(qt(form.fraCaption.Caption), this);
  auto* aboutText = new QVBoxLayout(about);
  auto* purpose = new QLabel(qt(form.lblPurpose.Caption), about);
  purpose->setWordWrap(true);
  auto* sameNames = new QLabel(qt(form.lblSameNames.Caption), about);
  sameNames->setWordWrap(true);
  sameNames->setStyleSheet(colourOf(entry::frmImportData::kNoteColor));
  aboutText->addWidget(purpose);
  aboutText->addWidget(sameNames);
  column->addWidget(about);

  auto* grid = new QGridLayout();
  grid->addWidget(new QLabel(qt(form.lblFileName.Caption), this), 0, 0);
  fileName_->setReadOnly(true);
  grid->addWidget(fileName_, 0, 1);
  auto* open = new QPushButton(qt(form.btnOpenFile.Caption), this);
  open->setObjectName("btnOpenFile");
  grid->addWidget(open, 0, 2);
  grid->addWidget(new QLabel(qt(form.lblSheets.Caption), this), 1, 0);
  grid->addWidget(sheets_, 1, 1, 1, 2);
  grid->addWidget(new QLabel(qt(form.lblTitleRow.Caption), this), 2, 0);
  auto* titleBox = new QHBoxLayout();
  titleRow_->setMaximumWidth(80);
  titleScroll_->setFixedSize(16, titleRow_->sizeHint().height());
  // Up is the row above: the smaller number.
  titleScroll_->setInvertedAppearance(false);
  titleBox->addWidget(titleRow_);
  titleBox->addWidget(titleScroll_);
  titleBox->addStretch(1);
  grid->addLayout(titleBox, 2, 1, 1, 2);
  column->addLayout(grid);
  auto* lists = new QGridLayout();
  lists->addWidget(new QLabel(qt(form.lblName.Caption), this), 0, 0);
  lists->addWidget(new QLabel(qt(form.lblMark.Caption), this), 0, 1);
  lists->addWidget(names_, 1, 0);
  lists->addWidget(marks_, 1, 1);
  column->addLayout(lists, 1);
  auto* buttons = new QHBoxLayout();
  auto* import = new QPushButton(qt(form.btnImport.Caption), this);
  import->setObjectName("btnImport");
  auto* closeButton = new QPushButton(qt(form.btnClose.Caption), this);
  closeButton->setObjectName("btnClose");
  buttons->addStretch(1);
  buttons->addWidget(import);
  buttons->addWidget(closeButton);
  column->addLayout(buttons);
  sides->addLayout(column, 2);

  auto* previewSide = new QVBoxLayout();
  previewSide->addWidget(new QLabel("导入预览（不写入任何内容）", this));
  preview_->setColumnCount(5);
  preview_->setHorizontalHeaderLabels({"行", "姓名", "当前成绩", "导入成绩", "标记"});
  preview_->verticalHeader()->hide();
  preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  preview_->horizontalHeader()->setStretchLastSection(true);
  previewSide->addWidget(preview_, 1);
  summary_->setWordWrap(true);
  summary_->setObjectName("previewSummary");
  previewSide->addWidget(summary_);
  sides->addLayout(previewSide, 3);

  connect(open, &QPushButton::clicked, this,
          [this] { handle([](entry::frmImportData& f) { f.btnOpenFile_Click(); }); });
  connect(sheets_, &QComboBox::currentIndexChanged, this, [this](int index) {
    handle([&](entry::frmImportData& f) {
      f.CmbSheets.ListIndex = rowOf(index);
      f.CmbSheets.Text = index < 0 ? std::string() : f.CmbSheets.List.at(static_cast<std::size_t>(index));
      f.CmbSheets_Click();
    });
  });
  connect(titleRow_, &QLineEdit::textEdited, this, [this](const QString& text) {
    handle([&](entry::frmImportData& f) {
      f.txtTitleRow.Text = text.toStdString();
      f.txtTitleRow_Change();
    });
  });
  connect(titleScroll_, &QScrollBar::valueChanged, this, [this](int value) {
    handle([&](entry::frmImportData& f) {
      f.VScroll1.Value = value;
      f.VScroll1_Change();
    });
  });
  connect(names_, &QListWidget::currentRowChanged, this,
          [this](int row) { handle([&](entry::frmImportData& f) { f.lstName.ListIndex = rowOf(row); }); });
  connect(marks_, &QListWidget::currentRowChanged, this,
          [this](int row) { handle([&](entry::frmImportData& f) { f.lstMark.ListIndex = rowOf(row); }); });
  connect(import, &QPushButton::clicked, this,
          [this] { handle([](entry::frmImportData& f) { static_cast<void>(f.btnImport_Click()); }); });
  connect(closeButton, &QPushButton::clicked, this,
          [this] { handle([](entry::frmImportData& f) { f.btnClose_Click(); }); });
  // Enter belongs to the field it is typed in: no button of the dialog
  // takes it as its default.
  for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(false);
  resize(980, 560);
  sync();
}

void ImportDataView::formGone() {
  form_ = nullptr;
  hide();
}

void ImportDataView::handle(const std::function<void(entry::frmImportData&)>& handler) {
  if (!form_) return;
  window_.perform([&] { handler(*form_); });
  sync();
}

void ImportDataView::sync() {
  if (!form_) return;
  const entry::frmImportData& form = *form_;
  const QSignalBlocker a(sheets_), b(titleRow_), c(titleScroll_);
  fileName_->setText(qt(form.txtFileName.Text));
  sheets_->clear();
  for (const std::string& sheet : form.CmbSheets.List) sheets_->addItem(qt(sheet));
  sheets_->setCurrentIndex(form.CmbSheets.ListIndex ? static_cast<int>(*form.CmbSheets.ListIndex) : -1);
  if (titleRow_->text().toStdString() != form.txtTitleRow.Text) titleRow_->setText(qt(form.txtTitleRow.Text));
  titleScroll_->setRange(form.VScroll1.Min, form.VScroll1.Max);
  titleScroll_->setValue(form.VScroll1.Value);
  fill(names_, form.lstName.List, form.lstName.ListIndex);
  fill(marks_, form.lstMark.List, form.lstMark.ListIndex);
  showPreview();
}

// What the import would do now; nothing to show until both columns are chosen.
void ImportDataView::showPreview() {
  preview_->setRowCount(0);
  if (!form_ || !form_->SourceBook || !form_->lstName.ListIndex || !form_->lstMark.ListIndex) {
    summary_->setText("选好源文件、工作表、姓名列和成绩列后，这里列出每个学生将导入的成绩。");
    return;
  }
  try {
    const entry::ImportPlan plan = form_->previewImport();
    preview_->setRowCount(static_cast<int>(plan.students.size()));
    for (std::size_t i = 0; i < plan.students.size(); ++i) {
      const entry::StudentImport& s = plan.students[i];
      const QStringList cells{QString::number(s.row), qt(convert::valueText(s.name)), qt(convert::valueText(s.current)),
                              s.imported() ? qt(convert::valueText(*s.source)) : QString(),
                              qt(entry::flagText(s.flag))};
      for (int c = 0; c < cells.size(); ++c) preview_->setItem(static_cast<int>(i), c, new QTableWidgetItem(cells[c]));
    }
    const entry::ImportCounts counts = entry::countImport(plan);
    summary_->setText(QString("导入到考试“%1”（试卷分 %2 列）。共 %3 名学生：将导入 %4 名，源中无此人 %5 名。")
                          .arg(qt(plan.testName), qt(engine::columnName(plan.column)))
                          .arg(plan.students.size())
                          .arg(counts.imported)
                          .arg(counts.missing));
  } catch (const host::Error& e) {
    summary_->setText(qt(std::string(entry::kImportFailed) + e.what()));
  }
}

void ImportDataView::closeEvent(QCloseEvent* event) {
  if (form_) {
    entry::frmImportData* form = form_;
    window_.perform([&] { window_.session().app().forms().closeByFrame(*form); });
    if (form_) {
      event->ignore();
      return;
    }
  }
  event->accept();
}

}  // namespace tallowin::app
