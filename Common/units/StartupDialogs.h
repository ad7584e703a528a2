#pragma once
// The dialogs the data modules show while a program starts: sign-in, connection details, the department and the
// code set of a claim. They are windows (Common/forms), which this layer does not link; the windows library
// installs them in every program that links it (Common/forms/StartupDialogsInit.cpp).

#include <QString>

struct TStartupDialogs
{
    // The user name signed in with (the machine's automatic default user needs no dialog); empty when cancelled.
    QString (*SignIn)() = nullptr;
    // The connection details, as ShowDBParamsDialog asks them; false when cancelled.
    bool (*ConnectionParams)(QString &AUserName, QString &APassword, QString &ADatabase, QString &AHost,
                             bool AEmbedded, QString *ASslMode) = nullptr;
    // The chosen department's key, or -1.
    int (*SelectDepartment)() = nullptr;
    // Whether the user chose ICD-10 codes; false when cancelled.
    bool (*ChooseICD10)() = nullptr;
};

// Installs the dialogs unless some are installed already: a report library loaded later, with its own copy of
// the windows, leaves the program's in place.
void InstallStartupDialogs(const TStartupDialogs &ADialogs);
bool StartupDialogsInstalled();

// The installed dialogs. A process that installed none (a command-line tool) gets std::logic_error.
QString AskSignIn();
bool AskConnectionParams(QString &AUserName, QString &APassword, QString &ADatabase, QString &AHost, bool AEmbedded,
                         QString *ASslMode);
int AskDepartment();
bool AskICD10();
