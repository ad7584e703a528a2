#include "TfmCodeSetEdit.h"

#include "ClientDataSet.h"
#include "DBControls.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "TCodeSet.h"
#include "TDataServices.h"
#include "TNextPK.h"
#include "TfmICD9Surgical.h"
#include "TSecurityControl.h"
#include "TdmMain.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

const char *const CodeSetColumns =
    "CODESETPK, CODETYPEPK, CODEID, SHORTDESC, LONGDESC, REVENUECODEPK, MOD1, MOD2, MOD3, MOD4, BILLINGCODE, TAXRATE, "
    "TAXABLE, MEASUREMENTCODE, CHARGECODE, PIDQUAL, IIDQUAL, CODEREQUIRED, AWP, XW, EXPORTRATE, COMBINERATE, ICD9PROC, "
    "CLAIMCHARGE, HCPCS";

bool NoValue(const TClientDataSet &ds, const char *AField)
{
    const TField &f = ds.FieldByName(AField);
    return f.IsNull() || f.AsString().isEmpty();
}

bool EmptyTrimmed(const TClientDataSet &ds, const char *AField) { return ds.FieldByName(AField).AsString().trimmed().isEmpty(); }

void SetText(TClientDataSet &ds, const char *AField, const char *AValue) { ds.FieldByName(AField).SetAsString(AValue); }

} // namespace

// ---- TfmCodeSetEdit

TfmCodeSetEdit::TfmCodeSetEdit(QWidget *AOwner, int ARecordPK, bool AReadOnly) : TfmSingleRecordEdit(AOwner, ARecordPK, AReadOnly)
{
    gbDetail->setTitle("Detail");
    cdsRecord->SetUpdateTableName("CODESET");
    cdsRecord->SetKeyFields("CODESETPK");
    SetRecordQuery();
}

int TfmCodeSetEdit::AllocateCodesetPK() { return TNextPK::GetNextCodesetPK(); }

void TfmCodeSetEdit::SetRecordQuery(const QString &AExtraColumns)
{
    cdsRecord->SetCommandText(QString("SELECT ") + CodeSetColumns + (AExtraColumns.isEmpty() ? "" : ", " + AExtraColumns)
                              + " FROM CODESET WHERE CODESETPK=:PK");
}

void TfmCodeSetEdit::OpenRevenueCodes()
{
    cdsRevenueCode = new TClientDataSet(MainConnection, this);
    cdsRevenueCode->SetCommandText("SELECT REVENUECODEPK, CODE, DESCRIPT FROM REVENUECODE ORDER BY CODE");
    cdsRevenueCode->AddField("REVENUECODEPK", ftInteger);
    cdsRevenueCode->AddField("CODE", ftString, 10);
    cdsRevenueCode->AddField("DESCRIPT", ftString, 50);
    cdsRevenueCode->AddCalcField("DISPLAY", ftString, 100);
    cdsRevenueCode->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("DISPLAY").SetAsString(
            (ds.FieldByName("CODE").AsString() + ": " + ds.FieldByName("DESCRIPT").AsString()).left(100));
    };
    cdsRevenueCode->Open();
}

void TfmCodeSetEdit::LoadRecord(int ARecordPK, const std::function<void()> &ADefaults)
{
    OpenRecordForEdit(*cdsRecord, ARecordPK, ADefaults);
    FStoredRow = !cdsRecord->FieldByName("CODESETPK").IsNull();
    cdsRecord->FieldByName("BILLINGCODE").ReadOnly = true;
}

int TfmCodeSetEdit::ApplyCodeSet() { return ApplyRecordWithNewKey(*cdsRecord, "CODESETPK", &TfmCodeSetEdit::AllocateCodesetPK); }

int TfmCodeSetEdit::Refuse(const char *AText)
{
    MessageDlg(AText, mtError, mbOK, this);
    return -1;
}

QLineEdit *TfmCodeSetEdit::AddMaskedBox(QFormLayout *AForm, const QString &ACaption, const QString &AMask, bool ARequired)
{
    auto *box = new QLineEdit(gbDetail);
    box->setInputMask(AMask);
    box->setReadOnly(ReadOnly());
    AForm->addRow(EntryCaption(ACaption, ARequired), box);
    return box;
}

// ---- TfmCPTEdit

TfmCPTEdit::TfmCPTEdit(QWidget *AOwner, int ARecordPK, bool AReadOnly) : TfmCodeSetEdit(AOwner, ARecordPK, AReadOnly)
{
    setWindowTitle("CPT Detail");
    OpenRevenueCodes();
    auto *form = new QFormLayout(gbDetail);
    edCODEID = AddFieldEdit(form, "Code", cdsRecord, "CODEID", true);
    cbREVENUECODEPK = AddFieldLookup(form, "Revenue Code", cdsRecord, "REVENUECODEPK", cdsRevenueCode, "REVENUECODEPK", "DISPLAY");
    edSHORTDESC = AddFieldEdit(form, "Short Description", cdsRecord, "SHORTDESC", true);
    cbMEASUREMENTCODE = AddFieldCombo(form, "Measurement Code", cdsRecord, "MEASUREMENTCODE", {{"Units", "UN"}, {"Minutes", "MJ"}}, true);
    edMOD1 = AddFieldEdit(form, "Modifier 1", cdsRecord, "MOD1");
    edMOD2 = AddFieldEdit(form, "Modifier 2", cdsRecord, "MOD2");
    edMOD3 = AddFieldEdit(form, "Modifier 3", cdsRecord, "MOD3");
    edMOD4 = AddFieldEdit(form, "Modifier 4", cdsRecord, "MOD4");
    edLONGDESC = AddFieldEdit(form, "Long Description", cdsRecord, "LONGDESC");
    cbTAXABLE = new TDBCheckBox("Taxable", gbDetail);
    cbTAXABLE->SetValues("T", "F");
    cbTAXABLE->Bind(cdsRecord, "TAXABLE");
    form->addRow(QString(), cbTAXABLE);
    meICD9Proc = new QLineEdit(gbDetail);
    meICD9Proc->setInputMask("99.90; ");
    meICD9Proc->setMaxLength(5);
    meICD9Proc->setReadOnly(AReadOnly);
    btnICD9Proc = new QToolButton(gbDetail);
    btnICD9Proc->setText("...");
    btnICD9Proc->setEnabled(!AReadOnly);
    auto *icd9 = new QHBoxLayout;
    icd9->addWidget(meICD9Proc, 1);
    icd9->addWidget(btnICD9Proc);
    form->addRow(EntryCaption("ICD9-CM Procedure Code", false), icd9);
    gbDetail->setMinimumWidth(460);
    connect(btnICD9Proc, &QToolButton::clicked, this, [this] { RunGuarded([this] { PickICD9Proc(); }); });

    LoadRecord(ARecordPK, [this] {
        cdsRecord->FieldByName("CODETYPEPK").SetAsInteger(ctCPT);
        SetText(*cdsRecord, "TAXABLE", "F");
        SetText(*cdsRecord, "PIDQUAL", "HC");
        SetText(*cdsRecord, "IIDQUAL", "HC");
    });
    if (HasStoredRow()) meICD9Proc->setText(cdsRecord->FieldByName("ICD9PROC").AsString().trimmed());
}

int TfmCPTEdit::SaveRecord()
{
    if (EmptyTrimmed(*cdsRecord, "CODEID")) return Refuse("You must enter a Code.");
    if (EmptyTrimmed(*cdsRecord, "SHORTDESC")) return Refuse("You must enter a Description.");
    if (NoValue(*cdsRecord, "MEASUREMENTCODE")) return Refuse("You select a Measurement Code.");
    const QString icd9 = MaskedValue(*meICD9Proc).trimmed();
    TField &field = cdsRecord->FieldByName("ICD9PROC");
    if (icd9.isEmpty()) field.Clear();
    else field.SetAsString(icd9);
    return ApplyCodeSet();
}

void TfmCPTEdit::PickICD9Proc()
{
    TfmICD9Surgical codes(nullptr, dmMain ? int(dmMain->MySecurity.BillingModule) : 0);
    if (ShowModal(codes) != mrOk || codes.ICD9ProcPK() < 0) return;
    QString code = codes.Code();
    const int dot = code.indexOf('.');
    if (dot >= 0) code.remove(dot, 1);
    meICD9Proc->setText(code);
}

// ---- TfmICD9Edit

TfmICD9Edit::TfmICD9Edit(QWidget *AOwner, int ARecordPK, bool AReadOnly) : TfmCodeSetEdit(AOwner, ARecordPK, AReadOnly)
{
    setWindowTitle("ICD9 Edit");
    auto *form = new QFormLayout(gbDetail);
    meCode = AddMaskedBox(form, "Code", "N99.00; ", true);
    meCode->setMaxLength(6);
    edSHORTDESC = AddFieldEdit(form, "Short Description", cdsRecord, "SHORTDESC", true);
    edLONGDESC = AddFieldEdit(form, "Long Description", cdsRecord, "LONGDESC");
    gbDetail->setMinimumWidth(420);

    LoadRecord(ARecordPK, [this] {
        SetText(*cdsRecord, "TAXABLE", "F");
        SetText(*cdsRecord, "CLAIMCHARGE", "F");
        cdsRecord->FieldByName("CODETYPEPK").SetAsInteger(ctICD9);
    });
    if (HasStoredRow()) meCode->setText(cdsRecord->FieldByName("CODEID").AsString().trimmed());
}

int TfmICD9Edit::SaveRecord()
{
    const QString code = MaskedValue(*meCode).trimmed();
    if (code.size() <= 2) return Refuse("You must enter a valid Code.");
    cdsRecord->FieldByName("CODEID").SetAsString(code);
    if (NoValue(*cdsRecord, "SHORTDESC")) return Refuse("You must enter an Abbreviation.");
    return ApplyCodeSet();
}

// ---- TfmDrugEdit

TfmDrugEdit::TfmDrugEdit(QWidget *AOwner, int ARecordPK, bool AReadOnly) : TfmCodeSetEdit(AOwner, ARecordPK, AReadOnly)
{
    setWindowTitle("Drug Edit");
    OpenRevenueCodes();
    auto *form = new QFormLayout(gbDetail);
    meCode = AddMaskedBox(form, "Code", "99999-9999-99; ", true);
    edSHORTDESC = AddFieldEdit(form, "Short Description", cdsRecord, "SHORTDESC", true);
    cbREVENUECODEPK = AddFieldLookup(form, "Revenue Code", cdsRecord, "REVENUECODEPK", cdsRevenueCode, "REVENUECODEPK", "DISPLAY", true);
    cbMEASUREMENTCODE = AddFieldCombo(form, "Measurement Code", cdsRecord, "MEASUREMENTCODE",
                                      {{"Units", "UN"}, {"International Units", "F2"}}, true);
    edLONGDESC = AddFieldEdit(form, "Long Description", cdsRecord, "LONGDESC");
    edAWP = AddFieldEdit(form, "Cost Price", cdsRecord, "AWP", true);
    edHCPCS = AddFieldEdit(form, "HCPCS Code", cdsRecord, "HCPCS");
    gbDetail->setMinimumWidth(460);

    LoadRecord(ARecordPK, [this] {
        cdsRecord->FieldByName("CODETYPEPK").SetAsInteger(ctDrug);
        SetText(*cdsRecord, "TAXABLE", "F");
        SetText(*cdsRecord, "PIDQUAL", "N4");
        SetText(*cdsRecord, "IIDQUAL", "N4");
        SetText(*cdsRecord, "CLAIMCHARGE", "T");
    });
    if (HasStoredRow()) meCode->setText(cdsRecord->FieldByName("CODEID").AsString());
}

int TfmDrugEdit::SaveRecord()
{
    const QString code = MaskedValue(*meCode);
    if (code.size() != 11) return Refuse("Code must be in AAAAA-BBBB-CC Format.");
    cdsRecord->FieldByName("CODEID").SetAsString(code);
    if (EmptyTrimmed(*cdsRecord, "SHORTDESC")) return Refuse("You must enter a Short Description.");
    if (cdsRecord->FieldByName("AWP").IsNull()) return Refuse("You must enter an Average Wholesale Price(AWP).");
    if (cdsRecord->FieldByName("REVENUECODEPK").IsNull()) return Refuse("You must select a Revenue Code.");
    if (NoValue(*cdsRecord, "MEASUREMENTCODE")) return Refuse("You must select a Measurement Code.");
    return ApplyCodeSet();
}

// ---- TfmItemEdit

TfmItemEdit::TfmItemEdit(QWidget *AOwner, int ARecordPK, bool AReadOnly) : TfmCodeSetEdit(AOwner, ARecordPK, AReadOnly)
{
    setWindowTitle("Item Edit");
    SetRecordQuery("QUANTITYONHAND, NONDIMINISH, INCIDENTAL");
    OpenRevenueCodes();
    auto *form = new QFormLayout(gbDetail);
    edCODEID = AddFieldEdit(form, "Code", cdsRecord, "CODEID", true);
    edSHORTDESC = AddFieldEdit(form, "Short Description", cdsRecord, "SHORTDESC", true);
    cbREVENUECODEPK = AddFieldLookup(form, "Revenue Code", cdsRecord, "REVENUECODEPK", cdsRevenueCode, "REVENUECODEPK", "DISPLAY", true);
    edLONGDESC = AddFieldEdit(form, "Long Description", cdsRecord, "LONGDESC");
    cbMEASUREMENTCODE = AddFieldCombo(form, "Measurement Code", cdsRecord, "MEASUREMENTCODE",
                                      {{"Units", "UN"}, {"Minutes", "MJ"}, {"Days", "DA"}, {"Unternational Units", "F2"}}, true);
    edAWP = AddFieldEdit(form, "Cost Price", cdsRecord, "AWP");
    edHCPCS = AddFieldEdit(form, "HCPCS Code", cdsRecord, "HCPCS");
    gbDetail->setMinimumWidth(460);

    LoadRecord(ARecordPK, [this] {
        cdsRecord->FieldByName("CODETYPEPK").SetAsInteger(ctItem);
        SetText(*cdsRecord, "TAXABLE", "F");
        SetText(*cdsRecord, "CLAIMCHARGE", "T");
        SetText(*cdsRecord, "NONDIMINISH", "F");
        SetText(*cdsRecord, "INCIDENTAL", "F");
        cdsRecord->FieldByName("QUANTITYONHAND").SetAsInteger(0);
    });
}

int TfmItemEdit::SaveRecord()
{
    if (cdsRecord->FieldByName("REVENUECODEPK").IsNull()) return Refuse("You must select an valid Revenue Code .");
    if (NoValue(*cdsRecord, "CODEID")) return Refuse("You must enter an Item Code .");
    if (NoValue(*cdsRecord, "SHORTDESC")) return Refuse("You must enter an Abbreviation.");
    if (NoValue(*cdsRecord, "MEASUREMENTCODE")) return Refuse("You must select a Measurement Code.");
    return ApplyCodeSet();
}
