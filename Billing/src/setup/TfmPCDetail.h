#pragma once
// "Environment Detail": the desktop's work area, the machine's memory and the program's name and version, and a
// button that raises an error on purpose so that the error handling can be tried out.

#include "TfmBaseModalForm.h"

class QLabel;
class QPushButton;

class TfmPCDetail : public TfmBaseModalForm
{
    Q_OBJECT
public:
    explicit TfmPCDetail(QWidget *AOwner = nullptr);

    QLabel *lbScreenRes;
    QLabel *lbMemory;
    QLabel *lbAppName;
    QPushButton *btnBugReportTest;

    // Raises "Testing the bug report system." for the application's error handling.
    void btnBugReportTestClick();
    // The total physical memory in bytes, or the operating system's message when it cannot be read.
    static QString TotalMemoryText();

protected:
    bool ValidateAndSave() override { return true; }
};
