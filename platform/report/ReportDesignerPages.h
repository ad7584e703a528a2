#pragma once
// The designer's data and code pages, and the field list that both the data page and the design page offer
// for dragging fields onto bands.

#include "ReportDesignModel.h"
#include "ReportPipeline.h"

#include <QTreeWidget>
#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

// Fields of a pipeline, or an error text when they could not be read.
struct TFieldList
{
    QList<TPipelineField> Fields;
    QString Error;
};
using TFieldProvider = std::function<TFieldList(const QString &pipeline)>;

// Pipelines and their fields; a field dragged from here becomes a field component where it is dropped.
class TFieldTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit TFieldTree(QWidget *parent = nullptr);
    // One pipeline's fields, or (with several names) each pipeline as a node with its fields below.
    void Fill(const QStringList &pipelines, const TFieldProvider &provider, bool nodes);

protected:
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;
    QStringList mimeTypes() const override;
};

class TDataPage : public QWidget
{
    Q_OBJECT
public:
    TDataPage(TReportDesignModel &model, TFieldProvider provider, QStringList programPipelines, QWidget *parent = nullptr);

    // Writes what is being typed (SQL text) into the model.
    void CommitEdits();
    void SelectPipeline(const QString &name);
    QString CurrentPipeline() const;
    void RefreshFields();
    // The page's commands, as its buttons and the name field run them. A new query starts empty; a renamed one
    // stays selected; a query that something uses is deleted only after the user agreed. False when nothing
    // was done (the reason shown).
    void NewQuery();
    bool RenameQuery(const QString &newName);
    bool DeleteQuery();

    QListWidget *PipelineList;
    QLineEdit *NameEdit;
    QComboBox *SourceBox;
    QComboBox *MasterBox;
    QPlainTextEdit *SqlEdit;
    QTableWidget *LinkTable;
    TFieldTree *FieldTree;
    QLabel *FieldError;
    QTableWidget *ParamTable;
    QPushButton *NewButton, *DeleteButton, *RefreshButton, *AddParamButton, *DeleteParamButton;

signals:
    void FieldsChanged();   // a pipeline's SQL or name changed: field lists must be read again

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Reload();
    void ShowPipeline();
    void ChangePipeline(const std::function<void(TPipelineDef &)> &change);
    void CommitParams();
    int CurrentIndex() const;   // of the selected pipeline in the template's list; -1 for a program's
    int IndexOf(const QString &name) const;
    int ShownIndex() const;     // of the pipeline the editors show

    TReportDesignModel &FModel;
    TFieldProvider FProvider;
    QStringList FProgramPipelines;
    QString FShown;   // the template pipeline whose SQL and links the editors show
    bool FLoading = false;
};

// Event scripts: the report, bands and components with their events, the script of the one chosen, and the
// registered functions by category as the script language calls them (a double click writes the call at the
// cursor).
class TCodePage : public QWidget
{
    Q_OBJECT
public:
    explicit TCodePage(TReportDesignModel &model, QWidget *parent = nullptr);

    void CommitEdits();
    // Shows an event's script; "Report.GlobalScript" is the declarations. False when there is no such event.
    bool ShowScript(const QString &owner, const QString &event);
    // Compiles the script shown; empty when it is valid, else the message with its line.
    QString CheckScript() const;

    QTreeWidget *EventTree;
    QPlainTextEdit *ScriptEdit;
    QLabel *ScriptTitle;
    QTreeWidget *FunctionTree;   // by category: name, call and result type, as scripts write them
    QPlainTextEdit *FunctionHelp;   // the chosen function's declaration with its parameters' types
    QPushButton *CheckButton;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Reload();
    void FillFunctions();
    void ShowCurrent();

    TReportDesignModel &FModel;
    bool FLoading = false;
    bool FShownGlobal = false;
    TScriptOwner FOwner;
    QString FEvent;
};
