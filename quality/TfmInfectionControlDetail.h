#pragma once
// "Infection Control Detail": one follow-up of an admission: its date and time, the procedure (one of the
// admission's own, picked with the find button), the seven findings and comments. OK needs CaremonIC 2. A sealed
// follow-up opens for viewing only and its OK is refused (SealedFollowUpText); the save writes only while the
// stored row is still unsealed, so one sealed at another workstation after it was read is refused too.
//
//   TfmInfectionControlDetail detail(this, -1, admissionPK);   // -1: a new follow-up
//   if (ShowModal(detail) == mrOk) list.Refresh();

#include "TfmModalDetail.h"

class QLineEdit;
class TButtonEdit;
class TDBCheckBox;
class TDBMemo;

extern const char *const SealedFollowUpText;   // "A sealed follow-up cannot be changed."

class TfmInfectionControlDetail : public TfmModalDetail
{
    Q_OBJECT
public:
    TfmInfectionControlDetail(QWidget *AOwner, int AICFollowupPK, int AAdmissionPK);

    int CodeSetPK() const { return FCodeSetPK; }
    bool Sealed() const { return FSealed; }

    QLineEdit *ebDate;
    QLineEdit *ebTime;
    TButtonEdit *beProcedure;
    TDBCheckBox *cbSiteInfection, *cbSiteCulture, *cbCVLInfection, *cbCVLCulture, *cbAspiration, *cbPostOp,
        *cbUrineCulture;
    TDBMemo *memComments;

    void FindProcedure();

protected:
    bool ValidateAndSave() override;

private:
    void ShowProcedure(int ACodeSetPK);
    int FCodeSetPK = -1;
    int FAdmissionPK;
    bool FSealed = false;
};
