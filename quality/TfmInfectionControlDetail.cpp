#include "TfmInfectionControlDetail.h"

#include "CaremonRoutines.h"
#include "DBControls.h"
#include "DateEditText.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "SQLQuery.h"
#include "TButtonEdit.h"
#include "TDataServices.h"
#include "TNextPK.h"
#include "TfmAdmissionProcedureLookUp.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

const char *const SealedFollowUpText = "A sealed follow-up cannot be changed.";

namespace {
const char *const Flags[] = {"SITEINFECTION", "SITECULTURE", "CVLINFECTION", "CVLCULTURE",
                             "PBASPIRATION",  "PBPOSTOP",    "URINECULTURE"};

bool Refuse(const QString &AText, QWidget *AOwner)
{
    MessageDlg(AText, mtError, mbOK, AOwner);
    return false;
}
} // namespace

TfmInfectionControlDetail::TfmInfectionControlDetail(QWidget *AOwner, int AICFollowupPK, int AAdmissionPK)
    : TfmModalDetail(AOwner), FAdmissionPK(AAdmissionPK)
{
    setWindowTitle("Infection Control Detail");
    cdsRecord->SetCommandText("SELECT * FROM ICFOLLOWUP WHERE ICFOLLOWUPPK=:PK");
    cdsRecord->SetUpdateTableName("ICFOLLOWUP");
    cdsRecord->SetKeyFields("ICFOLLOWUPPK;SIGNED;SIGNEDBY");   // a seal given elsewhere meanwhile refuses the write

    ebDate = NewDateEdit();
    ebDate->setObjectName("ebDate");
    ebTime = NewTimeEdit(gbModal);
    ebTime->setObjectName("ebTime");
    beProcedure = new TButtonEdit(gbModal);
    beProcedure->setObjectName("beProcedure");
    beProcedure->Edit()->setReadOnly(false);
    connect(beProcedure, &TButtonEdit::ButtonClicked, this, [this] { RunGuarded([this] { FindProcedure(); }); });
    const auto check = [this](const QString &caption, const char *field, QWidget *parent) {
        auto *box = new TDBCheckBox(caption, parent);
        box->Bind(cdsRecord, field);
        box->SetValues("T", "F");
        return box;
    };
    const auto pair = [&](const QString &title, TDBCheckBox *&first, const char *firstField, const QString &firstCaption,
                          TDBCheckBox *&second, const char *secondField, const QString &secondCaption) {
        auto *group = new QGroupBox(title, gbModal);
        first = check(firstCaption, firstField, group);
        second = check(secondCaption, secondField, group);
        auto *row = new QHBoxLayout(group);
        row->addWidget(first);
        row->addWidget(second);
        return group;
    };
    QGroupBox *site = pair("Site", cbSiteInfection, "SITEINFECTION", "Infection", cbSiteCulture, "SITECULTURE", "Culture");
    QGroupBox *cvl = pair("CVL", cbCVLInfection, "CVLINFECTION", "Infection", cbCVLCulture, "CVLCULTURE", "Culture");
    QGroupBox *pneumonia = pair("Pneumonia", cbAspiration, "PBASPIRATION", "Aspiration", cbPostOp, "PBPOSTOP", "Post Op");
    cbUrineCulture = check("Urine Culture", "URINECULTURE", gbModal);
    memComments = new TDBMemo(gbModal);
    memComments->Bind(cdsRecord, "COMMENTS");
    auto *form = new QFormLayout(gbModal);
    form->addRow("Date", ebDate);
    form->addRow("Time", ebTime);
    form->addRow("Procedure", beProcedure);
    auto *findings = new QHBoxLayout;
    findings->addWidget(site);
    findings->addWidget(cvl);
    findings->addWidget(pneumonia);
    form->addRow(findings);
    form->addRow(cbUrineCulture);
    form->addRow("Comments", memComments);
    resize(640, 460);

    cdsRecord->ParamByName("PK").SetAsInteger(AICFollowupPK);
    cdsRecord->Open();
    if (!cdsRecord->IsEmpty()) {
        const TDateTime at = cdsRecord->FieldByName("FOLLOWUPDATE").AsDateTime();
        if (!cdsRecord->FieldByName("FOLLOWUPDATE").IsNull()) {
            ShowDateInEdit(ebDate, at);
            ShowTimeInEdit(ebTime, at);
        }
        FCodeSetPK = cdsRecord->FieldByName("CODESETPK").IsNull() ? -1 : cdsRecord->FieldByName("CODESETPK").AsInteger();
        ShowProcedure(FCodeSetPK);
        FSealed = !cdsRecord->FieldByName("SIGNED").IsNull();
        if (FSealed) {
            ShowReadOnly(this);
            ebDate->setReadOnly(true);
            ebTime->setReadOnly(true);
            beProcedure->Edit()->setReadOnly(true);
            beProcedure->Button()->setEnabled(false);
        } else {
            cdsRecord->Edit();
        }
    } else {
        ShowDateInEdit(ebDate, Date());
        ShowTimeInEdit(ebTime, Now());
        cdsRecord->Append();
        for (const char *flag : Flags) cdsRecord->FieldByName(flag).SetAsString("F");
        cdsRecord->FieldByName("ADMISSIONPK").SetAsInteger(FAdmissionPK);
    }
}

void TfmInfectionControlDetail::ShowProcedure(int ACodeSetPK)
{
    TSQLQuery q(*MainConnection);
    q.SetSQL("SELECT CODEID, SHORTDESC FROM CODESET WHERE CODESETPK=:PK");
    q.ParamByName("PK").SetAsInteger(ACodeSetPK);
    q.Open();
    QString text;
    if (!q.Eof()) {
        text = q.FieldByName("CODEID").AsString() + ": " + q.FieldByName("SHORTDESC").AsString();
        q.Next();
        if (!q.Eof()) text.clear();   // not one code: nothing to show
    }
    beProcedure->SetText(text);
}

void TfmInfectionControlDetail::FindProcedure()
{
    TfmAdmissionProcedureLookUp lookUp(this, FAdmissionPK);
    if (ShowModal(lookUp) != mrOk) return;
    FCodeSetPK = lookUp.CodesetPK();
    ShowProcedure(FCodeSetPK);
}

bool TfmInfectionControlDetail::ValidateAndSave()
{
    if (CaremonICLevel() < 2) {
        ShowPermissionDenied(this);
        return false;
    }
    if (FSealed) return Refuse(SealedFollowUpText, this);
    TDateTime date = 0, time = 0;
    if (ebDate->text().trimmed().isEmpty() || !DateFromEdit(ebDate, date)) return Refuse("You must enter a Date", this);
    if (ebTime->text().trimmed().isEmpty() || !TimeFromEdit(ebTime, time)) return Refuse("You must enter a Time", this);
    if (cdsRecord->State() == dsBrowse) cdsRecord->Edit();
    cdsRecord->FieldByName("FOLLOWUPDATE").SetAsDateTime(DateOf(date) + TimeOf(time));
    if (beProcedure->Text().trimmed().isEmpty() || FCodeSetPK == -1) {
        FCodeSetPK = -1;
        return Refuse("select a procedure by clicking on button", this);
    }
    cdsRecord->FieldByName("CODESETPK").SetAsInteger(FCodeSetPK);
    const TDateTime now = Now();
    if (cdsRecord->FieldByName("ICFOLLOWUPPK").IsNull()) {
        cdsRecord->FieldByName("ICFOLLOWUPPK").SetAsInteger(TNextPK::GetNextICFollowUpPK());
        cdsRecord->FieldByName("CREATEDBY").SetAsString(SignedInUserName());
        cdsRecord->FieldByName("CREATED").SetAsDateTime(now);
    }
    cdsRecord->FieldByName("LASTCHANGEDBY").SetAsString(SignedInUserName());
    cdsRecord->FieldByName("LASTCHANGED").SetAsDateTime(now);
    return ConfirmApplyUpdates(*cdsRecord);
}
