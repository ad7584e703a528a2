#pragma once
// The administration program's data module: its sign-in (gate right ManagementModule) and the formatter that
// shows a stored diagnosis code the way the code look-ups show it.
//
//   TdmMain main;
//   if (main.Terminated()) return 1;
//   TdmManager manager(main);            // signs the user in; on failure the main module is terminated
//   if (main.Terminated()) return 1;

#include "ClientDataSet.h"

#include <QObject>

class TdmMain;

class TdmManager : public QObject
{
    Q_OBJECT
public:
    explicit TdmManager(TdmMain &AMain, QObject *AOwner = nullptr);
    ~TdmManager() override;

    // CODESET with its code type, :CODESETPK.
    TClientDataSet cdsCodeSet;

    // The code of the CODESET row with "." after its third character (E119 gives E11.9) and its trimmed short
    // description; both empty unless exactly one row has the key.
    void FormatCode(int ACodeSetPK, QString &ACode, QString &ADescription);

private:
    void DataModuleCreate();
    TdmMain &FMain;
};

// The program's data module while it runs.
extern TdmManager *dmManager;
