#pragma once
// Small builders for report templates and row sets in tests.

#include "Report.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <ostream>

// Texts in failure messages as text.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace fixtures {

inline TReportComponent Label(const QString &name, const QString &text, double left, double top, double width = 40,
                              double height = 5)
{
    TReportComponent c;
    c.Kind = TComponentKind::Label;
    c.Name = name;
    c.Text = text;
    c.Left = left;
    c.Top = top;
    c.Width = width;
    c.Height = height;
    return c;
}

inline TReportComponent Field(const QString &name, const QString &field, double left, double top, double width = 40,
                              double height = 5)
{
    TReportComponent c = Label(name, {}, left, top, width, height);
    c.Kind = TComponentKind::Text;
    c.Field = field;
    return c;
}

inline TReportComponent Calc(const QString &name, const QString &field, TCalcType type, TResetOn reset,
                             const QString &group, double left, double top, const QString &format = {})
{
    TReportComponent c = Field(name, field, left, top);
    c.Kind = TComponentKind::Calc;
    c.CalcType = type;
    c.ResetOn = reset;
    c.ResetGroup = group;
    c.DisplayFormat = format;
    return c;
}

inline TReportComponent SysVar(const QString &name, TSystemVar type, double left, double top)
{
    TReportComponent c = Label(name, {}, left, top);
    c.Kind = TComponentKind::SystemVariable;
    c.VarType = type;
    return c;
}

inline TReportBand Band(const QString &name, double height, std::vector<TReportComponent> comps = {})
{
    TReportBand b;
    b.Name = name;
    b.Height = height;
    b.Components = std::move(comps);
    return b;
}

// Rows of (GROUP, NAME, AMOUNT): the given groups, each with `perGroup` rows of amount 1..perGroup.
inline std::shared_ptr<TMemoryPipeline> GroupedRows(const QStringList &groups, int perGroup)
{
    auto p = std::make_shared<TMemoryPipeline>(QList<TPipelineField>{
        {"GRP", TReportFieldType::String}, {"NAME", TReportFieldType::String}, {"AMOUNT", TReportFieldType::Float}});
    for (const QString &g : groups)
        for (int i = 1; i <= perGroup; ++i) p->AppendRow({g, QString("%1-%2").arg(g).arg(i), double(i)});
    return p;
}

// The one text operation of a page with this text; fails the test when there is not exactly one.
inline const TDrawOp &Op(const TReportPage &page, const QString &text)
{
    const auto found = page.FindText(text);
    if (found.size() != 1) {
        ADD_FAILURE() << "page " << page.AbsoluteNo << " has " << found.size() << " texts \"" << text.toStdString()
                      << "\"; it has: " << page.Texts().join(" | ").toStdString();
        static const TDrawOp none;
        return none;
    }
    return *found.front();
}

inline bool Has(const TReportPage &page, const QString &text) { return !page.FindText(text).empty(); }

// The message a report stops with; "(it ran)" when it generated.
inline QString GenerateError(TReport &report)
{
    try {
        report.Generate();
    } catch (const EReportError &e) {
        return e.Message();
    }
    return "(it ran)";
}

// Which page (1-based) shows the text; 0 when none.
inline int PageOf(const TReportDocument &doc, const QString &text)
{
    for (const auto &p : doc.Pages)
        if (Has(p, text)) return p.AbsoluteNo;
    return 0;
}

} // namespace fixtures
