#pragma once
// The database login dialog: user name, password, database and host of the main connection. For an embedded
// database file only the database (the file) is asked: a file has no server, user or password. A server
// connection also shows its TLS mode (empty: the driver's default).

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

class TfmDBParams : public QDialog
{
    Q_OBJECT
public:
    explicit TfmDBParams(QWidget *AOwner = nullptr, bool AEmbedded = false);

    QLineEdit *ebUserName;
    QLineEdit *ebPassword;
    QLineEdit *ebDatabase;
    QLineEdit *ebHost;
    QComboBox *cbSslMode;
    QPushButton *btnOK;
    QPushButton *btnCancel;

protected:
    void showEvent(QShowEvent *event) override;
};

// Shows the dialog filled with the four values; on OK the values as typed are copied back and the result is
// true; on Cancel the arguments are left as they were. AEmbedded asks for the database file alone. With ASslMode
// the TLS mode is shown and returned too; without it the row is hidden.
bool ShowDBParamsDialog(QString &AUserName, QString &APassword, QString &ADatabase, QString &AHost,
                        bool AEmbedded = false, QString *ASslMode = nullptr);
