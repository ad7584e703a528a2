#pragma once
// An INI file of sections and keys, kept by QSettings. Section and key names are matched without regard to
// case, as the INI files of the original platform were. Writes reach the file at UpdateFile or destruction.
// A file holding a serialized value ("@Variant(", "@DateTime(") is not read at all: QSettings would decode it
// with lengths taken from the file, and a crafted one asks for gigabytes. Error() then says so, reads give
// their defaults and nothing is written over the file.

#include <QString>
#include <memory>

class QSettings;

class TIniFile
{
public:
    explicit TIniFile(const QString &AFileName);
    ~TIniFile();
    TIniFile(const TIniFile &) = delete;
    TIniFile &operator=(const TIniFile &) = delete;

    QString FileName() const { return FFileName; }
    // Why the file was not read; empty when it was (a missing file reads as empty).
    QString Error() const { return FError; }
    QString ReadString(const QString &ASection, const QString &AIdent, const QString &ADefault) const;
    // ADefault when the key is missing or does not hold a whole number.
    int ReadInteger(const QString &ASection, const QString &AIdent, int ADefault) const;
    void WriteString(const QString &ASection, const QString &AIdent, const QString &AValue);
    void WriteInteger(const QString &ASection, const QString &AIdent, int AValue);
    // Writes the pending changes; false when the file could not be written.
    bool UpdateFile();

private:
    QString Key(const QString &ASection, const QString &AIdent) const;

    QString FFileName;
    QString FError;
    std::unique_ptr<QSettings> FFile;
};
