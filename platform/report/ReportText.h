#pragma once
// Text measuring and value formatting of the report engine. Measuring uses one fixed high resolution, so a
// template breaks its lines the same way on the screen, the printer and in PDF.

#include "Format.h"
#include "ReportTemplate.h"

#include <QStringList>
#include <QVariant>

namespace reporttext {

double LineHeight(const TReportFont &font);   // mm
double TextWidth(const TReportFont &font, const QString &text);   // mm
// Lines of text in a width (mm): breaks at line ends, and at word boundaries when wordWrap is set (a word
// longer than the width is broken inside).
QStringList WrapText(const QString &text, const TReportFont &font, double width, bool wordWrap);

// Display text of a value. typeHint tells how to read a number (a TDateTime for date types); displayFormat
// is a FormatFloat or FormatDateTime pattern, or "yes;no" texts for booleans.
QString FormatValue(const QVariant &value, TReportFieldType typeHint, const QString &displayFormat, const TFormatSettings &fs);

bool IsNumeric(const QVariant &v);
bool IsDateLike(const QVariant &v);
double ToTDateTime(const QVariant &v);   // QDate, QDateTime, QTime, ISO text, or a number
// Equality as group breaks and repeated values see it: NULLs equal each other, numbers compare by value.
bool SameValue(const QVariant &a, const QVariant &b);

} // namespace reporttext

// Bar and space widths in modules, starting with a bar. Throws EReportError for data the symbology
// cannot carry.
namespace barcode {
std::vector<int> Encode(TBarcodeType type, const QString &data);
}
