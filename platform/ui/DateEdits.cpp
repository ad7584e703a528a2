#include "DateEdits.h"

#include "DateText.h"

#include <QLineEdit>
#include <QRegularExpression>

namespace {
// Text the base class does not take but our reader does is acceptable; anything else is still being typed,
// which a save refuses with its message instead of the keyboard refusing the key.
// Text our reader takes is acceptable. The base class may rewrite the text it judges: only what it takes
// unchanged is acceptable too; anything else is still being typed, and a save refuses it with its message.
QValidator::State Judge(bool AReads, QValidator::State ABase, bool AUnchanged)
{
    return AReads || (ABase == QValidator::Acceptable && AUnchanged) ? QValidator::Acceptable : QValidator::Intermediate;
}

QDateTime AtMidnight(const QDate &date) { return QDateTime(date, QTime(0, 0)); }
} // namespace

QString TimeEditPattern()
{
    QString pattern = QLocale().timeFormat(QLocale::ShortFormat);
    static const QRegularExpression seconds("[:.]s+");
    return pattern.remove(seconds);
}

QDateTime ParseTypedDateTime(const QString &text)
{
    const QString t = text.trimmed();
    if (const auto day = ParseDateText(t)) return AtMidnight(ToQDate(*day));
    // The date is the text up to the first blank; the time the rest.
    const int blank = t.indexOf(QRegularExpression("\\s"));
    if (blank < 0) return {};
    const auto day = ParseDateText(t.left(blank));
    const auto time = ParseTimeText(t.mid(blank + 1));
    if (!day || !time) return {};
    return ToQDateTime(*day + *time);
}

// The value changes once the typing is done (Enter, leaving the edit, a save), never on a half-typed "8".
TDateEdit::TDateEdit(QWidget *parent) : QDateEdit(parent)
{
    setDisplayFormat(DatePattern());
    setKeyboardTracking(false);
}

TDateEdit::TDateEdit(const QDate &date, QWidget *parent) : TDateEdit(parent) { setDate(date); }

QValidator::State TDateEdit::validate(QString &input, int &pos) const
{
    QString copy = input;
    const QValidator::State base = QDateEdit::validate(copy, pos);
    return Judge(ParseDateText(input).has_value(), base, copy == input);
}

QDateTime TDateEdit::dateTimeFromText(const QString &text) const
{
    if (const auto day = ParseDateText(text)) return AtMidnight(ToQDate(*day));
    return QDateEdit::dateTimeFromText(text);
}

TTimeEdit::TTimeEdit(QWidget *parent) : QTimeEdit(parent)
{
    setDisplayFormat(TimeEditPattern());
    setKeyboardTracking(false);
}

QValidator::State TTimeEdit::validate(QString &input, int &pos) const
{
    QString copy = input;
    const QValidator::State base = QTimeEdit::validate(copy, pos);
    return Judge(ParseTimeText(input).has_value(), base, copy == input);
}

QDateTime TTimeEdit::dateTimeFromText(const QString &text) const
{
    if (const auto time = ParseTimeText(text)) return QDateTime(date(), ToQTime(*time));
    return QTimeEdit::dateTimeFromText(text);
}

TDateTimeEdit::TDateTimeEdit(QWidget *parent) : QDateTimeEdit(parent)
{
    setDisplayFormat(DatePattern() + " " + TimeEditPattern());
    setKeyboardTracking(false);
}

QValidator::State TDateTimeEdit::validate(QString &input, int &pos) const
{
    QString copy = input;
    const QValidator::State base = QDateTimeEdit::validate(copy, pos);
    return Judge(ParseTypedDateTime(input).isValid(), base, copy == input);
}

QDateTime TDateTimeEdit::dateTimeFromText(const QString &text) const
{
    if (const QDateTime typed = ParseTypedDateTime(text); typed.isValid()) return typed;
    return QDateTimeEdit::dateTimeFromText(text);
}
