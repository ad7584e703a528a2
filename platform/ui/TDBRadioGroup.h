#pragma once
// A radio group over one field: each item stores its value ("0".."3", "Patient" ...); a stored value without an
// item selects none. A click writes the item's value into the row, as the data-aware controls do.
//
//   auto *rgdbPaymentType = new TDBRadioGroup("Payment Type", {"Cash", "Cheque"}, {"0", "1"}, gbDetail);
//   rgdbPaymentType->Bind(cdsRecord, "PAYMENTMETHOD");

#include "DBControls.h"
#include "TRadioGroup.h"

class TDBRadioGroup : public TRadioGroup, public TDataAwareControl
{
    Q_OBJECT
public:
    TDBRadioGroup(const QString &caption, const QStringList &items, const QStringList &values, QWidget *parent = nullptr);
    QStringList Values() const { return FValues; }

protected:
    void DataChange() override;
    void UpdateReadOnly() override;

private:
    void UserClicked(int index);
    QStringList FValues;
};
