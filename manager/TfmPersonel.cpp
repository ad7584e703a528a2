/*
 * Lists and single-record dialogs for personnel and personnel types. A list passes its dialog only
 * a key, -1 for a new record, and the dialog opens its own query instead of sharing the list's
 * dataset. SaveRecord checks the required fields, gives a new row a key from a stored procedure
 * and applies it. The saved key comes back through ExecuteRecordEdit into FSavedKey. On this whole
 * path 0 means nothing was saved, so real keys must be above 0.
 */
#include "TfmPersonel.h"

#include "ClientDataSet.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "StoredProc.h"
#include "TDataServices.h"
#include "TRadioGroup.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>

namespace {

// A key of the table's key procedure, drawn on the main connection.
int NextKey(const QString &AProcedure)
{
    // The key arrives as the procedure's return value, so the result parameter has to be added
    // before ExecProc and read after it.
    TSQLStoredProc proc(*MainConnection, AProcedure);
    proc.Params().Add("@RETURN_VALUE", ftInteger, ptResult);
    proc.ExecProc();
    return proc.ParamByName("@RETURN_VALUE").AsInteger();
}

// The save of both dialogs once their checks passed: a new row draws its key; the saved key, 0 when not saved.
int ApplyWithKey(TClientDataSet &ARecord, const QString &AKeyField, const QString &AKeyProcedure)
{
    TField &key = ARecord.FieldByName(AKeyField);
    // A null key is what marks a new row. The key goes into the row before the confirmation, so if
    // the save is declined and tried again, a row that still holds its key does not draw another.
    if (key.IsNull()) key.SetAsInteger(NextKey(AKeyProcedure));
    // For example, a new row that drew key 57 returns 57 once applied, and an existing row with
    // key 12 returns 12; both return 0 when ConfirmApplyUpdates is false.
    return ConfirmApplyUpdates(ARecord) ? key.AsInteger() : 0;
}

// Runs a dialog; the key it saved, or 0 when it was cancelled.
int ExecuteRecordEdit(TfmSingleRecordEdit &ADialog)
{
    return ShowModal(ADialog) == mrOk ? ADialog.NewRecordPK() : 0;
}

} // namespace

// ---------------------------------------------------------------- lists

TfmPersonel::TfmPersonel(QWidget *AOwner, int AFormMode, int ASecurity)
    : TfmCodeTableLookup(
          AOwner, AFormMode, ASecurity,
          {"Personel",
           "SELECT PERSONEL.PERSONELPK PERSONELPK, PERSONEL.PERSONELTYPEPK PERSONELTYPEPK, PERSONEL.LNAME LNAME, "
           "PERSONEL.FNAME FNAME, PERSONEL.HOMEPHONE HOMEPHONE, PERSONEL.MOBILEPHONE MOBILEPHONE, PERSONELTYPE.DESCRIPT "
           "DESCRIPT FROM PERSONEL, PERSONELTYPE WHERE PERSONEL.PERSONELTYPEPK = PERSONELTYPE.PERSONELTYPEPK ORDER BY "
           "PERSONEL.LNAME",
           "PERSONEL", "PERSONELPK", "LNAME", "LNAME", "PersonelType", {"Code", "Description"},
           "You must select a Personel Member",
           [](TClientDataSet &ds) {
               // FULLNAME does not exist in the table; it is put together for each row from the
               // trimmed names. LNAME "Doe " and FNAME "Jane" give "Doe, Jane", while an empty
               // first name leaves "Doe, ".
               ds.AddCalcField("FULLNAME", ftString, 110);
               ds.OnCalcFields = [](TClientDataSet &row) {
                   row.FieldByName("FULLNAME").SetAsString(row.FieldByName("LNAME").AsString().trimmed() + ", "
                                                           + row.FieldByName("FNAME").AsString().trimmed());
               };
           }})
{
    // The list definition names LNAME as both search fields, so the choice would change nothing.
    rgSearch->hide();   // searched by last name only
    ShowColumns({{"FULLNAME", "Name"}, {"DESCRIPT", "Designation"}, {"HOMEPHONE", "Phone Hm"}, {"MOBILEPHONE", "Phone Mbl"}});
}

bool TfmPersonel::ExecuteDetail(bool ANewRecord)
{
    TfmPersonelDetail detail(this, ANewRecord ? -1 : cdsLookUp->FieldByName("PERSONELPK").AsInteger());
    // Set on every run, so a cancelled dialog replaces an earlier key with 0 and the method
    // returns false.
    FSavedKey = ExecuteRecordEdit(detail);
    return FSavedKey > 0;
}

TfmPersonelTypes::TfmPersonelTypes(QWidget *AOwner, int AFormMode, int ASecurity)
    : TfmCodeTableLookup(AOwner, AFormMode, ASecurity,
                         {"Personel Types", "SELECT PERSONELTYPEPK, CODE, DESCRIPT FROM PERSONELTYPE", "PERSONELTYPE",
                          "PERSONELTYPEPK", "CODE", "DESCRIPT", "PersonelType", {"Code", "Description"},
                          "You must select a Personel Type"})
{
    ShowColumns({{"CODE", "Code"}, {"DESCRIPT", "Description"}});
}

// Works like the personnel list: the dialog gets the current type's key, or -1 for New, and the
// result is true only for a saved key above 0.
bool TfmPersonelTypes::ExecuteDetail(bool ANewRecord)
{
    TfmPersonelTypeDetail detail(this, ANewRecord ? -1 : cdsLookUp->FieldByName("PERSONELTYPEPK").AsInteger());
    FSavedKey = ExecuteRecordEdit(detail);
    return FSavedKey > 0;
}

// ---------------------------------------------------------------- dialogs

TfmPersonelDetail::TfmPersonelDetail(QWidget *AOwner, int APersonelPK) : TfmSingleRecordEdit(AOwner, APersonelPK, false)
{
    setWindowTitle("Personel Detail");
    // A separate dataset that only feeds the type box; the dialog's edits go to cdsRecord. The
    // dialog is its parent and frees it.
    cdsTypes = new TClientDataSet(MainConnection, this);
    cdsTypes->SetCommandText("SELECT PERSONELTYPEPK, CODE, DESCRIPT FROM PERSONELTYPE ORDER BY CODE");
    // The calculated field is added before Open so that the rows have it when the box lists them.
    // CODE "RN" with DESCRIPT "Nurse" reads "RN - Nurse".
    cdsTypes->AddCalcField("TYPEDESC", ftString, 60);
    cdsTypes->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("TYPEDESC").SetAsString(ds.FieldByName("CODE").AsString().trimmed() + " - "
                                               + ds.FieldByName("DESCRIPT").AsString().trimmed());
    };
    cdsTypes->Open();
    cdsRecord->SetCommandText("SELECT PERSONELPK, PERSONELTYPEPK, LNAME, FNAME, HOMEPHONE, MOBILEPHONE FROM PERSONEL "
                              "WHERE PERSONELPK = :PK");
    cdsRecord->SetUpdateTableName("PERSONEL");
    // The query and the update table have to be set before this opens the record, and the edits
    // below are bound to the opened dataset.
    OpenRecordForEdit(*cdsRecord, APersonelPK, {});

    auto *form = new QFormLayout(gbDetail);
    edLNAME = AddFieldEdit(form, "Last Name", cdsRecord, "LNAME", true);
    edFNAME = AddFieldEdit(form, "First Name", cdsRecord, "FNAME");
    lcbType = new TDBLookupComboBox(gbDetail);
    lcbType->setObjectName("lcbType");
    // The box shows TYPEDESC but stores PERSONELTYPEPK in the record.
    lcbType->SetListSource(cdsTypes, "PERSONELTYPEPK", "TYPEDESC");
    lcbType->Bind(cdsRecord, "PERSONELTYPEPK");
    form->addRow(EntryCaption("Type", true), lcbType);
    edHOMEPHONE = AddFieldEdit(form, "Home Phone", cdsRecord, "HOMEPHONE");
    edMOBILEPHONE = AddFieldEdit(form, "Mobil Phone", cdsRecord, "MOBILEPHONE");
}

// The type is required for a further reason: the list joins PERSONEL to PERSONELTYPE, so a person
// without a matching type would be saved but not listed. A failed check returns 0 before any key
// is drawn.
int TfmPersonelDetail::SaveRecord()
{
    // The last name's message is the one the window has always shown.
    if (!CheckRequiredFields(*cdsRecord, {{"LNAME", "You must enter a Code."}, {"PERSONELTYPEPK", "You must select a Type."}}))
        return 0;
    return ApplyWithKey(*cdsRecord, "PERSONELPK", "dbo.NEXT_PERSONELPK");
}

TfmPersonelTypeDetail::TfmPersonelTypeDetail(QWidget *AOwner, int APersonelTypePK)
    : TfmSingleRecordEdit(AOwner, APersonelTypePK, false)
{
    setWindowTitle("Personel Type Detail");
    cdsRecord->SetCommandText("SELECT PERSONELTYPEPK, CODE, DESCRIPT FROM PERSONELTYPE WHERE PERSONELTYPEPK= :PK");
    cdsRecord->SetUpdateTableName("PERSONELTYPE");
    OpenRecordForEdit(*cdsRecord, APersonelTypePK, {});
    auto *form = new QFormLayout(gbDetail);
    edCODE = AddFieldEdit(form, "Code", cdsRecord, "CODE", true);
    edDESCRIPT = AddFieldEdit(form, "Description", cdsRecord, "DESCRIPT");
}

// Only the code is required. A type saved without a description appears as its code followed by a
// bare dash in the personnel dialog's type box.
int TfmPersonelTypeDetail::SaveRecord()
{
    if (!CheckRequiredFields(*cdsRecord, {{"CODE", "You must enter a Code."}})) return 0;
    return ApplyWithKey(*cdsRecord, "PERSONELTYPEPK", "dbo.NEXT_PERSONELTYPEPK");
}

// ---------------------------------------------------------------- openers

int ShowPersonel(int AFormMode, int ASecurity) { return ExecuteLookUp<TfmPersonel>(AFormMode, ASecurity); }

// The main window calls this opener and ShowPersonel with form mode 1 and ignores the returned
// value.
int ShowPersonelTypes(int AFormMode, int ASecurity) { return ExecuteLookUp<TfmPersonelTypes>(AFormMode, ASecurity); }
