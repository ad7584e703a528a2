#pragma once
// "Infection Control": the infection-control follow-ups of one admission (removed ones left out), New, Edit and
// Delete, and the context menu's "Sign And Seal" and "Sign And Seal All". Creating, changing and removing a
// follow-up need CaremonIC 2; removing and sealing also need a medical administrator's re-authentication, whose
// name is stamped into REMOVEDBY or SIGNEDBY. Sealing tests no right of its own. "Sign And Seal All" seals the
// follow-ups not sealed yet and leaves sealed ones as they are.

#include "TfmBaseCaremonForm.h"

class QAction;
class TDBGrid;

class TfmInfectionControl : public TfmBaseCaremonForm
{
    Q_OBJECT
public:
    TfmInfectionControl(QWidget *AOwner, int AAdmissionPK);

    void RefreshData() override;

    TClientDataSet *cdsICFollowUp;   // with CODEID, SHORTDESC and the calculated Sealed
    TDBGrid *cvICFollowUp;
    QAction *ppmiSignAndSeal, *ppmiSignAndSealAll;

    void SignAndSealClick();
    void SignAndSealAllClick();

protected:
    void NewClick() override;
    void EditClick() override;
    void DeleteClick() override;

private:
    void LoadList();
    // Stamps the focused follow-up (or each listed one not sealed yet) with the approver and writes it.
    void Stamp(const QString &ATimeField, const QString &AUserField, const QString &AUserName, bool AAll);
};
