#pragma once
// The quality program's data module: its sign-in. The gate right is the case-manager-data right (as the chart
// program's); at most three attempts, a cancelled login ends the program. The signed-in name becomes the user
// name of the main data module, which every user stamp of the quality records takes.
//
//   TdmMain main;
//   if (main.Terminated()) return 1;
//   TdmCaremon caremon(main);   // on failure the main module is terminated
//   if (main.Terminated()) return 1;

#include "TSecurityControl.h"

#include <QObject>

class TdmMain;

class TdmCaremon : public QObject
{
    Q_OBJECT
public:
    explicit TdmCaremon(TdmMain &AMain, QObject *AOwner = nullptr);
    ~TdmCaremon() override;

    void DataModuleCreate();

    // The program's gate: CaseManagerData above 0.
    static int GateRight(const TSecurityControl &ASecurity) { return int(ASecurity.CaseManagerData); }

private:
    TdmMain &FMain;
};

// The program's data module while it runs.
extern TdmCaremon *dmCaremon;
