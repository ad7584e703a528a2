#include "TfmDBConnection.h"

#include "ConnectionProfile.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TFormKeys.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfmDBConnection::TfmDBConnection(QWidget *AOwner) : QDialog(AOwner)
{
    ApplyDesignedFont(this);
    setWindowTitle("DB Connection Details");
    tvParams = new TDBGrid(this);
    tvParams->setObjectName("tvParams");
    tvParams->SetColumns({"Param", "Value"});
    memVersion = new QPlainTextEdit(this);
    memVersion->setObjectName("memVersion");
    memVersion->setReadOnly(true);
    memVersion->setMaximumHeight(90);
    memCommandLine = new QPlainTextEdit(this);
    memCommandLine->setObjectName("memCommandLine");
    memCommandLine->setReadOnly(true);
    memCommandLine->setMaximumHeight(70);
    btnOK = DialogButton("&OK", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tvParams, 1);
    layout->addWidget(new QLabel("Database Server Version", this));
    layout->addWidget(memVersion);
    layout->addWidget(new QLabel("Command Line", this));
    layout->addWidget(memCommandLine);
    layout->addLayout(ButtonRow({}, {btnOK}));
    resize(520, 480);
    connect(btnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    auto *keys = new TFormKeys(this);
    keys->Bind(Qt::Key_Return, btnOK);

    memVersion->setPlainText(ServerVersion().left(600));
    for (const auto &[name, value] : ParamRows(ConnectionParams())) tvParams->AddRow({name, value});
    QStringList arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty()) arguments[0] = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
    memCommandLine->setPlainText(MaskedCommandLine(arguments));
}

QList<QPair<QString, QString>> TfmDBConnection::ParamRows(const QStringList &AParams)
{
    QList<QPair<QString, QString>> rows;
    for (const QString &line : AParams) {
        const int eq = line.indexOf('=');
        const QString name = eq < 0 ? line : line.left(eq);
        const QString value = eq < 0 ? QString() : line.mid(eq + 1);
        rows.append({name, name.compare("PASSWORD", Qt::CaseInsensitive) == 0 ? QString("*****") : value});
    }
    return rows;
}

QString TfmDBConnection::MaskedCommandLine(const QStringList &AArguments)
{
    QStringList shown;
    for (int i = 0; i < AArguments.size(); ++i) {
        const QString &arg = AArguments[i];
        if (arg == "-p") {
            shown << arg;
            if (i + 1 < AArguments.size()) {
                shown << "****";
                ++i;
            }
        } else if (arg.startsWith("-p") && i > 0) {
            shown << "-p****";
        } else {
            shown << arg;
        }
    }
    return shown.join(' ').trimmed();
}

QStringList TfmDBConnection::ConnectionParams()
{
    const TConnectionProfile profile = ConnectionProfile(dgMain);
    QStringList params{"DriverName=" + EngineName(profile.Engine), "HostName=" + profile.Host,
                       "DataBase=" + profile.Database, "User_Name=" + profile.UserName,
                       "Password=" + profile.Password};
    if (profile.Port > 0) params.insert(2, "Port=" + QString::number(profile.Port));
    return params;
}

QString TfmDBConnection::ServerVersion()
{
    if (!MainConnection) return QString();
    if (MainConnection->Engine() == TEngine::SQLite)
        return "SQLite " + MainConnection->ExecScalar("select sqlite_version() As SqlVersion").toString();
    return MainConnection->ExecScalar("select version() As SqlVersion").toString();
}
