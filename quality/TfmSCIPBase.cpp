#include "TfmSCIPBase.h"

#include "CaremonRoutines.h"
#include "DateEditText.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "SQLQuery.h"
#include "StoredProc.h"
#include "TDataServices.h"
#include "TNextPK.h"
#include "DBControls.h"
#include "TDBRadioGroup.h"
#include "TRadioGroup.h"

#include <QLineEdit>

int AnswerIndex(int AStored, bool AThreeWay)
{
    if (!AThreeWay) return AStored != 0 ? 0 : 1;
    return AStored < 0 ? 0 : AStored == 0 ? 1 : 2;
}

int AnswerValue(int AIndex) { return AIndex == 0 ? -1 : AIndex == 1 ? 0 : 1; }

QString AnswerText(const TField &AField, bool AThreeWay)
{
    if (!AThreeWay) return AField.IsNull() || AField.AsInteger() == 0 ? "No" : "Yes";
    if (AField.IsNull()) return "N/A";
    return AField.AsInteger() == 0 ? "No" : AField.AsInteger() == -1 ? "Yes" : "N/A";
}

TfmSCIPBase::TfmSCIPBase(QWidget *AOwner, int ASCIPPRotocolPK, int AAdmissionPK)
    : TfmBaseModalForm(AOwner), FSCIPPRotocolPK(ASCIPPRotocolPK), FAdmissionPK(AAdmissionPK)
{
    cdsSCIPProtocol = new TClientDataSet(MainConnection, this);
    // One protocol per admission: the row is the admission's, whatever key the caller knew.
    cdsSCIPProtocol->SetCommandText("SELECT * FROM SCIPProtocol WHERE AdmissionPK=:ADMISSIONPK");
    cdsSCIPProtocol->SetUpdateTableName("SCIPProtocol");
    cdsSCIPProtocol->SetKeyFields("SCIPProtocolPK");
    TSQLQuery admission(*MainConnection);
    admission.SetSQL("SELECT ADMITDATE FROM ADMISSION WHERE ADMISSIONPK=:PK");
    admission.ParamByName("PK").SetAsInteger(AAdmissionPK);
    admission.Open();
    const bool known = !admission.Eof() && !admission.FieldByName("ADMITDATE").IsNull();
    FSurgeryDay = known ? DateOf(admission.FieldByName("ADMITDATE").AsDateTime()) : Date();
}

TRadioGroup *TfmSCIPBase::AddAnswer(const QString &ACaption, const QString &AField, bool AThreeWay, QWidget *AParent)
{
    QStringList items = {"Yes", "No"};
    if (AThreeWay) items << "N/A";
    auto *group = new TRadioGroup(ACaption, items, AParent);
    group->setObjectName("rg" + AField);
    group->SetColumns(int(items.size()));
    FAnswers.push_back({group, AField, AThreeWay, -1});
    return group;
}

TDBEdit *TfmSCIPBase::AddEdit(const QString &AField, QWidget *AParent)
{
    auto *edit = new TDBEdit(AParent);
    edit->setObjectName("eb" + AField);
    edit->Bind(cdsSCIPProtocol, AField);
    return edit;
}

TDBRadioGroup *TfmSCIPBase::AddMRSA(const QStringList &AItems, const QString &AField, QWidget *AParent)
{
    auto *group = new TDBRadioGroup("MRSA", AItems, AItems, AParent);
    group->setObjectName("rg" + AField);
    group->SetColumns(int(AItems.size()));
    group->Bind(cdsSCIPProtocol, AField);
    return group;
}

QLineEdit *TfmSCIPBase::AddTime(const QString &AField, QWidget *AParent, QLineEdit *ADateEdit)
{
    QLineEdit *edit = NewTimeEdit(AParent);
    edit->setObjectName("eb" + AField);
    edit->setToolTip("Right Click Hour, Left Click Minute");
    FTimes.push_back({edit, ADateEdit, AField, QString(), QString()});
    return edit;
}

TRadioGroup *TfmSCIPBase::AnswerGroup(const QString &AField) const
{
    for (const TAnswer &a : FAnswers)
        if (a.Field == AField) return a.Group;
    return nullptr;
}

QLineEdit *TfmSCIPBase::TimeEdit(const QString &AField) const
{
    for (const TTimeEntry &t : FTimes)
        if (t.Field == AField) return t.Edit;
    return nullptr;
}

void TfmSCIPBase::Load()
{
    cdsSCIPProtocol->Close();
    cdsSCIPProtocol->ParamByName("ADMISSIONPK").SetAsInteger(FAdmissionPK);
    cdsSCIPProtocol->Open();
    if (!cdsSCIPProtocol->IsEmpty()) {
        FSCIPPRotocolPK = cdsSCIPProtocol->FieldByName("SCIPProtocolPK").AsInteger();
        cdsSCIPProtocol->Edit();
    } else {
        cdsSCIPProtocol->Append();
        cdsSCIPProtocol->FieldByName("AdmissionPK").SetAsInteger(FAdmissionPK);
    }
    ShowEntries();
    LoadSection();
    // What the section shows now (its defaults included) is what counts as unchanged.
    for (TAnswer &a : FAnswers) a.Loaded = a.Group->ItemIndex();
    for (TTimeEntry &t : FTimes) {
        t.Loaded = t.Edit->text();
        t.LoadedDate = t.DateEdit ? t.DateEdit->text() : QString();
    }
    FLoadedValues = RowValues();
}

QVariantList TfmSCIPBase::RowValues() const
{
    QVariantList values;
    for (int i = 0; i < cdsSCIPProtocol->FieldCount(); ++i) values << cdsSCIPProtocol->Fields(i).Value();
    return values;
}

void TfmSCIPBase::ShowEntries()
{
    for (const TAnswer &a : FAnswers) {
        const TField &f = cdsSCIPProtocol->FieldByName(a.Field);
        a.Group->SetItemIndex(f.IsNull() ? -1 : AnswerIndex(f.AsInteger(), a.ThreeWay));
    }
    for (const TTimeEntry &t : FTimes) {
        const TField &f = cdsSCIPProtocol->FieldByName(t.Field);
        if (f.IsNull()) t.Edit->clear();
        else ShowTimeInEdit(t.Edit, f.AsDateTime());
        if (t.DateEdit) ShowDateInEdit(t.DateEdit, f.IsNull() ? 0 : f.AsDateTime());
    }
}

void TfmSCIPBase::SetAnswer(const QString &AField, int AValue)
{
    cdsSCIPProtocol->FieldByName(AField).SetAsInteger(AValue);
    for (const TAnswer &a : FAnswers)
        if (a.Field == AField) a.Group->SetItemIndex(AnswerIndex(AValue, a.ThreeWay));
}

void TfmSCIPBase::WriteEntries()
{
    if (cdsSCIPProtocol->State() == dsBrowse) cdsSCIPProtocol->Edit();
    for (const TAnswer &a : FAnswers) {
        if (a.Group->ItemIndex() < 0) continue;
        const int value = AnswerValue(a.Group->ItemIndex());
        TField &f = cdsSCIPProtocol->FieldByName(a.Field);
        if (f.IsNull() || f.AsInteger() != value) f.SetAsInteger(value);
    }
    for (const TTimeEntry &t : FTimes) {
        if (t.Edit->text() == t.Loaded && (!t.DateEdit || t.DateEdit->text() == t.LoadedDate)) continue;
        TField &f = cdsSCIPProtocol->FieldByName(t.Field);
        TDateTime time = 0, day = 0;
        const bool hasTime = TimeFromEdit(t.Edit, time);
        const bool hasDay = t.DateEdit && DateFromEdit(t.DateEdit, day);
        if (!hasTime && !hasDay) {
            if (!f.IsNull()) f.Clear();
            continue;
        }
        if (!hasDay) day = f.IsNull() ? FSurgeryDay : DateOf(f.AsDateTime());
        f.SetAsDateTime(DateOf(day) + (hasTime ? TimeOf(time) : 0));
    }
}

bool TfmSCIPBase::Changed()
{
    for (const TAnswer &a : FAnswers)
        if (a.Group->ItemIndex() != a.Loaded) return true;
    for (const TTimeEntry &t : FTimes)
        if (t.Edit->text() != t.Loaded || (t.DateEdit && t.DateEdit->text() != t.LoadedDate)) return true;
    return cdsSCIPProtocol->Active() && RowValues() != FLoadedValues;
}

bool TfmSCIPBase::ValidateAndSave()
{
    if (CaremonICLevel() != 2) {
        ShowPermissionDenied(this);
        return false;
    }
    WriteEntries();
    if (!CheckSection()) return false;
    if (cdsSCIPProtocol->FieldByName("SCIPProtocolPK").IsNull()) {
        cdsSCIPProtocol->FieldByName("SCIPProtocolPK").SetAsInteger(TNextPK::GetNextSCIPProtocolPK());
    }
    FSCIPPRotocolPK = cdsSCIPProtocol->FieldByName("SCIPProtocolPK").AsInteger();
    cdsSCIPProtocol->CheckBrowseMode();
    const bool changed = cdsSCIPProtocol->ChangeCount() > 0;
    const QString section = SectionName();
    // The history row lands with the change or not at all.
    if (!ConfirmApplyUpdates(*cdsSCIPProtocol, changed ? std::function<void()>([&] { AddProtocolHistory(section); })
                                                       : std::function<void()>()))
        return false;
    return true;
}

void TfmSCIPBase::AddProtocolHistory(const QString &ASection)
{
    TSQLStoredProc proc(*cdsSCIPProtocol->Connection(), "AddSCIPProtocolHistory");
    proc.Params().Add("@SCIPProtocolPK", ftInteger).SetAsInteger(FSCIPPRotocolPK);
    proc.Params().Add("@Section", ftString).SetAsString(ASection);
    proc.Params().Add("@UpdateType", ftInteger).SetAsInteger(FUpdateType);
    proc.Params().Add("@UserName", ftString).SetAsString(SignedInUserName());
    proc.ExecProc();
}

void TfmSCIPBase::done(int AResult)
{
    if (AResult != mrOk && cdsSCIPProtocol->Active() && Changed()) {
        if (MessageDlg(DiscardChangesText, mtConfirmation, mbYesNo, this) != mrYes) return;
        cdsSCIPProtocol->Cancel();
        cdsSCIPProtocol->CancelUpdates();
    }
    TfmBaseModalForm::done(AResult);
}
