#include "TfmBaseReportPicker.h"

#include "Dialogs.h"
#include "FormRoutines.h"
#include "LibraryApplication.h"
#include "Preferences.h"
#include "TFormKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
const char *const Key = "LastSelected";
} // namespace

TfmBaseReportPicker::TfmBaseReportPicker(QWidget *AOwner, const QStringList &AItems, std::function<int()> ADesignLevel,
                                         const QString &ASection)
    : QDialog(AOwner, FixedDialogFlags), FDesignLevel(std::move(ADesignLevel)), FSection(ASection)
{
    ApplyDesignedFont(this);
    setWindowTitle("Report Selection");
    gbReports = new QGroupBox("Please Select A Report", this);
    cbReports = new QComboBox(gbReports);
    cbReports->setObjectName("cbReports");
    cbReports->addItems(AItems);
    cbReports->setMinimumWidth(300);
    auto *group = new QVBoxLayout(gbReports);
    group->addWidget(cbReports);
    btnOK = DialogButton("&OK", this);
    btnCancel = DialogButton("&Cancel", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gbReports);
    layout->addLayout(ButtonRow({}, {btnOK, btnCancel}));
    connect(btnOK, &QPushButton::clicked, this, &TfmBaseReportPicker::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    auto *keys = new TFormKeys(this);
    keys->Bind(Qt::Key_Return, btnOK);
    keys->Bind(Qt::Key_Escape, btnCancel);

    bool ok = false;
    const int last = ReadSetting(FSection, Key).trimmed().toInt(&ok);
    cbReports->setCurrentIndex(ok && last >= 0 && last < cbReports->count() ? last : (ok ? -1 : 0));
    adjustSize();
    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TfmBaseReportPicker::~TfmBaseReportPicker() { WriteSetting(FSection, Key, QString::number(cbReports->currentIndex())); }

void TfmBaseReportPicker::btnOKClick()
{
    FReportIndex = cbReports->currentIndex();
    FEditRpt = CtrlHeld() && FDesignLevel && FDesignLevel() == 2;
    done(mrOk);
}
