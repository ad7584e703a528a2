#pragma once
// The report designer ("Report Editor"): design, data, code and preview pages over one report's template.
// It edits a copy of the report's template; Save writes it back into the report and through the template
// store, and closing with unsaved changes asks whether to save them.
//
//   TReportDesigner designer(report);
//   designer.SetTemplateStore(&store);
//   ShowModal(designer);

#include "Report.h"
#include "ReportDesignModel.h"
#include "ReportDesignerPages.h"
#include "ReportTemplateStore.h"

#include <QDialog>
#include <QHash>
#include <map>

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QMenu;
class QStatusBar;
class QTabWidget;
class QToolBar;
class TReportDesignView;
class TReportInspector;
class TReportPreview;

class TReportDesigner : public QDialog
{
    Q_OBJECT
public:
    explicit TReportDesigner(TReport &report, QWidget *parent = nullptr);
    ~TReportDesigner() override;

    void SetTemplateStore(IReportTemplateStore *store) { FStore = store; }
    TReportDesignModel &Model() { return FModel; }

    // Writes the template into the report and through the store. False (the reason shown) when it failed.
    bool Save();
    // Generates the report as designed and shows it on the preview page; false (the reason on the page)
    // when it could not be generated.
    bool RefreshPreview();
    // The fields of a pipeline: the program's row set, or the columns of an SQL pipeline's query, prepared on a
    // read-only connection and never run (remembered until the pipeline's SQL changes or the fields are refreshed).
    TFieldList PipelineFields(const QString &pipeline);
    QStringList FieldNames(const QString &pipeline);
    // What Add Group offers: the fields of the body's data pipeline, or, while it has none, every pipeline's
    // fields as "Pipeline.FIELD".
    QStringList GroupFieldChoices();
    // Adds a group breaking on the chosen field (one of those choices, or typed); a pipeline named with it
    // becomes the body's data pipeline. False (the reason shown) for a field the report does not have.
    bool AddGroup(const QString &choice);

    enum TPage { pgDesign, pgData, pgCode, pgPreview };
    QTabWidget *Pages;
    TReportDesignView *DesignView;
    TReportInspector *Inspector;
    TFieldTree *DataTree;   // the design page's field list
    TDataPage *DataPage;
    TCodePage *CodePage;
    TReportPreview *Preview;
    QLabel *PreviewError;
    QStatusBar *StatusBar;
    QComboBox *BodyBox;    // the report or one of its sub-reports
    QComboBox *ZoomBox;

    // Commands (menus, tool bars and keys).
    QAction *actSave, *actClose;
    QAction *actUndo, *actRedo, *actCut, *actCopy, *actPaste, *actDelete, *actSelectAll, *actBringToFront, *actSendToBack;
    QAction *actTitle, *actSummary, *actPageHeader, *actPageFooter, *actAddGroup, *actDeleteGroup, *actAddChild, *actDeleteChild;
    QAction *actGrid, *actSnap, *actZoomIn, *actZoomOut, *actZoom100, *actZoomWidth;
    std::map<TAlignKind, QAction *> AlignActions;
    std::map<TSizeKind, QAction *> SizeActions;
    QAction *PointerAction;
    std::map<TComponentKind, QAction *> PaletteActions;

public slots:
    void done(int result) override;

private:
    void BuildActions();
    void BuildDesignPage(QWidget *page);
    void UpdateActions();
    void UpdateBodies();
    void UpdateZoomBox();
    void FillDataTree();
    QStringList AllPipelines() const;   // the template's and the program's
    void CommitEdits();
    void PageChanged(int index);
    void ShowContextMenu(const QPoint &globalPos);
    int TargetBand() const;   // where a paste lands

    TReport &FReport;
    TReportDesignModel FModel;
    IReportTemplateStore *FStore = nullptr;
    std::map<QString, TFieldList> FFieldCache;   // by upper-case pipeline name and SQL text
    QMenu *FContextMenu = nullptr;
    QActionGroup *FPaletteGroup = nullptr;
    QToolBar *FPalette = nullptr;
    QLabel *FModifiedLabel = nullptr;
    QLabel *FPositionLabel = nullptr;
};
