#pragma once
// "About": the program's file name, its version and legal notice, the operating system's version and the
// signed-in account (domain\account). "Error Report Test" raises an error for the program's error handling.
//
//   TfmHelpAbout about(nullptr);
//   ShowModal(about);

#include <QDialog>

class QLabel;
class QPushButton;

class TfmHelpAbout : public QDialog
{
    Q_OBJECT
public:
    explicit TfmHelpAbout(QWidget *AOwner = nullptr);
    ~TfmHelpAbout() override;

    QLabel *lbApplication, *lbVersion, *lbLegal, *lbOS, *lbCurrentUser;
    QPushButton *btnClose, *btnErrorReportTest;

    // "major.minor.build.platform" of the operating system.
    static QString OSVersionText();
    // Throws "Exeption Report Test".
    void btnErrorReportTestClick();
};
