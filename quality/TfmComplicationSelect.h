#pragma once
// "Complication": picks one complication of the master list; "+" opens the list for maintenance (with the
// signed-in user's DBMaintain level) and reads the choices again after it closes with OK.
//
//   TfmComplicationSelect select(this, -1);   // or the complication to preset
//   if (ShowModal(select) == mrOk) use(select.ComplicationPK(), select.ComplicationDescription());

#include "TfmBaseModalForm.h"

class QComboBox;
class QToolButton;
class TClientDataSet;

class TfmComplicationSelect : public TfmBaseModalForm
{
    Q_OBJECT
public:
    TfmComplicationSelect(QWidget *AOwner, int AComplicationPK);

    int ComplicationPK() const { return FComplicationPK; }
    QString ComplicationDescription() const { return FComplicationDescript; }

    TClientDataSet *cdsComplications;
    QComboBox *cbComplication;
    QToolButton *btnAdd;   // "+"

    void btnAddClick();

protected:
    bool ValidateAndSave() override;

private:
    void LoadList(int ASelectPK);
    int FComplicationPK = -1;
    QString FComplicationDescript;
};
