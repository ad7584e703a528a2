#pragma once
// The face sheet of one admission printed from the stored template "FaceSheet" of the one-off folder (or, with
// Ctrl held by a user who may design reports, the designer on it): the face-sheet row with up to twelve additional
// procedures and twelve secondary diagnoses.
//
//   TfmFaceSheetPrint form(nullptr, admissionPK);
//   EndTemplateReport(form, edit);

#include "TAdmission.h"
#include "TfmBaseReportForm.h"

class TfmFaceSheetPrint : public TfmBaseReportForm
{
    Q_OBJECT
public:
    TfmFaceSheetPrint(QWidget *AOwner, int AAdmissionPK);
    ~TfmFaceSheetPrint() override;

    std::unique_ptr<TClientDataSet> cdsSecondaryProc, cdsSecondaryDiag, cdsFaceSheet;
};

// The admission search's "Facesheet": the face-sheet view, then on its Print the face sheet.
void FaceSheetFlow(const TAdmission &AAdmission);
