#pragma once
// Small fixtures shared by the tests of the common units.

#include "TCryptoAPI.h"
#include "TRegistry.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QString>
#include <gtest/gtest.h>

// Writes values under a machine key ("\Software\Tolvar\", "SOFTWARE\Tolvar\Velmora\DBSettings\DB", ...).
inline void WriteMachine(const QString &key, std::initializer_list<std::pair<const char *, QString>> values)
{
    TRegistry reg;
    reg.RootKey = HKEY_LOCAL_MACHINE;
    ASSERT_TRUE(reg.OpenKey(key, true));
    for (const auto &[name, value] : values) reg.WriteString(name, value);
    ASSERT_TRUE(reg.CloseKey());
}

// Makes the machine database settings unwritable (even for root) by putting a folder where their file goes;
// the other machine stores stay usable.
inline void BlockMachineDBSettings()
{
    const QString file = QSettings(QSettings::NativeFormat, QSettings::SystemScope, "Tolvar", "Velmora").fileName();
    ASSERT_TRUE(QDir().mkpath(file));
}

inline void WriteTextFile(const QString &name, const QByteArray &text)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// The stored (AES) form of a text under the test installation's pass phrase.
inline QString Enc(const QString &s)
{
    QString out;
    EXPECT_EQ(TCryptoAPI::aesEncryptString(s, out), 0);
    return out;
}
