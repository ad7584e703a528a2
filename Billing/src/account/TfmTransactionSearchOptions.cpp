#include "TfmTransactionSearchOptions.h"
#include "DateEdits.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "Dialect.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "Preferences.h"
#include "RegistrationServices.h"
#include "TDataServices.h"
#include "TdmMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char *const Section = "TransactionSearch";

int SettingInt(const char *AKey, int ADefault)
{
    bool ok = false;
    const int value = ReadSetting(Section, AKey).trimmed().toInt(&ok);
    return ok ? value : ADefault;
}

bool SettingFlag(const char *AKey) { return ReadSetting(Section, AKey).trimmed() == "T"; }

// The saved date of a criterion; today when none (or no real date) was saved.
QDate SavedDate(const char *AYear, const char *AMonth, const char *ADay)
{
    const QDate saved(SettingInt(AYear, -1), SettingInt(AMonth, -1), SettingInt(ADay, -1));
    return saved.isValid() && saved.year() > 0 ? saved : QDate::currentDate();
}

void SaveDate(const char *AYear, const char *AMonth, const char *ADay, const QDate &ADate)
{
    WriteSetting(Section, AYear, QString::number(ADate.year()));
    WriteSetting(Section, AMonth, QString::number(ADate.month()));
    WriteSetting(Section, ADay, QString::number(ADate.day()));
}

} // namespace

TfmTransactionSearchOptions::TfmTransactionSearchOptions(QWidget *AOwner, int APatientPK, int ABillingProviderPK)
    : TfmBaseModalForm(AOwner)
{
    setObjectName("fmTransactionSearchOptions");
    setWindowTitle("Transaction Search");
    gbModal->setTitle("Find Transaction");

    cdsPatient = new TClientDataSet(MainConnection, this);
    cdsPatient->SetCommandText("SELECT PATIENTPK, LNAME, FNAME\nFROM PATIENT\nWHERE PATIENTPK=:PK");
    cdsBillingProviders = new TClientDataSet(MainConnection, this);
    cdsBillingProviders->SetCommandText(
        "SELECT BILLINGPROVIDERPK, LASTORGNAME, FNAME FROM BILLINGPROVIDER ORDER BY LASTORGNAME");
    cdsBillingProviders->AddCalcField("BillingProviderName", ftString, 110);
    cdsBillingProviders->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("BillingProviderName")
            .SetAsString(FormatPersonName(ds.FieldByName("LASTORGNAME").AsString(), ds.FieldByName("FNAME").AsString(), ""));
    };
    cdsInvoice = new TClientDataSet(MainConnection, this);
    cdsInvoice->SetCommandText("Select TX.PATIENTPK, \nTX.BILLINGPROVIDERPK,\nTX.TRANSACTIONDATE, \n(SELECT "
                               + TDialect(*MainConnection).DateOf("ADMISSION.ADMITDATE")
                               + " FROM ADMISSION\n  WHERE ADMISSION.ADMISSIONPK=TX.ADMISSIONPK) DateOfService\n"
                                 "FROM TX\nWHERE TX.TRANSACTIONTYPE=0\nAND TX.LINETYPE=0\nAND TX.INVOICENO=:INVNO");
    cdsInvoice->AddField("DateOfService", ftDateTime);

    pcSearch = new QTabWidget(gbModal);
    pcSearch->setObjectName("pcSearch");
    tsByPatient = new QWidget;
    tsByInvoiceNo = new QWidget;
    pcSearch->addTab(tsByPatient, "By Patient");
    pcSearch->addTab(tsByInvoiceNo, "By Invoice No");
    (new QVBoxLayout(gbModal))->addWidget(pcSearch);

    ebPatient = new QLineEdit(tsByPatient);
    ebPatient->setObjectName("ebPatient");
    ebPatient->setReadOnly(true);
    btnFindPatient = new QToolButton(tsByPatient);
    btnFindPatient->setObjectName("btnFindPatient");
    btnFindPatient->setText("...");
    cbTransDate = new QCheckBox("Transaction Date", tsByPatient);
    dtTransDate = new TDateEdit(tsByPatient);
    cbDOS = new QCheckBox("Date Of Service", tsByPatient);
    dtDOS = new TDateEdit(tsByPatient);
    for (QDateEdit *e : {dtTransDate, dtDOS}) {
        e->setCalendarPopup(true);
        e->setMinimumWidth(140);
    }
    cbBillingProvider = new QCheckBox("Billing Provider", tsByPatient);
    cbdbBillingProvider = new QComboBox(tsByPatient);
    cbdbBillingProvider->setObjectName("cbdbBillingProvider");
    cbdbBillingProvider->setMinimumWidth(240);
    auto *patient = new QHBoxLayout;
    patient->addWidget(ebPatient, 1);
    patient->addWidget(btnFindPatient);
    auto *byPatient = new QGridLayout(tsByPatient);
    byPatient->addWidget(new QLabel("Patient", tsByPatient), 0, 0);
    byPatient->addLayout(patient, 0, 1);
    byPatient->addWidget(cbTransDate, 1, 0);
    byPatient->addWidget(dtTransDate, 1, 1, Qt::AlignLeft);
    byPatient->addWidget(cbDOS, 2, 0);
    byPatient->addWidget(dtDOS, 2, 1, Qt::AlignLeft);
    byPatient->addWidget(cbBillingProvider, 3, 0);
    byPatient->addWidget(cbdbBillingProvider, 3, 1);
    byPatient->setRowStretch(4, 1);

    ebInvoiceNo = new QLineEdit(tsByInvoiceNo);
    ebInvoiceNo->setObjectName("ebInvoiceNo");
    auto *byInvoice = new QGridLayout(tsByInvoiceNo);
    byInvoice->addWidget(new QLabel("Enter Invoice #", tsByInvoiceNo), 0, 0);
    byInvoice->addWidget(ebInvoiceNo, 0, 1);
    byInvoice->setRowStretch(1, 1);

    for (QCheckBox *c : {cbTransDate, cbDOS, cbBillingProvider})
        connect(c, &QCheckBox::toggled, this, [this] { ShowEnabledCriteria(); });
    connect(btnFindPatient, &QToolButton::clicked, this, [this] { RunGuarded([this] { btnFindPatientClick(); }); });

    // Opening.
    SetPatient(APatientPK);
    cdsBillingProviders->Open();
    for (cdsBillingProviders->First(); !cdsBillingProviders->Eof(); cdsBillingProviders->Next())
        cbdbBillingProvider->addItem(cdsBillingProviders->FieldByName("BillingProviderName").AsString(),
                                     cdsBillingProviders->FieldByName("BILLINGPROVIDERPK").AsInteger());
    cbdbBillingProvider->setCurrentIndex(-1);
    if (ABillingProviderPK > 0) {
        FBillingProviderPreset = true;
        FSearchBillingProvider = true;
        FBillingProviderPK = ABillingProviderPK;
        cbBillingProvider->setVisible(false);
        cbdbBillingProvider->setVisible(false);
    }
    RestoreSettings();
    ShowEnabledCriteria();
}

TTransactionSearchCriteria TfmTransactionSearchOptions::Criteria() const
{
    return {FPatientPK, FSearchDOS, FDOS, FSearchTransDate, FTransDate, FSearchBillingProvider, FBillingProviderPK, FInvoiceNo};
}

void TfmTransactionSearchOptions::SetPatient(int APatientPK)
{
    FPatientPK = APatientPK;
    cdsPatient->Close();
    cdsPatient->ParamByName("PK").SetAsInteger(APatientPK);
    cdsPatient->Open();
    ebPatient->setText(cdsPatient->IsEmpty() ? QString()
                                             : FormatPersonName(cdsPatient->FieldByName("LNAME").AsString(),
                                                                cdsPatient->FieldByName("FNAME").AsString(), ""));
}

void TfmTransactionSearchOptions::btnFindPatientClick()
{
    bool restricted = false, collections = false, lawsuit = false;
    const int patient = LookUpPatient(0, dmMain->MySecurity.UserID, restricted, collections, lawsuit, false);
    if (patient > 0) SetPatient(patient);
}

void TfmTransactionSearchOptions::ShowEnabledCriteria()
{
    dtTransDate->setEnabled(cbTransDate->isChecked());
    dtDOS->setEnabled(cbDOS->isChecked());
    cbdbBillingProvider->setEnabled(cbBillingProvider->isChecked());
}

void TfmTransactionSearchOptions::RestoreSettings()
{
    pcSearch->setCurrentIndex(SettingInt("PageIndex", 0) == 1 ? 1 : 0);
    cbDOS->setChecked(SettingFlag("DOS"));
    dtDOS->setDate(cbDOS->isChecked() ? SavedDate("DOSYear", "DOSMonth", "DOSDay") : QDate::currentDate());
    cbTransDate->setChecked(SettingFlag("TransDate"));
    dtTransDate->setDate(cbTransDate->isChecked() ? SavedDate("TransDateYear", "TransDateMonth", "TransDateDay")
                                                  : QDate::currentDate());
    cbBillingProvider->setChecked(SettingFlag("BillingProvider"));
    const int provider = SettingInt("BillingProviderPK", -1);
    if (provider > 0) cbdbBillingProvider->setCurrentIndex(cbdbBillingProvider->findData(provider));
}

void TfmTransactionSearchOptions::SaveSettings()
{
    WriteSetting(Section, "PageIndex", QString::number(pcSearch->currentIndex()));
    if (pcSearch->currentIndex() != 0) return;
    WriteSetting(Section, "DOS", cbDOS->isChecked() ? "T" : "F");
    if (cbDOS->isChecked()) SaveDate("DOSYear", "DOSMonth", "DOSDay", dtDOS->date());
    WriteSetting(Section, "TransDate", cbTransDate->isChecked() ? "T" : "F");
    if (cbTransDate->isChecked()) SaveDate("TransDateYear", "TransDateMonth", "TransDateDay", dtTransDate->date());
    WriteSetting(Section, "BillingProvider", cbBillingProvider->isChecked() ? "T" : "F");
    if (cbBillingProvider->isChecked())
        WriteSetting(Section, "BillingProviderPK", cbdbBillingProvider->currentData().toString());
}

bool TfmTransactionSearchOptions::ValidateAndSave()
{
    if (pcSearch->currentIndex() == 1) {
        const QString typed = ebInvoiceNo->text().trimmed();
        cdsInvoice->Close();
        cdsInvoice->ParamByName("INVNO").SetAsString(typed.rightJustified(20, '0'));
        cdsInvoice->Open();
        if (cdsInvoice->IsEmpty()) {
            MessageDlg("Invoice No " + typed + " was not found. Please tey another number.", mtError, mbOK, this);
            return false;
        }
        FPatientPK = cdsInvoice->FieldByName("PATIENTPK").AsInteger();
        FInvoiceNo = typed.rightJustified(20, '0');
        FSearchTransDate = true;
        FTransDate = cdsInvoice->FieldByName("TRANSACTIONDATE").AsDateTime();
        FSearchDOS = !cdsInvoice->FieldByName("DateOfService").IsNull();
        FDOS = cdsInvoice->FieldByName("DateOfService").AsDateTime();
        FSearchBillingProvider = true;
        FBillingProviderPK = cdsInvoice->FieldByName("BILLINGPROVIDERPK").AsInteger();
        SaveSettings();
        return true;
    }

    FInvoiceNo.clear();
    FSearchTransDate = cbTransDate->isChecked();
    FTransDate = FromQDate(dtTransDate->date());
    FSearchDOS = cbDOS->isChecked();
    FDOS = FromQDate(dtDOS->date());
    if (!FBillingProviderPreset) {
        if (!cbBillingProvider->isChecked()) {
            FSearchBillingProvider = false;
            FBillingProviderPK = -1;
        } else if (cbdbBillingProvider->currentIndex() < 0) {
            MessageDlg("You must select a Billing Provider.", mtError, mbOK, this);
            return false;
        } else {
            FSearchBillingProvider = true;
            FBillingProviderPK = cbdbBillingProvider->currentData().toInt();
        }
    }
    SaveSettings();
    return true;
}
