#pragma once
// "Import ICD10": loads a file of ICD-10-CM codes into CODESET (see ICD10Codes.h for the file). The whole file is
// read and checked first; then its new codes are written in one transaction while the count shows every 100 rows.
// "Cancel" (or closing the window) during the import writes nothing. At the end the user is told how many codes were
// inserted, skipped (blank lines, codes already stored) and failed (malformed lines).
//
//   TfmICD10Import import(nullptr, dmMain->MySecurity.DBMaintain);   // Import needs level 2
//   ShowModal(import);

#include "ICD10Codes.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TfmICD10Import : public QDialog
{
    Q_OBJECT
public:
    TfmICD10Import(QWidget *AOwner, int ASecurity);

    QLineEdit *ebFile;
    QToolButton *btnFile;     // the open dialog
    QPushButton *btnImport;
    QPushButton *btnCancel;   // shown while importing
    QPushButton *btnClose;
    QLabel *lbProgress;       // "<n> Records Imported", shown while importing

    bool Importing() const { return FImporting; }
    void btnFileClick();
    void btnImportClick();
    // The last import's counts (all 0 before one ran).
    const TICD10ImportResult &LastResult() const { return FLastResult; }

protected:
    void reject() override;

private:
    bool Progress(int AImported);
    void SetImporting(bool AImporting);

    int FSecurity;
    bool FImporting = false;
    bool FCancelRequested = false;
    TICD10ImportResult FLastResult;
};
