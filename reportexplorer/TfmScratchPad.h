#pragma once
// Two small tools of the "Options" menu. The scratch pad runs SQL as the user typed it (a report writer's tool:
// DBMaintain 2) and shows the tables, their columns and their rows; the log viewer shows a log file, normally
// the report log.

#include "ClientDataSet.h"

#include <QDialog>

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TDBGrid;

// The columns of a table as the scratch pad lists them.
struct TColumnDescription
{
    QString Name;
    int Position = 0;
    bool Nullable = true;
    QString Type;
    int MaxCharLength = 0;   // 0 when not a text column
};
std::vector<TColumnDescription> DescribeColumns(TSQLConnection &AConnection, const QString &ATable);
// The tables offered: every user table whose name does not begin with "~".
QStringList ScratchPadTables(TSQLConnection &AConnection);

class TfmScratchPad : public QDialog
{
    Q_OBJECT
public:
    explicit TfmScratchPad(QWidget *AOwner);
    ~TfmScratchPad() override;

    QTabWidget *Pages;
    QPlainTextEdit *SQLEdit;
    QPushButton *btnQuery, *btnLoad, *btnPrior, *btnNext, *btnClose;
    QComboBox *cbdbTables;
    TDBGrid *gAdHoc, *grdFields, *vgTableData;
    TClientDataSet cdsAdHoc, cdsTableData;

    // True when the statement ran and returned rows; otherwise its error is shown.
    bool btnQueryClick();
    void cbdbTablesClick();
    void btnLoadClick();
};

class TfmLogViewer : public QDialog
{
    Q_OBJECT
public:
    // Throws when the file cannot be read.
    TfmLogViewer(QWidget *AOwner, const QString &AFile);
    QPlainTextEdit *memRAPLog;
    QPushButton *btnClose;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
