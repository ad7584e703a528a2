#include "TfmICD10.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "DBControls.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "ICD10Codes.h"
#include "TCodeSet.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

QString ICD10Display(TClientDataSet &ds) { return FormatICD9DiagnosisCode(ds.FieldByName("CODEID").AsString()); }

template <class TEditor>
std::unique_ptr<TfmSingleRecordEdit> OpenEditor(int ACodeSetPK)
{
    return std::make_unique<TEditor>(nullptr, ACodeSetPK, false);
}

} // namespace

TfmLookUpICD10::TfmLookUpICD10(QWidget *AOwner, int AFormMode)
    : TfmCodeLookUp(AOwner, AFormMode,
                    {"ICD 10 Codes", "ICD10LookUp", QString("CODETYPE.CODETYPEPK = %1").arg(int(ctICD10)), false,
                     &ICD10Display})
{
    gbSearch->setTitle("Enter Search String");
}

TfmICD10Maintanence::TfmICD10Maintanence(QWidget *AOwner, int AFormMode, int ASecurity)
    : TfmLookUpICD10(AOwner, AFormMode), TCodeMaintenance(*this, ASecurity, 0, {&OpenEditor<TfmICD10Edit>, false, false, false})
{
    setWindowTitle("ICD10 Codes");
}

TfmICD10Edit::TfmICD10Edit(QWidget *AOwner, int ARecordPK, bool AReadOnly) : TfmCodeSetEdit(AOwner, ARecordPK, AReadOnly)
{
    setWindowTitle("ICD10 Edit");
    gbDetail->setTitle("ICD 10 Code Detail");
    auto *form = new QFormLayout(gbDetail);
    ebCode = new QLineEdit(gbDetail);
    ebCode->setObjectName("ebCode");
    ebCode->setMaxLength(8);
    ebCode->setReadOnly(AReadOnly);
    form->addRow(EntryCaption("Code", true), ebCode);
    edSHORTDESC = AddFieldEdit(form, "Short Description", cdsRecord, "SHORTDESC", true);
    edLONGDESC = AddFieldEdit(form, "Long Description", cdsRecord, "LONGDESC");
    gbDetail->setMinimumWidth(460);

    LoadRecord(ARecordPK, [this] {
        cdsRecord->FieldByName("TAXABLE").SetAsString("F");
        cdsRecord->FieldByName("CLAIMCHARGE").SetAsString("F");
        cdsRecord->FieldByName("CODETYPEPK").SetAsInteger(ctICD10);
    });
    if (HasStoredRow()) ebCode->setText(FormatICD9DiagnosisCode(cdsRecord->FieldByName("CODEID").AsString()));
    // A typed code is a change of the row, so closing without OK asks before it is lost.
    connect(ebCode, &QLineEdit::textEdited, this,
            [this](const QString &text) { cdsRecord->FieldByName("CODEID").SetAsString(text.trimmed()); });
}

int TfmICD10Edit::SaveRecord()
{
    const QString code = ICD10CodeFromText(ebCode->text());
    if (code.isEmpty()) return Refuse("You must enter a valid Code.");
    cdsRecord->FieldByName("CODEID").SetAsString(code);
    if (!CheckRequiredFields(*cdsRecord, {{"SHORTDESC", "You must enter an Abbreviation."}})) return -1;
    return ApplyCodeSet();
}

void ShowICD10Codes(int ASecurity)
{
    TfmICD10Maintanence codes(nullptr, 1, ASecurity);
    ShowModal(codes);
}
