#include "OrderDisplay.h"

#include <QStringList>

int OrderItemKind(const QString &AOrderType) { return AOrderType.trimmed() == "MEDICATION" ? 0 : 1; }

QString OrderDisplayText(const QString &AOrderType, const QString &AOrderBody, const QString &ADrug, const QString &ADose,
                         const QString &ARoute, const QString &AFrequency, bool APRN, const QString &AComment)
{
    if (OrderItemKind(AOrderType) != 0) return AOrderBody.trimmed();
    QString text = QStringList{ADrug.trimmed(), ADose.trimmed(), ARoute.trimmed(), AFrequency.trimmed()}.join("   ");
    if (APRN) text += "   PRN";
    return text + "\r\n" + AComment.trimmed();
}
