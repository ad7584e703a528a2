#include "AccountRowColours.h"

#include "Preferences.h"

#include <QApplication>
#include <QPalette>
#include <limits>

const char *const AccountRowColourSection = "PatientTransactions";

const std::array<TAccountRowColourKeys, AccountRowStatusCount> AccountRowColourKeys = {{
    {"CollectionsFont", "CollectionsBkg"},
    {"AttorneyFont", "AttorneyBkg"},
    {"PaidInFullFont", "PadiInFullBkg"},
    {"AppealsFont", "AppealsBkg"},
    {"CheckFont", "CheckBkg"},
    {"WrittenOffFont", "WrittenOffBkg"},
    {"TakebackFont", "TakebackBkg"},
    {"PaymentPlanFont", "PaymentPlanBkg"},
    {"VoidedFont", "VoidedBkg"},
}};

namespace {

// The palette roles standing for the system colours a user may have chosen (index = the colour's low byte).
QColor SystemColour(int AIndex)
{
    const QPalette p = QApplication::palette();
    switch (AIndex) {
    case 13: return p.color(QPalette::Highlight);
    case 14: return p.color(QPalette::HighlightedText);
    case 15: return p.color(QPalette::Button);
    case 16: return p.color(QPalette::Dark);
    case 17: return p.color(QPalette::Disabled, QPalette::Text);
    case 18: return p.color(QPalette::ButtonText);
    case 20: return p.color(QPalette::Light);
    case 21: return p.color(QPalette::Shadow);
    case 22: return p.color(QPalette::Midlight);
    case 23: return p.color(QPalette::ToolTipText);
    case 24: return p.color(QPalette::ToolTipBase);
    default: return {};   // the window and its text, and the rest: the grid's own colours
    }
}

} // namespace

QColor ColorFromColourNumber(qint64 AValue)
{
    const auto bits = quint32(AValue);
    if ((bits & 0xFF000000u) == 0xFF000000u) return SystemColour(int(bits & 0xFFu));
    if (bits & 0xFF000000u) return {};
    return QColor(int(bits & 0xFFu), int((bits >> 8) & 0xFFu), int((bits >> 16) & 0xFFu));
}

qint32 ColourNumberFromColor(const QColor &AColor, qint32 ADefault)
{
    if (!AColor.isValid()) return ADefault;
    const QColor c = AColor.toRgb();
    return qint32(quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16));
}

qint32 ReadColourNumber(const QString &AKey, qint32 ADefault)
{
    bool ok = false;
    const qint64 value = ReadSetting(AccountRowColourSection, AKey).trimmed().toLongLong(&ok);
    if (!ok || value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<quint32>::max())
        return ADefault;
    return qint32(quint32(value));
}

TAccountRowStyles LoadAccountRowStyles()
{
    TAccountRowStyles styles;
    for (int i = 0; i < AccountRowStatusCount; ++i) {
        styles[i].Text = ColorFromColourNumber(ReadColourNumber(AccountRowColourKeys[i].Font, clWindowText));
        styles[i].Background = ColorFromColourNumber(ReadColourNumber(AccountRowColourKeys[i].Background, clWindow));
    }
    return styles;
}

void WriteAccountRowColour(TAccountRowStatus AStatus, const QColor &AFont, const QColor &ABackground)
{
    WriteSetting(AccountRowColourSection, AccountRowColourKeys[AStatus].Font,
                 QString::number(ColourNumberFromColor(AFont, clWindowText)));
    WriteSetting(AccountRowColourSection, AccountRowColourKeys[AStatus].Background,
                 QString::number(ColourNumberFromColor(ABackground, clWindow)));
}
