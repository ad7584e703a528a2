#pragma once
// "Text File Viewer": shows a text file (as a rule a written interchange file) line by line. Edits are not saved.

#include <QDialog>
#include <QString>

class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QWidget;

class TfmTextFileViewer : public QDialog
{
    Q_OBJECT
public:
    // Throws std::runtime_error when the file cannot be read.
    TfmTextFileViewer(QWidget *AOwner, const QString &AFileName);

    QWidget *pnBottom;
    QWidget *RzPanel1;
    QPushButton *btnClose;
    QWidget *pnText;
    QGroupBox *gbText;
    QPlainTextEdit *memFileLines;
};
