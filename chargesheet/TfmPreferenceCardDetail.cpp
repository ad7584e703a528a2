#include "TfmPreferenceCardDetail.h"

#include "ClientDataSet.h"
#include "DBControls.h"
#include "Dialect.h"
#include "FormRoutines.h"
#include "RegistrationServices.h"
#include "TButtonEdit.h"
#include "TNextPK.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

QString PhysicianName(TSQLConnection &AConnection, int AProviderPK)
{
    return AConnection
        .ExecScalar("SELECT " + TDialect(AConnection).Concat({"FNAME", "' '", "LASTORGNAME"}) +
                        " PhysicianName FROM PROVIDER WHERE PROVIDERPK=:PK",
                    {{"PK", AProviderPK}})
        .toString();
}

} // namespace

TfmPreferenceCardDetail::TfmPreferenceCardDetail(QWidget *AOwner, int ARecordPK, bool AReadOnly)
    : TfmSingleRecordEdit(AOwner, ARecordPK, AReadOnly)
{
    setWindowTitle("Preference Card Detail");
    gbDetail->setTitle("Preference Card");
    cdsRecord->SetCommandText("Select PreferenceCardPK, Code, Descript,\n"
                              "Surgery, ProviderPK, Note\n"
                              "From PreferenceCard\n"
                              "Where PreferenceCardPK=:PK");
    cdsRecord->SetUpdateTableName("PreferenceCard");
    cdsRecord->SetKeyFields("PreferenceCardPK");
    auto *form = new QFormLayout(gbDetail);
    edCode = AddFieldEdit(form, "Code", cdsRecord, "Code", true);
    edDescript = AddFieldEdit(form, "Description", cdsRecord, "Descript", true);
    ebPhysician = new TButtonEdit(gbDetail);
    ebPhysician->setObjectName("ebPhysician");
    ebPhysician->Edit()->setReadOnly(true);
    form->addRow(EntryCaption("Physician", false), ebPhysician);
    ebProcedure = new QLineEdit(gbDetail);
    ebProcedure->setReadOnly(true);
    ebProcedure->hide();
    mmNote = new TDBMemo(gbDetail);
    mmNote->setObjectName("mmNote");
    mmNote->Bind(cdsRecord, "Note");
    mmNote->setMinimumHeight(100);
    form->addRow(EntryCaption("Note", false), mmNote);
    gbDetail->setMinimumWidth(460);
    ebPhysician->Button()->setEnabled(!AReadOnly);
    connect(ebPhysician, &TButtonEdit::ButtonClicked, this, [this] { RunGuarded([this] { btnebPhysicianButtonClick(); }); });

    OpenRecordForEdit(*cdsRecord, ARecordPK, nullptr);
    TSQLConnection &conn = *cdsRecord->Connection();
    if (!cdsRecord->FieldByName("ProviderPK").IsNull())
        ebPhysician->SetText(PhysicianName(conn, cdsRecord->FieldByName("ProviderPK").AsInteger()));
    if (!cdsRecord->FieldByName("Surgery").IsNull())
        ebProcedure->setText(conn.ExecScalar("SELECT SHORTDESC FROM CODESET WHERE CODESETPK=:PK",
                                             {{"PK", cdsRecord->FieldByName("Surgery").AsInteger()}})
                                 .toString());
    if (AReadOnly) ShowReadOnly(this);
}

void TfmPreferenceCardDetail::btnebPhysicianButtonClick()
{
    const int physician = SelectPhysician(0, true);
    if (physician <= 0) return;
    if (cdsRecord->State() != dsEdit && cdsRecord->State() != dsInsert) cdsRecord->Edit();
    cdsRecord->FieldByName("ProviderPK").SetAsInteger(physician);
    ebPhysician->SetText(PhysicianName(*cdsRecord->Connection(), physician));
}

int TfmPreferenceCardDetail::SaveRecord()
{
    if (!CheckRequiredFields(*cdsRecord, {{"Code", "You must enter a Code"}, {"Descript", "You must enter a Description"}}))
        return 0;
    return ApplyRecordWithNewKey(*cdsRecord, "PreferenceCardPK", &TNextPK::GetNextPreferenceCardPK);
}
