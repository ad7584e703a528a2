#include "DateEditText.h"

#include "DateText.h"

#include <QDate>
#include <QLineEdit>

QString EditDateFormat() { return DatePattern(QLocale(), true); }

bool DateFromEdit(const QLineEdit *AEdit, TDateTime &ADate)
{
    const auto date = ParseDateText(AEdit->text());
    if (!date) return false;
    ADate = *date;
    return true;
}

void ShowDateInEdit(QLineEdit *AEdit, TDateTime AValue)
{
    AEdit->setText(AValue > 2.0 ? QLocale().toString(ToQDate(AValue), EditDateFormat()) : QString());
}

QLineEdit *NewDateEdit()
{
    auto *edit = new QLineEdit;
    edit->setPlaceholderText(EditDateFormat());
    return edit;
}
