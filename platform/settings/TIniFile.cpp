#include "TIniFile.h"

#include "SettingsText.h"

#include <QFile>
#include <QSettings>

using namespace settingstext;

namespace {

// The file's values as QSettings would unescape them (continued lines joined, quotes dropped, \x and octal
// escapes decoded), searched for the serialized forms that QSettings decodes with QDataStream. Matching
// anywhere in a line, not just at a value's start, keeps the check simple; no text setting holds these.
bool HoldsSerializedValue(const QString &AFileName)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray raw = file.readAll();
    if (!raw.contains('@') && !raw.contains('\\')) return false;
    const QString text = QString::fromUtf8(raw);
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == '"') continue;
        if (c != '\\' || i + 1 >= text.size()) {
            plain += c;
            continue;
        }
        const QChar next = text[++i];
        if (next == '\n' || next == '\r') {   // a continued line
            if (next == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            continue;
        }
        const bool hex = next == 'x';
        const bool octal = next >= '0' && next <= '7';
        if (!hex && !octal) {
            plain += next;
            continue;
        }
        const int base = hex ? 16 : 8;
        const auto digitOf = [base](QChar ch) {
            const char16_t u = ch.unicode();
            if (u >= '0' && u <= '9' && u - '0' < base) return int(u - '0');
            if (base == 16 && u >= 'a' && u <= 'f') return int(u - 'a' + 10);
            if (base == 16 && u >= 'A' && u <= 'F') return int(u - 'A' + 10);
            return -1;
        };
        if (hex) ++i;
        char32_t code = 0;
        bool any = false;
        for (; i < text.size() && digitOf(text[i]) >= 0; ++i) {
            code = (code * base + char32_t(digitOf(text[i]))) & 0x1FFFFF;
            any = true;
        }
        --i;
        if (any && code <= 0xFFFF) plain += QChar(char16_t(code));
    }
    return plain.contains("@Variant(") || plain.contains("@DateTime(");
}

} // namespace

TIniFile::TIniFile(const QString &AFileName) : FFileName(AFileName)
{
    if (HoldsSerializedValue(AFileName))
        FError = QString("The settings file %1 holds a value that is not text; it was not read.").arg(AFileName);
    else
        FFile = std::make_unique<QSettings>(AFileName, QSettings::IniFormat);
}

TIniFile::~TIniFile() { UpdateFile(); }

// The stored "section/key" for the names asked for; names not stored yet keep the spelling given.
QString TIniFile::Key(const QString &ASection, const QString &AIdent) const
{
    if (!FFile) return {};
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
    if (!FFile) return ADefault;
    return FFile->contains(key) ? Text(FFile->value(key)) : ADefault;
}

int TIniFile::ReadInteger(const QString &ASection, const QString &AIdent, int ADefault) const
{
    int v = ADefault;
    return ToInteger(ReadString(ASection, AIdent, QString()), v) ? v : ADefault;
}

void TIniFile::WriteString(const QString &ASection, const QString &AIdent, const QString &AValue)
{
    if (FFile) FFile->setValue(Key(ASection, AIdent), AValue);
}

void TIniFile::WriteInteger(const QString &ASection, const QString &AIdent, int AValue)
{
    if (FFile) FFile->setValue(Key(ASection, AIdent), AValue);
}

bool TIniFile::UpdateFile()
{
    if (!FFile) return false;
    FFile->sync();
    return FFile->status() == QSettings::NoError;
}
