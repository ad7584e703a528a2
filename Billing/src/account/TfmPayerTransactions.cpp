#include "TfmPayerTransactions.h"

#include <QGroupBox>
#include <QVBoxLayout>

TfmPayerTransactions::TfmPayerTransactions(QWidget *AOwner) : QWidget(AOwner)
{
    setObjectName("fmPayerTransactions");
    setWindowTitle("Payer Transactions");
    auto *layout = new QVBoxLayout(this);
    gbFilters = new QGroupBox("Filters", this);
    gbFilters->setObjectName("gbFilters");
    gbFilters->setMinimumHeight(80);
    layout->addWidget(gbFilters);
    layout->addStretch();
}
