#include "AccountFormat.h"

#include "ClientDataSet.h"
#include "Format.h"

#include <QTextDocument>

QString ShortDate(TDateTime AValue) { return FormatDateTime("ddddd", AValue, LocaleFormatSettings()); }

QString DocumentNumberText(const QString &ANumber)
{
    QString number = ANumber.trimmed();
    qsizetype zeros = 0;
    while (zeros < number.size() - 1 && number[zeros] == '0') ++zeros;
    return number.mid(zeros);
}

void ShowAsDocumentNumber(TField &AField)
{
    AField.OnGetText = [](const TField &f) { return DocumentNumberText(f.AsString()); };
}

QString ShortDateOf(const TField &AField) { return AField.IsNull() ? QString() : ShortDate(AField.AsDateTime()); }

QString DollarFormatText(Currency AValue) { return FormatCurr("$#0.00", AValue, LocaleFormatSettings()); }

Currency HeaderAmount(const TField &ATotal, const TField &ADiscount, const TField &ATax)
{
    return ATotal.AsCurrency() + ADiscount.AsCurrency() + ATax.AsCurrency();
}

QString NotePlainText(const QByteArray &ANote)
{
    const QString text = QString::fromUtf8(ANote);
    if (!Qt::mightBeRichText(text)) return text;
    QTextDocument doc;
    doc.setHtml(text);
    return doc.toPlainText();
}

void ShowFirstFieldsOnly(TClientDataSet &ADataSet, int AColumns)
{
    // Runs before the grid's model hears of the reopened fields: connected first, called first.
    QObject::connect(&ADataSet, &TClientDataSet::DataReset, &ADataSet, [&ADataSet, AColumns] {
        for (int i = AColumns; i < ADataSet.FieldCount(); ++i) ADataSet.Fields(i).Visible = false;
    });
}
