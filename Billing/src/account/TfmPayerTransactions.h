#pragma once
// The payer view of the main window: a child window with its filter box and nothing in it yet.

#include <QWidget>

class QGroupBox;

class TfmPayerTransactions : public QWidget
{
    Q_OBJECT
public:
    explicit TfmPayerTransactions(QWidget *AOwner = nullptr);

    QGroupBox *gbFilters;
};
