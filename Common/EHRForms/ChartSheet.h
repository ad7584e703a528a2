#pragma once
// The content of a check-box chart window as data: groups of lines of items (headings, goal lines with their
// "Met"/"Not Met" pair, check boxes, "Other" boxes with their text, free texts, whole numbers), each bound to a
// column of the window's record. The window builds its controls from it (TfmChartSheetForm) and its rules come
// from it, so tests check the rules of every window without widgets:
//
//   TChartFormState s;
//   ConfigureRules(TfmPostOpNursingCarePlan::Sheet(), s);

#include "ChartFormState.h"

#include <QString>
#include <QStringList>
#include <vector>

enum class TChartItemKind { Heading, Label, Outcome, Check, Other, Edit, Number, Memo };

struct TChartItem
{
    TChartItemKind Kind;
    QString Column;       // the record's column; of an outcome, the prefix of its "Met" and "NotMet" columns
    QString Caption;      // a box's caption, a label's or heading's text, an outcome's goal text
    QString Control{};    // the control's name where it is not "ckb" (box) or "eb" (edit) and the column
    QString TextControl{};   // an "Other" box's text edit, where it is not "eb", the column and "Text"
};
using TChartLine = std::vector<TChartItem>;

struct TChartGroup
{
    QString Name;         // "gbComfort"
    QString Caption;
    std::vector<TChartLine> Lines;
    bool Bold = true;     // the caption in bold
    bool Beside = false;  // stands to the right of the group before it
};

struct TChartSheet
{
    QString Caption;      // the window's caption
    std::vector<TChartGroup> Groups;
};

inline TChartItem Heading(const QString &AText) { return {TChartItemKind::Heading, {}, AText}; }
// A label named by `AName` (its control) is enabled and disabled with the state's value of that name.
inline TChartItem Label(const QString &AText, const QString &AName = {}) { return {TChartItemKind::Label, AName, AText, AName}; }
// "Goal/Outcome:", the goal, then the boxes "Met" (<prefix>Met) and "Not Met" (<prefix>NotMet).
inline TChartItem Outcome(const QString &APrefix, const QString &AGoal) { return {TChartItemKind::Outcome, APrefix, AGoal}; }
inline TChartItem Check(const QString &AColumn, const QString &ACaption, const QString &AControl = {})
{
    return {TChartItemKind::Check, AColumn, ACaption, AControl};
}
// The box of <column> and the text edit of <column>Text beside it.
inline TChartItem Other(const QString &AColumn, const QString &ACaption = "Other", const QString &ATextControl = {})
{
    return {TChartItemKind::Other, AColumn, ACaption, {}, ATextControl};
}
inline TChartItem Edit(const QString &AColumn) { return {TChartItemKind::Edit, AColumn, {}}; }
inline TChartItem Number(const QString &AColumn) { return {TChartItemKind::Number, AColumn, {}}; }
// A text of several lines ("mem" and the column).
inline TChartItem Memo(const QString &AColumn, const QString &AControl = {}) { return {TChartItemKind::Memo, AColumn, {}, AControl}; }
inline TChartItem Edit(const QString &AColumn, const QString &AControl) { return {TChartItemKind::Edit, AColumn, {}, AControl}; }

// The sheet with the named groups standing to the right of the group before each.
TChartSheet WithGroupsBeside(TChartSheet ASheet, const QStringList &AGroups);

// The exclusive pairs of the outcomes and the texts of the "Other" boxes.
void ConfigureRules(const TChartSheet &ASheet, TChartFormState &AState);
// Every column the sheet shows, in sheet order.
QStringList SheetColumns(const TChartSheet &ASheet);
// The name of an item's control (the box of an "Other"); of an outcome, its "Met" box.
QString ControlName(const TChartItem &AItem);
QString TextControlName(const TChartItem &AItem);   // an "Other" item's text edit
