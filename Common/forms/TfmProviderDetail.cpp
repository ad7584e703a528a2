#include "TfmProviderDetail.h"

#include "ClientDataSet.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "DetailControls.h"
#include "Dialogs.h"
#include "TDataServices.h"
#include "TfmInsuranceRefDetail.h"
#include "UserRights.h"

#include <QFormLayout>
#include <QLabel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

const char *const ProviderDetailColumns =
    "PROVIDERPK, PROVIDERID, SPECIALTYPK, PROVIDERTYPE, LASTORGNAME, FNAME, MNAME, NAMESUFFIX, ADDITIONALNAME, "
    "IDCODEQUALIFIER, IDCODE, ENTITYTYPEQUALIFIER, ADD1, ADD2, CITY, STATE, POSTALCODE, COUNTRYCODE, INTERNAL, "
    "PHONEHM, PHONEWK, PHONEMBL, PHONEPGR, PHONEFX, MONSTART, MONEND, TUESTART, TUEEND, WEDSTART, WEDEND, THUSTART, "
    "THUEND, FRISTART, FRIEND, SATSTART, SATEND, SUNSTART, SUNEND, CLIANO, UPIN, SCHEDULECOLOR, ISACTIVE, "
    "MEDICARENUMBER, MEDICAIDNUMBER, CHAMPUSNUMBER, BCNUMBER, BSNUMBER, APRINS, APRCASH, OPRINS, OPRCASH, NPI, PA, "
    "OHIOBWCID";

const TComboItems ProviderIDCodeQualifiers = {
    {"Emplyer ID Number", "24"}, {"Social Security Number", "34"}, {"National Provider ID", "XX"}};

void ShowCLIANumber(TClientDataSet &ARecord, QLineEdit *ABox)
{
    QString qualifier, id;
    const TField &clia = ARecord.FieldByName("CLIANO");
    ABox->setText(!clia.IsNull() && DecodeStoredREF(clia.AsString(), qualifier, id) ? id : QString());
}

void StoreCLIANumber(TClientDataSet &ARecord, QLineEdit *ABox)
{
    if (ARecord.State() == dsBrowse) ARecord.Edit();
    TField &clia = ARecord.FieldByName("CLIANO");
    const QString number = ABox->text().trimmed();
    if (number.isEmpty()) clia.Clear();
    else clia.SetAsString(StoredREFText(CLIAQualifier, number));
}

TfmProviderDetail::TfmProviderDetail(QWidget *AOwner, int AProviderPK, bool AFacility)
    : TfmSingleRecordEdit(AOwner, AProviderPK, false), FFacility(AFacility)
{
    setWindowTitle("Provider Detail");
    gbDetail->setTitle("Detail");
    cdsSpecialty = new TClientDataSet(MainConnection, this);
    cdsSpecialty->SetCommandText("SELECT * FROM SPECIALTY ORDER BY DESCRIPT");
    cdsSpecialty->Open();

    auto *columns = new QHBoxLayout(gbDetail);
    auto *left = new QFormLayout;
    auto *right = new QFormLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    TClientDataSet *r = cdsRecord;
    ebProviderID = AddDBEdit(left, "Provider ID", r, "PROVIDERID", true);
    cbType = AddDBCombo(left, "Type", r, "PROVIDERTYPE",
                        {{"Individual", "I"}, {"Organization", "O"}, {"Service Facility", "S"}}, true);
    ebLastOrgName = AddDBEdit(left, "Last/Organisation Name", r, "LASTORGNAME", true);
    AddDBEdit(left, "First Name", r, "FNAME");
    AddDBEdit(left, "Middle Name", r, "MNAME");
    AddDBEdit(left, "Name Suffix", r, "NAMESUFFIX");
    auto *gbAddress = new QGroupBox("Address", gbDetail);
    auto *address = new QFormLayout(gbAddress);
    AddDBEdit(address, QString(), r, "ADD1");
    AddDBEdit(address, QString(), r, "ADD2");
    AddDBEdit(address, "City", r, "CITY");
    AddDBEdit(address, "State / Provence", r, "STATE");
    AddDBEdit(address, "Postal Code", r, "POSTALCODE");
    AddDBEdit(address, "Country Code", r, "COUNTRYCODE");
    left->addRow(gbAddress);

    AddDBEdit(right, "ID Code", r, "IDCODE");
    cbIDCodeQualifier = AddDBCombo(right, "ID Code Qualifier", r, "IDCODEQUALIFIER", ProviderIDCodeQualifiers);
    lcbSpecialty = new TDBLookupComboBox(gbDetail);
    lcbSpecialty->SetListSource(cdsSpecialty, "SPECIALTYPK", "DESCRIPT");
    lcbSpecialty->Bind(r, "SPECIALTYPK");
    right->addRow(FieldLabel("Specialty", true, gbDetail), lcbSpecialty);
    ebCLIA = new QLineEdit(gbDetail);
    right->addRow(FieldLabel("CLIA No", false, gbDetail), ebCLIA);
    AddDBEdit(right, "Blue Cross Number", r, "BCNUMBER");
    AddDBEdit(right, "Blue Shield Number", r, "BSNUMBER");
    AddDBEdit(right, "Medicare Number", r, "MEDICARENUMBER");
    AddDBEdit(right, "Medicaid Number", r, "MEDICAIDNUMBER");
    AddDBEdit(right, "CHAMPUS Number", r, "CHAMPUSNUMBER");
    AddDBEdit(right, "UPIN", r, "UPIN");
    AddDBEdit(right, "National Provider ID", r, "NPI");
    gbAdmitting = new QGroupBox("Admiting Reimbursement", gbDetail);
    auto *admitting = new QFormLayout(gbAdmitting);
    AddDBEdit(admitting, "Insurance", r, "APRINS");
    AddDBEdit(admitting, "Cash", r, "APRCASH");
    gbOperating = new QGroupBox("Operating Reimbursement", gbDetail);
    auto *operating = new QFormLayout(gbOperating);
    AddDBEdit(operating, "Insurance", r, "OPRINS");
    AddDBEdit(operating, "Cash", r, "OPRCASH");
    right->addRow(gbAdmitting);
    right->addRow(gbOperating);
    // The scheduling program's users have no billing module: they neither see nor change the reimbursement.
    const bool billing = UserRights().BillingModule >= 1;
    gbAdmitting->setVisible(billing);
    gbOperating->setVisible(billing);

    r->SetCommandText(QString("SELECT %1 FROM PROVIDER WHERE PROVIDERPK=:PK").arg(ProviderDetailColumns));
    r->SetUpdateTableName("PROVIDER");
    r->ParamByName("PK").SetAsInteger(AProviderPK);
    r->Open();
    if (r->IsEmpty()) {
        r->Append();
        r->FieldByName("INTERNAL").SetAsString("F");
    } else {
        ShowCLIANumber(*r, ebCLIA);
        r->Edit();
    }
    connect(ebCLIA, &QLineEdit::textEdited, this, [this] { StoreCLIANumber(*cdsRecord, ebCLIA); });
}

TfmProviderDetail::~TfmProviderDetail() { cdsSpecialty->Close(); }

int TfmProviderDetail::SaveRecord()
{
    TClientDataSet &r = *cdsRecord;
    const auto refuse = [this](const char *AText) {
        MessageDlg(AText, mtError, mbOK, this);
        return -1;
    };
    if (r.State() == dsBrowse) r.Edit();
    if (r.FieldByName("PROVIDERID").IsNull()) return refuse("You must enter a Provider ID");
    if (r.FieldByName("PROVIDERTYPE").IsNull()) return refuse("You must select a Provider Type");
    r.FieldByName("ENTITYTYPEQUALIFIER").SetAsString(r.FieldByName("PROVIDERTYPE").AsString() == "I" ? "1" : "2");
    if (r.FieldByName("LASTORGNAME").IsNull()) return refuse("You enter a Last/Organisation name.");
    if (r.FieldByName("SPECIALTYPK").IsNull()) return refuse("You enter select a Specialty.");
    StoreCLIANumber(r, ebCLIA);
    if (FFacility) r.FieldByName("PROVIDERTYPE").SetAsString("S");
    if (!CheckBillingIDCode(r, this)) return -1;
    if (!ConfirmApplyUpdates(r)) return -1;
    return r.FieldByName("PROVIDERPK").AsInteger();
}
