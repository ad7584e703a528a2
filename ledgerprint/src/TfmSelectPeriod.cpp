#include "TfmSelectPeriod.h"

#include <QComboBox>
#include <QFormLayout>

TfmSelectPeriod::TfmSelectPeriod(QWidget *AOwner) : TfmSelectMonth(AOwner)
{
    setWindowTitle("Select Period");
    cbDays = new QComboBox(this);
    cbDays->setObjectName("cbDays");
    cbDays->addItems({"30", "60", "90", "120"});
    cbDays->setCurrentIndex(2);
    FForm->addRow("Days Past Due", cbDays);
}

int TfmSelectPeriod::Days() const
{
    static const int days[] = {30, 60, 90, 120};
    const int i = cbDays->currentIndex();
    return i >= 0 && i < 4 ? days[i] : 0;
}
