#pragma once
// The charge sheet's data module: its sign-in (gate right Wardtally, at most three attempts, a cancelled login
// counting as one) and the default department. A user without the right ends the program before anything else.
//
//   TdmMain main;
//   if (main.Terminated()) return 1;
//   TdmChargeSheet chargeSheet(main);   // on failure the main module is terminated
//   if (main.Terminated()) return 1;

#include <QObject>

class TdmMain;

class TdmChargeSheet : public QObject
{
    Q_OBJECT
public:
    explicit TdmChargeSheet(TdmMain &AMain, QObject *AOwner = nullptr);
    ~TdmChargeSheet() override;

    void DataModuleCreate();

private:
    TdmMain &FMain;
};

// The program's data module while it runs.
extern TdmChargeSheet *dmChargeSheet;
// Whether the barcode scanner service could be started when the main window was built.
extern bool ScannerAvailable;
