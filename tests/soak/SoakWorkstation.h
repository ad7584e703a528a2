#pragma once
// What the soak programs share: the main database of a workstation's machine settings, as the programs read them.

#include "ConnectionProfile.h"
#include "DbError.h"
#include "TSettings.h"

inline TConnectionProfile WorkstationProfile(const QString &ASettingsFile)
{
    SettingsFileName = ASettingsFile;
    TSettings settings("");
    if (!settings.Load()) throw EDatabaseError(settings.LoadError());
    TConnectionProfile p;
    if (!TryEngineFromName(settings.Engine(), p.Engine)) throw EDatabaseError("The settings name no engine");
    p.Host = settings.Host();
    p.Database = settings.Database();
    p.UserName = settings.UserName();
    p.Password = settings.Password();
    p.SslMode = settings.SslMode();
    p.SslRootCert = settings.SslRootCert();
    return p;
}
