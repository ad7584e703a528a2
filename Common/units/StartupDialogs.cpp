#include "StartupDialogs.h"

#include <stdexcept>

namespace {

TStartupDialogs &Installed()
{
    static TStartupDialogs dialogs;
    return dialogs;
}

template <class TFunction> TFunction Entry(TFunction TStartupDialogs::*AEntry, const char *AWhat)
{
    const TFunction f = Installed().*AEntry;
    if (!f) throw std::logic_error(std::string("This program cannot show the ") + AWhat + " dialog.");
    return f;
}

} // namespace

void InstallStartupDialogs(const TStartupDialogs &ADialogs)
{
    if (!StartupDialogsInstalled()) Installed() = ADialogs;
}

bool StartupDialogsInstalled() { return Installed().SignIn != nullptr; }

QString AskSignIn() { return Entry(&TStartupDialogs::SignIn, "sign-in")(); }

bool AskConnectionParams(QString &AUserName, QString &APassword, QString &ADatabase, QString &AHost, bool AEmbedded,
                         QString *ASslMode)
{
    return Entry(&TStartupDialogs::ConnectionParams, "connection")(AUserName, APassword, ADatabase, AHost, AEmbedded,
                                                                    ASslMode);
}

int AskDepartment() { return Entry(&TStartupDialogs::SelectDepartment, "department")(); }

bool AskICD10() { return Entry(&TStartupDialogs::ChooseICD10, "code set")(); }
