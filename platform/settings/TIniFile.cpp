#include "TIniFile.h"

#include "SettingsText.h"

#include <QSettings>

using namespace settingstext;

TIniFile::TIniFile(const QString &AFileName)
    : FFileName(AFileName), FFile(std::make_unique<QSettings>(AFileName, QSettings::IniFormat))
{
}

TIniFile::~TIniFile() { UpdateFile(); }

// The stored "section/key" for the names asked for; names not stored yet keep the spelling given.
QString TIniFile::Key(const QString &ASection, const QString &AIdent) const
{
    QString section = FindGroup(*FFile, ASection);
    if (section.isEmpty()) return ASection + '/' + AIdent;
    FFile->beginGroup(section);
    const QString ident = FindKey(*FFile, AIdent);
    FFile->endGroup();
    return section + '/' + (ident.isEmpty() ? AIdent : ident);
}

QString TIniFile::ReadString(const QString &ASection, const QString &AIdent, const QString &ADefault) const
{
    const QString key = Key(ASection, AIdent);
    return FFile->contains(key) ? Text(FFile->value(key)) : ADefault;
}

int TIniFile::ReadInteger(const QString &ASection, const QString &AIdent, int ADefault) const
{
    int v = ADefault;
    return ToInteger(ReadString(ASection, AIdent, QString()), v) ? v : ADefault;
}

void TIniFile::WriteString(const QString &ASection, const QString &AIdent, const QString &AValue)
{
    FFile->setValue(Key(ASection, AIdent), AValue);
}

void TIniFile::WriteInteger(const QString &ASection, const QString &AIdent, int AValue)
{
    FFile->setValue(Key(ASection, AIdent), AValue);
}

bool TIniFile::UpdateFile()
{
    FFile->sync();
    return FFile->status() == QSettings::NoError;
}
