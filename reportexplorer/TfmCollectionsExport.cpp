#include "TfmCollectionsExport.h"

#include "CommonRoutines.h"
#include "Dialogs.h"
#include "Format.h"
#include "FormRoutines.h"
#include "KestaviewRoutines.h"
#include "Preferences.h"
#include "ReportParameterRoutines.h"
#include "ReportProcedures.h"
#include "TdmKestaview.h"
#include "WorkbookRoutines.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QVBoxLayout>

namespace {
const char *const Section = "ColectionsExport";
const int AgeDays[] = {0, 30, 60, 90, 120};
} // namespace

TfmCollectionsExport::TfmCollectionsExport(QWidget *AOwner) : QDialog(AOwner, FixedDialogFlags)
{
    ApplyDesignedFont(this);
    setWindowTitle("Collections Export");
    auto *layout = new QVBoxLayout(this);
    auto *accounts = new QGroupBox("Account Selection", this);
    auto *a = new QVBoxLayout(accounts);
    auto *ageRow = new QHBoxLayout;
    ageRow->addWidget(new QLabel("Select Accounts Older Than ", accounts));
    cbAge = new QComboBox(accounts);
    cbAge->addItems({"Current", "30 Days", "60 Days", "90 Days", "120 Days"});
    ageRow->addWidget(cbAge);
    btnExport = new QPushButton("Export", accounts);
    ageRow->addWidget(btnExport);
    a->addLayout(ageRow);
    lbDetails = new QLabel(accounts);
    lbDetails->hide();
    pbExport = new QProgressBar(accounts);
    pbExport->setValue(0);
    a->addWidget(lbDetails);
    a->addWidget(pbExport);
    auto *provider = new QGroupBox("Billing Provider", this);
    auto *p = new QVBoxLayout(provider);
    cbdbBillingProvider = new TListCombo(provider);
    p->addWidget(cbdbBillingProvider);
    btnClose = DialogButton("&Close", this);
    layout->addWidget(accounts);
    layout->addWidget(provider);
    layout->addLayout(ButtonRow({}, {btnClose}));
    connect(btnExport, &QPushButton::clicked, this, [this] { KestaGuarded([this] { btnExportClick(); }); });
    // While a file is written Close stops it (nothing of the file is kept); otherwise it closes the window.
    connect(btnClose, &QPushButton::clicked, this, [this] { FExporting ? void(FCancelled = true) : done(mrClose); });
    AskFileName = [this] {
        QString name = QFileDialog::getSaveFileName(this, "Save As", kestaview::dmMain ? kestaview::dmMain->MyDocumentsDir() : QString(),
                                                    "Text Files (*.txt);;All Files (*.*)");
        if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty()) name += ".txt";
        return name;
    };

    bool ok = false;
    int stored = ReadSetting(Section, "BillingProvider").toInt(&ok);
    if (!ok) stored = -1;
    int age = ReadSetting(Section, "Age").toInt(&ok);
    if (!ok || age < 0 || age > 4) age = 0;
    if (kestaview::dmMain) {
        cdsBillingProvider.SetConnection(kestaview::dmMain->dbADO());
        cdsBillingProvider.SetCommandText("SELECT BILLINGPROVIDERPK, LASTORGNAME FROM BILLINGPROVIDER ORDER BY LASTORGNAME");
        cdsBillingProvider.Open();
        cbdbBillingProvider->SetList(&cdsBillingProvider, "BILLINGPROVIDERPK", "LASTORGNAME");
        if (stored < 1 || !cbdbBillingProvider->SetKey(stored)) {
            if (stored < 1 && cbdbBillingProvider->count() > 0) cbdbBillingProvider->setCurrentIndex(0);
        }
    }
    cbAge->setCurrentIndex(age);
    adjustSize();
    if (const QScreen *screen = QApplication::primaryScreen()) move(screen->availableGeometry().center() - rect().center());
}

TfmCollectionsExport::~TfmCollectionsExport()
{
    WriteSetting(Section, "BillingProvider", cbdbBillingProvider->HasChoice() ? QString::number(cbdbBillingProvider->Key()) : QString());
    WriteSetting(Section, "Age", QString::number(cbAge->currentIndex()));
}

void TfmCollectionsExport::btnExportClick()
{
    if (!workbooks::CanWriteFile(false, this)) return;
    const QString file = AskFileName();
    if (file.isEmpty()) return;
    LoadReceivables();
    if (WriteCollectionsFile(file)) workbooks::LogExport("Collections file", file);
}

void TfmCollectionsExport::LoadReceivables()
{
    lbDetails->setText("Retreiving AR");
    lbDetails->show();
    QApplication::processEvents();
    struct THide
    {
        QLabel *Label;
        ~THide() { Label->hide(); }
    } hide{lbDetails};
    const int days = AgeDays[std::clamp(cbAge->currentIndex(), 0, 4)];
    const TDateTime periodStart = kestaview::dmMain ? kestaview::dmMain->PeriodStart() : -1;
    const TReportStatement st = ReportProcedureStatement(
        *kestaview::dmMain->dbADO(), "AccountsReceivable",
        {periodStart < 0 ? TValue() : DateTimeValue(periodStart), cbdbBillingProvider->Key(), days});
    workbooks::OpenQuery(cdsAR, st.SQL, st.Params, false);
}

QString TfmCollectionsExport::CollectionsLine(const TClientDataSet &ADataSet)
{
    const auto col = [&](const char *AName) { return ADataSet.FieldByName(AName).AsString().trimmed(); };
    bool ok = false;
    QString ssn = DecryptValue(col("SocialSecurity"), &ok).trimmed();
    QString message;
    if (!ok) ssn = ValidateSSN(col("SocialSecurity"), message) ? col("SocialSecurity") : QString();   // never cipher text
    const QString outstanding = FormatCurr("0.00", ADataSet.FieldByName("Outstanding").AsCurrency());
    const QStringList fields{col("Payer"), "", col("PatientLast"), col("PatientFirst"), "", col("PatientFirst"),
                             col("PatientAddress1"), col("PatientAddress2"), col("PatientCity"), col("PatientState"),
                             col("PatientZip"), col("PatientCountry"), col("DOB"), ssn, "", col("HomePhone"), col("WorkPhone"),
                             col("MobilePhone"), col("EmployerName"), col("EmployerAddress"), "", col("EmployerCity"),
                             col("EmployerState"), col("EmployerZip"), "US", col("WorkPhone"), "", col("PatientID"),
                             col("SurgeryDate"), "", "", col("PayerContact"), outstanding, "5", "", "", "", "", "", "", ""};
    QStringList quoted;
    // One record a line: a line break inside a value becomes a blank.
    for (QString f : fields) quoted << '"' + f.replace("\r\n", " ").replace('\r', ' ').replace('\n', ' ').replace('"', "\"\"") + '"';
    return quoted.join(',');
}

bool TfmCollectionsExport::WriteCollectionsFile(const QString &AFileName)
{
    lbDetails->setText("Exporting AR");
    lbDetails->show();
    pbExport->setRange(0, std::max(1, cdsAR.RecordCount()));
    pbExport->setValue(0);
    QApplication::processEvents();
    FExporting = true;
    FCancelled = false;
    struct TDone
    {
        TfmCollectionsExport *W;
        ~TDone()
        {
            W->FExporting = false;
            W->pbExport->setValue(0);
            W->lbDetails->hide();
        }
    } done{this};
    // Written whole or not at all: the file replaces the target only when every line is in it.
    QSaveFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error(("Cannot create " + AFileName + ": " + file.errorString()).toStdString());
    int n = 0;
    for (cdsAR.First(); !cdsAR.Eof(); cdsAR.Next()) {
        const QByteArray line = CollectionsLine(cdsAR).toUtf8() + "\r\n";
        if (file.write(line) != line.size()) throw std::runtime_error(("Error writing " + AFileName + ": " + file.errorString()).toStdString());
        pbExport->setValue(++n);
        if (n % 50 == 0) QApplication::processEvents();
        if (FCancelled) {
            file.cancelWriting();
            return false;
        }
    }
    if (!file.commit()) throw std::runtime_error(("Error writing " + AFileName + ": " + file.errorString()).toStdString());
    return true;
}
