#pragma once
// "DB Connection Details": the main connection's parameters (the password masked), the database server's
// version and the program's command line (the password argument masked).

#include <QDialog>
#include <QPair>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;
class TDBGrid;

class TfmDBConnection : public QDialog
{
    Q_OBJECT
public:
    // Reads the server version on the main connection: a failing query reaches the caller.
    explicit TfmDBConnection(QWidget *AOwner = nullptr);

    TDBGrid *tvParams;             // "Param", "Value"
    QPlainTextEdit *memVersion;    // "Database Server Version"
    QPlainTextEdit *memCommandLine;
    QPushButton *btnOK;

    // The rows of the parameter grid for "name=value" lines: a parameter named "PASSWORD" in any letter case
    // shows "*****".
    static QList<QPair<QString, QString>> ParamRows(const QStringList &AParams);
    // The program and its arguments as one line, the value after "-p" (or of "-pVALUE") shown as "****".
    static QString MaskedCommandLine(const QStringList &AArguments);
    // The main connection's parameter lines, as the connection was made.
    static QStringList ConnectionParams();
    // The server's version text ("select @@VERSION" of the original server).
    static QString ServerVersion();
};
