#include "TfmDictionaries.h"

#include "ClientDataSet.h"
#include "DBControls.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "TButtonEdit.h"
#include "TDBGrid.h"
#include "TNextPK.h"
#include "TSecurityControl.h"
#include "TfmSingleRecordLookupUnbound.h"

#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

// ---------------------------------------------------------------- list

TfmDictionaries::TfmDictionaries(QWidget *AOwner, bool AEditing, int ASecurity)
    : TfmSingleRecordSelect(AOwner, AEditing, ASecurity)
{
    setWindowTitle("Dictionaries");
    gbRecords->setTitle("Dictionaries");
    cdsRecords->SetCommandText("SELECT DICTIONARYPK, DESCRIPT, DICTIONARYTYPE FROM DICTIONARY");
    cdsRecords->SetUpdateTableName("DICTIONARY");
    cdsRecords->SetKeyFields("DICTIONARYPK");
    cdsRecords->AddField("DESCRIPT", ftString, 50).DisplayLabel = "Description";
    TField &type = cdsRecords->AddCalcField("DictType", ftString, 25);
    type.DisplayLabel = "Type";
    cdsRecords->AddField("DICTIONARYPK", ftInteger).Visible = false;
    cdsRecords->AddField("DICTIONARYTYPE", ftInteger).Visible = false;
    cdsRecords->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("DictType").SetAsString(ds.FieldByName("DICTIONARYTYPE").AsInteger() != 0 ? "ISpell"
                                                                                                 : "Hun Spell (Open Office)");
    };
    cdsRecords->Open();
}

void TfmDictionaries::NewRecord()
{
    TfmDictionaryDetail detail(this, -1, false);
    if (ShowModal(detail) != mrOk) return;
    cdsRecords->Refresh();
    cdsRecords->Locate("DICTIONARYPK", detail.NewRecordPK());
}

void TfmDictionaries::EditRecord()
{
    if (cdsRecords->IsEmpty()) {
        MessageDlg(MustSelectRecordText, mtError, mbOK, this);
        return;
    }
    if (!CanModify()) {
        ShowPermissionDenied(this);
        return;
    }
    const int key = cdsRecords->FieldByName("DICTIONARYPK").AsInteger();
    TfmDictionaryDetail detail(this, key, false);
    if (ShowModal(detail) != mrOk) return;
    cdsRecords->Refresh();
    cdsRecords->Locate("DICTIONARYPK", key);
}

bool TfmDictionaries::AcceptRecord()
{
    if (cdsRecords->IsEmpty()) {
        MessageDlg(MustSelectRecordText, mtError, mbOK, this);
        return false;
    }
    FPK = cdsRecords->FieldByName("DICTIONARYPK").AsInteger();
    return true;
}

void ShowDictionaries(int ASecurity)
{
    TfmDictionaries list(nullptr, true, ASecurity);
    ShowModal(list);
}

// ---------------------------------------------------------------- dialog

namespace {

TButtonEdit *AddFileBox(QFormLayout *AForm, const QString &ACaption, const QString &AFilter, bool AReadOnly,
                        bool ARequired = false)
{
    auto *box = new TButtonEdit;
    box->Edit()->setReadOnly(AReadOnly);
    box->Button()->setEnabled(!AReadOnly);
    AForm->addRow(EntryCaption(ACaption, ARequired), box);
    QObject::connect(box, &TButtonEdit::ButtonClicked, box, [box, AFilter] {
        RunGuarded([box, AFilter] {
            QString name;
            if (ChooseFileToOpen(box->window(), AFilter, QFileInfo(box->Text().trimmed()).path(), name)) box->SetText(name);
        });
    });
    return box;
}

// An existing file's whole contents into the field; nothing for a path to no file. False (after telling the user)
// when the file is there but cannot be read.
bool TakeFile(TClientDataSet &ARecord, const char *AField, const QString &APath)
{
    if (!QFileInfo(APath).isFile()) return true;
    QFile file(APath);
    if (!file.open(QIODevice::ReadOnly)) {
        MessageDlg(QString("The file %1 cannot be read: %2").arg(APath, file.errorString()), mtError, mbOK);
        return false;
    }
    ARecord.FieldByName(AField).SetAsBytes(file.readAll());
    return true;
}

} // namespace

TfmDictionaryDetail::TfmDictionaryDetail(QWidget *AOwner, int ARecordPK, bool AReadOnly)
    : TfmSingleRecordEdit(AOwner, ARecordPK, AReadOnly)
{
    setWindowTitle("Dictionary");
    gbDetail->setTitle("Dictionary Details");
    cdsRecord->SetCommandText("SELECT DICTIONARYPK, DESCRIPT, DICTIONARYTYPE, SPELLING, GRAMMER FROM DICTIONARY WHERE DICTIONARYPK=:PK");
    cdsRecord->SetUpdateTableName("DICTIONARY");
    cdsRecord->SetKeyFields("DICTIONARYPK");
    OpenRecordForEdit(*cdsRecord, ARecordPK, {});

    auto *form = new QFormLayout(gbDetail);
    edDESCRIPT = AddFieldEdit(form, "Description", cdsRecord, "DESCRIPT", true);
    cbDICTIONARYTYPE = new TDBLookupComboBox(gbDetail);
    cbDICTIONARYTYPE->setObjectName("cbDICTIONARYTYPE");
    cbDICTIONARYTYPE->AddItem("HunSpell", 0);
    cbDICTIONARYTYPE->AddItem("ISpell", 1);
    cbDICTIONARYTYPE->Bind(cdsRecord, "DICTIONARYTYPE");
    form->addRow(EntryCaption("Type", true), cbDICTIONARYTYPE);
    // A dictionary without a stored word list needs one chosen.
    beSpelling = AddFileBox(form, "Spelling File", "Dictionaries (*.dic)|*.dic|All Files (*.*)|*.*", AReadOnly,
                            cdsRecord->FieldByName("SPELLING").IsNull());
    beGrammer = AddFileBox(form, "Grammer File", "Grammer File (*.aff)|*.aff|All Files (*.*)|*.*", AReadOnly);
    gbDetail->setMinimumWidth(460);
}

int TfmDictionaryDetail::SaveRecord()
{
    if (!CheckRequiredFields(*cdsRecord, {{"DESCRIPT", "You must enter a description"},
                                          {"DICTIONARYTYPE", "You must select a type"}}))
        return 0;
    const QString spelling = beSpelling->Text().trimmed();
    if (cdsRecord->FieldByName("SPELLING").IsNull() && !QFileInfo(spelling).isFile()) {
        MessageDlg("You must select a dictionary file", mtError, mbOK, this);
        return 0;
    }
    if (!TakeFile(*cdsRecord, "SPELLING", spelling) || !TakeFile(*cdsRecord, "GRAMMER", beGrammer->Text().trimmed())) return 0;
    return ApplyRecordWithNewKey(*cdsRecord, "DICTIONARYPK", &TNextPK::GetNextDictionaryPK);
}
