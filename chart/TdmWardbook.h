#pragma once
// The chart program's data module: its creation signs the user in with the program's gate right
// (CaseManagerData 1 or more). It keeps no state the rest of the program reads.
//
//   TdmMain main;
//   TdmWardbook wardbook(main);          // on failure the main module is terminated

#include <QObject>

class TdmMain;

class TdmWardbook : public QObject
{
    Q_OBJECT
public:
    explicit TdmWardbook(TdmMain &AMain, QObject *AOwner = nullptr);

private:
    void DataModuleCreate();
    TdmMain &FMain;
};
