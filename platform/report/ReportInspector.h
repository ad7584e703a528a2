#pragma once
// The property inspector: the properties of the selected components (those they all have), of the selected
// band, or of the report, each with an editor of its kind. A value is written when the editor is left or
// its choice is made; a refused value is reported with the reason and the shown value put back. A pipeline,
// field or group typed in must be one the report has.

#include "ReportDesignModel.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QTableWidget;

class TReportInspector : public QWidget
{
    Q_OBJECT
public:
    explicit TReportInspector(TReportDesignModel &model, QWidget *parent = nullptr);

    // The fields of a pipeline, for the Field choices.
    void SetFieldLister(std::function<QStringList(const QString &pipeline)> lister) { FFieldLister = std::move(lister); }
    // Every pipeline a report can use (the template's and the program's), for the Pipeline choices.
    void SetPipelineLister(std::function<QStringList()> lister) { FPipelineLister = std::move(lister); }

    QTableWidget *Table() const { return FTable; }
    QComboBox *ObjectBox() const { return FObjects; }
    // The row of a property; -1 when not shown.
    int Row(const QString &property) const;
    // Writes a value as its editor would (text, bool, choice index, colour, font); for tests and the designer.
    bool Edit(const QString &property, const QVariant &value);

private:
    struct TRow
    {
        TPropInfo Info;
        QString Shown;   // the value the editor was filled with, as text
    };
    void Refresh();
    void Rebuild();
    void FillObjects();
    QVariant Value(const QString &property) const;   // of the target; invalid when the selection differs
    QWidget *MakeEditor(int row);
    void FillEditor(int row);
    void Commit(const QString &property, const QVariant &value);
    QStringList Choices(const TPropInfo &info) const;
    QString ChoiceProblem(const TPropInfo &info, const QString &value) const;   // empty when the choice is known
    QString Key() const;

    TReportDesignModel &FModel;
    QComboBox *FObjects;
    QTableWidget *FTable;
    std::vector<TRow> FRows;
    QString FKey;   // what the rows were built for
    bool FBusy = false;
    std::function<QStringList(const QString &)> FFieldLister;
    std::function<QStringList()> FPipelineLister;
};

// A modal editor for text of several lines (memo text, expressions); false when cancelled. With a check, OK
// takes only text the check finds no fault in (its message is shown and the editor stays open). Insertables
// are listed beside the text; a double-click (or Enter) on one inserts it at the cursor.
bool EditLongText(QWidget *parent, const QString &caption, QString &text,
                  const std::function<QString(const QString &)> &check = {}, const QStringList &insertables = {});
// What an expression can use: every pipeline's fields as "Pipeline.FIELD", then the calls of the engine's and
// the program's script functions.
QStringList ExpressionInsertables(const QStringList &pipelines, const std::function<QStringList(const QString &)> &fields);
// The check of an expression: its first syntax error with its line, empty when it compiles.
QString ExpressionSyntaxError(const QString &expression);

// Text of a font as the inspector shows it: "Arial, 10 pt, Bold".
QString FontText(const TReportFont &font);
