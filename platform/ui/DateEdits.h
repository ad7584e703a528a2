#pragma once
// Date and time edits of the suite. They show a four-digit year in the order of the user's locale and read what
// a person types: a two-digit year, a date without separators, a time as "0800", "8 am" or "20:15", in every
// locale. Text that does not read leaves the value as it was; a save refuses it (CommitPendingEdits).
//
//   deFrom = new TDateEdit(gbFilter);          // instead of QDateEdit
//   teStart = new TTimeEdit(gbTop);            // instead of QTimeEdit

#include <QDateEdit>
#include <QDateTimeEdit>
#include <QTimeEdit>

class TDateEdit : public QDateEdit
{
    Q_OBJECT
public:
    explicit TDateEdit(QWidget *parent = nullptr);
    TDateEdit(const QDate &date, QWidget *parent = nullptr);

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    QDateTime dateTimeFromText(const QString &text) const override;
};

class TTimeEdit : public QTimeEdit
{
    Q_OBJECT
public:
    explicit TTimeEdit(QWidget *parent = nullptr);

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    QDateTime dateTimeFromText(const QString &text) const override;
};

// A date with its time of day, as a grid cell edits it.
class TDateTimeEdit : public QDateTimeEdit
{
    Q_OBJECT
public:
    explicit TDateTimeEdit(QWidget *parent = nullptr);

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    QDateTime dateTimeFromText(const QString &text) const override;
};

// The pattern of TTimeEdit: the locale's short time, without seconds.
QString TimeEditPattern();
// A date-time typed as "<date> <time>", each part as the edits read it; the date alone is midnight.
QDateTime ParseTypedDateTime(const QString &text);
