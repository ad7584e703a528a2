#pragma once
// "Access Log": who opened or deleted which patient file, and when, newest first. With an object name it lists
// that object's entries; without one every entry recorded under the key, with the objects' names shown.

#include <QDialog>

class QPushButton;
class TClientDataSet;
class TDBGrid;

class TfmAccessLog : public QDialog
{
    Q_OBJECT
public:
    TfmAccessLog(QWidget *AOwner, const QString &AObjectName, int AObjectID);

    TClientDataSet *cdsAccessLog;
    TDBGrid *tvAccessLog;
    QPushButton *btnClose;
};
