#pragma once
// Where a designer loads and saves the template it edits: one row of the template store (RPT_ITEM), its name
// and its template blob. The report forms and the report explorer implement it over their own datasets, so the
// designer knows no SQL.

#include <QByteArray>
#include <QString>

class IReportTemplateStore
{
public:
    virtual ~IReportTemplateStore() = default;
    virtual QString TemplateName() const = 0;
    // The stored template; empty while none is stored.
    virtual QByteArray LoadTemplate() = 0;
    // Writes the name and the template, with the row's size and time of change. Throws (a std::exception
    // with the reason) when the row could not be written.
    virtual void SaveTemplate(const QString &name, const QByteArray &blob) = 0;
};
