#include "DateEditText.h"

#include <QDate>
#include <QLineEdit>

const char *const EditDateFormat = "MM/dd/yyyy";

bool DateFromEdit(const QLineEdit *AEdit, TDateTime &ADate)
{
    const QString text = AEdit->text().trimmed();
    for (const char *format : {EditDateFormat, "M/d/yyyy", "yyyy-MM-dd"}) {
        const QDate date = QDate::fromString(text, format);
        if (date.isValid()) {
            ADate = FromQDate(date);
            return true;
        }
    }
    return false;
}

void ShowDateInEdit(QLineEdit *AEdit, TDateTime AValue)
{
    AEdit->setText(AValue > 2.0 ? ToQDate(AValue).toString(EditDateFormat) : QString());
}

QLineEdit *NewDateEdit()
{
    auto *edit = new QLineEdit;
    edit->setPlaceholderText(EditDateFormat);
    return edit;
}
