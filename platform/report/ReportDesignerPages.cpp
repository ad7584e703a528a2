#include "ReportDesignerPages.h"

#include "Dialogs.h"
#include "ReportDesignView.h"
#include "ReportFunctions.h"
#include "ReportScript.h"

#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <set>

namespace {
constexpr int DataRole = Qt::UserRole + 1;

QTableWidget *MakeTable(const QStringList &headers, QWidget *parent)
{
    auto *t = new QTableWidget(0, int(headers.size()), parent);
    t->setHorizontalHeaderLabels(headers);
    t->horizontalHeader()->setStretchLastSection(true);
    t->verticalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(22);
    return t;
}

QString Cell(const QTableWidget *t, int row, int col)
{
    const QTableWidgetItem *item = t->item(row, col);
    return item ? item->text().trimmed() : QString();
}

QSplitter *Split(Qt::Orientation o, QWidget *parent, std::initializer_list<std::pair<QWidget *, int>> parts)
{
    auto *split = new QSplitter(o, parent);
    int i = 0;
    for (const auto &[w, stretch] : parts) {
        split->addWidget(w);
        split->setStretchFactor(i++, stretch);
    }
    return split;
}

QLabel *Caption(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}
} // namespace

// ---------------------------------------------------------------- field list

TFieldTree::TFieldTree(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderLabels({"Field", "Type"});
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setSelectionMode(QAbstractItemView::SingleSelection);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
}

void TFieldTree::Fill(const QStringList &pipelines, const TFieldProvider &provider, bool nodes)
{
    clear();
    for (const QString &name : pipelines) {
        QTreeWidgetItem *parent = nullptr;
        if (nodes) {
            parent = new QTreeWidgetItem(this, {name});
            parent->setFlags(Qt::ItemIsEnabled);
        }
        const TFieldList list = provider(name);
        for (const TPipelineField &f : list.Fields) {
            const QStringList texts{f.Name, FieldTypeName(f.Type)};
            auto *item = parent ? new QTreeWidgetItem(parent, texts) : new QTreeWidgetItem(this, texts);
            item->setData(0, DataRole, QString("%1\t%2\t%3").arg(name, f.Name, FieldTypeName(f.Type)));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        }
        if (parent && !list.Error.isEmpty()) {
            auto *err = new QTreeWidgetItem(parent, {list.Error});
            err->setFlags(Qt::ItemIsEnabled);
            err->setForeground(0, Qt::darkRed);
            err->setToolTip(0, list.Error);   // the list is narrow; the reason is read in full here
            err->setFirstColumnSpanned(true);
        }
    }
    expandAll();
}

QStringList TFieldTree::mimeTypes() const { return {TReportDesignView::FieldMimeType}; }

QMimeData *TFieldTree::mimeData(const QList<QTreeWidgetItem *> &items) const
{
    if (items.isEmpty() || items.front()->data(0, DataRole).toString().isEmpty()) return nullptr;
    auto *data = new QMimeData;
    data->setData(TReportDesignView::FieldMimeType, items.front()->data(0, DataRole).toString().toUtf8());
    data->setText(items.front()->text(0));
    return data;
}

// ---------------------------------------------------------------- data page

TDataPage::TDataPage(TReportDesignModel &model, TFieldProvider provider, QStringList programPipelines, QWidget *parent)
    : QWidget(parent), FModel(model), FProvider(std::move(provider)), FProgramPipelines(std::move(programPipelines))
{
    PipelineList = new QListWidget(this);
    NewButton = new QPushButton("&New Query", this);
    DeleteButton = new QPushButton("&Delete", this);
    auto *left = new QWidget(this);
    auto *ll = new QVBoxLayout(left);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->addWidget(Caption("Data Pipelines", left));
    ll->addWidget(PipelineList, 1);
    auto *lb = new QHBoxLayout;
    lb->addWidget(NewButton);
    lb->addWidget(DeleteButton);
    ll->addLayout(lb);

    NameEdit = new QLineEdit(this);
    SourceBox = new QComboBox(this);
    SourceBox->addItems({"Program", "SQL"});
    SourceBox->setToolTip("Program: the rows the program hands to the report by this name. SQL: a query on the database.");
    MasterBox = new QComboBox(this);
    SqlEdit = new QPlainTextEdit(this);
    SqlEdit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    SqlEdit->setPlaceholderText("SELECT ... FROM ... WHERE COLUMN = :PARAMETER");
    SqlEdit->installEventFilter(this);
    LinkTable = MakeTable({"Master Field", "Detail Field"}, this);
    FieldTree = new TFieldTree(this);
    FieldError = new QLabel(this);
    FieldError->setWordWrap(true);
    FieldError->setStyleSheet("color: darkred");
    RefreshButton = new QPushButton("&Refresh Fields", this);
    auto *form = new QFormLayout;
    form->addRow("Name", NameEdit);
    form->addRow("Source", SourceBox);
    form->addRow("Master", MasterBox);
    auto *middle = new QWidget(this);
    auto *ml = new QVBoxLayout(middle);
    ml->setContentsMargins(0, 0, 0, 0);
    ml->addLayout(form);
    ml->addWidget(Caption("SQL", middle));
    ml->addWidget(SqlEdit, 3);
    ml->addWidget(Caption("Master-detail links", middle));
    ml->addWidget(LinkTable, 1);
    auto *right = new QWidget(this);
    auto *rl = new QVBoxLayout(right);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->addWidget(Caption("Fields (drag onto a band)", right));
    rl->addWidget(FieldTree, 1);
    rl->addWidget(FieldError);
    rl->addWidget(RefreshButton);

    ParamTable = MakeTable({"Parameter", "Type", "Value"}, this);
    ParamTable->setToolTip("Types: " + TemplateEnumNames<TReportFieldType>().mid(1).join(", "));
    AddParamButton = new QPushButton("&Add Parameter", this);
    DeleteParamButton = new QPushButton("Remove Parameter", this);
    auto *bottom = new QWidget(this);
    auto *bl = new QVBoxLayout(bottom);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->addWidget(Caption("Report Parameters", bottom));
    bl->addWidget(ParamTable, 1);
    auto *pb = new QHBoxLayout;
    pb->addWidget(AddParamButton);
    pb->addWidget(DeleteParamButton);
    pb->addStretch();
    bl->addLayout(pb);

    QSplitter *top = Split(Qt::Horizontal, this, {{left, 0}, {middle, 3}, {right, 1}});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Split(Qt::Vertical, this, {{top, 3}, {bottom, 1}}));

    connect(PipelineList, &QListWidget::currentRowChanged, this, [this] {
        if (FLoading) return;
        CommitEdits();   // into the pipeline shown until now
        ShowPipeline();
    });
    connect(NewButton, &QPushButton::clicked, this, [this] { NewQuery(); });
    connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteQuery(); });
    connect(NameEdit, &QLineEdit::editingFinished, this, [this] {
        if (FLoading || ShownIndex() < 0 || NameEdit->text().trimmed() == FShown) return;
        RenameQuery(NameEdit->text());
    });
    connect(SourceBox, &QComboBox::activated, this, [this](int index) { ChangePipeline([index](TPipelineDef &p) { p.Source = TPipelineSource(index); }); });
    connect(MasterBox, &QComboBox::textActivated, this, [this](const QString &text) { ChangePipeline([text](TPipelineDef &p) { p.Master = text; }); });
    connect(LinkTable, &QTableWidget::cellChanged, this, [this] {
        if (FLoading) return;
        std::vector<TPipelineLink> links;
        for (int r = 0; r < LinkTable->rowCount(); ++r)
            if (!Cell(LinkTable, r, 0).isEmpty() || !Cell(LinkTable, r, 1).isEmpty()) links.push_back({Cell(LinkTable, r, 0), Cell(LinkTable, r, 1)});
        ChangePipeline([&links](TPipelineDef &p) { p.Links = links; });
    });
    connect(RefreshButton, &QPushButton::clicked, this, [this] {
        CommitEdits();
        emit FieldsChanged();
        RefreshFields();
    });
    connect(ParamTable, &QTableWidget::cellChanged, this, [this] {
        if (!FLoading) CommitParams();
    });
    connect(AddParamButton, &QPushButton::clicked, this, [this] {
        auto params = FModel.Template().Parameters;
        TReportParameter p;
        for (int i = 1;; ++i)
            if (!FModel.Template().FindParameter(QString("PARAM%1").arg(i))) {
                p.Name = QString("PARAM%1").arg(i);
                break;
            }
        params.push_back(p);
        FModel.SetParameters(params);
    });
    connect(DeleteParamButton, &QPushButton::clicked, this, [this] {
        const int row = ParamTable->currentRow();
        auto params = FModel.Template().Parameters;
        if (row < 0 || row >= int(params.size())) return;
        params.erase(params.begin() + row);
        FModel.SetParameters(params);
    });
    FModel.AddListener([this](bool changed) {
        if (!changed) return;
        if (FLoading) QTimer::singleShot(0, this, [this] { Reload(); });
        else Reload();
    });
    Reload();
}

int TDataPage::CurrentIndex() const
{
    const QListWidgetItem *item = PipelineList->currentItem();
    return item ? IndexOf(item->data(DataRole).toString()) : -1;
}

int TDataPage::IndexOf(const QString &name) const
{
    const auto &list = FModel.Template().Pipelines;
    for (size_t i = 0; i < list.size(); ++i)
        if (!name.isEmpty() && list[i].Name == name) return int(i);
    return -1;
}

int TDataPage::ShownIndex() const { return IndexOf(FShown); }

QString TDataPage::CurrentPipeline() const
{
    const QListWidgetItem *item = PipelineList->currentItem();
    return item ? item->data(DataRole).toString() : QString();
}

void TDataPage::SelectPipeline(const QString &name)
{
    for (int i = 0; i < PipelineList->count(); ++i)
        if (PipelineList->item(i)->data(DataRole).toString().compare(name, Qt::CaseInsensitive) == 0) PipelineList->setCurrentRow(i);
}

void TDataPage::NewQuery()
{
    CommitEdits();
    auto list = FModel.Template().Pipelines;
    TPipelineDef def;
    def.Name = FModel.UniqueName("Query");
    def.Source = TPipelineSource::Sql;
    list.push_back(def);
    FModel.SetPipelines(list);
    SelectPipeline(def.Name);
    NameEdit->setFocus();
    NameEdit->selectAll();
}

bool TDataPage::RenameQuery(const QString &newName)
{
    const QString old = FShown;
    if (ShownIndex() < 0) return false;
    // The renamed query stays the one shown and selected once the list is filled again.
    FShown = newName.trimmed();
    if (!FModel.RenamePipeline(old, newName)) {
        FShown = old;
        MessageDlg(FModel.LastError(), mtError, mbOK, this);
        const QSignalBlocker block(NameEdit);
        NameEdit->setText(old);
        return false;
    }
    SelectPipeline(FShown);
    emit FieldsChanged();
    return true;
}

bool TDataPage::DeleteQuery()
{
    const int i = CurrentIndex();
    if (i < 0) return false;
    CommitEdits();
    auto list = FModel.Template().Pipelines;
    const QString name = list[size_t(i)].Name;
    const QStringList users = FModel.PipelineUsers(name);
    if (!users.isEmpty() &&
        MessageDlg(QString("The data pipeline %1 is used by:\n    %2\n\nDelete it anyway? What uses it will stop working until it is "
                           "given another pipeline.")
                       .arg(name, users.join("\n    ")),
                   mtConfirmation, mbYesNo, this) != mrYes)
        return false;
    list.erase(list.begin() + i);
    FShown.clear();
    FModel.SetPipelines(list);
    emit FieldsChanged();
    return true;
}

void TDataPage::Reload()
{
    const QString current = !FShown.isEmpty() ? FShown : CurrentPipeline();
    FLoading = true;
    PipelineList->clear();
    for (const auto &p : FModel.Template().Pipelines) {
        auto *item = new QListWidgetItem(p.Name, PipelineList);
        item->setData(DataRole, p.Name);
    }
    for (const QString &name : FProgramPipelines) {
        if (FModel.Template().FindPipeline(name)) continue;
        auto *item = new QListWidgetItem(name + " (from the program)", PipelineList);
        item->setData(DataRole, name);
    }
    int row = 0;
    for (int i = 0; i < PipelineList->count(); ++i)
        if (PipelineList->item(i)->data(DataRole).toString() == current) row = i;
    if (PipelineList->count() > 0) PipelineList->setCurrentRow(row);
    ParamTable->setRowCount(int(FModel.Template().Parameters.size()));
    for (int r = 0; r < ParamTable->rowCount(); ++r) {
        const TReportParameter &p = FModel.Template().Parameters[size_t(r)];
        ParamTable->setItem(r, 0, new QTableWidgetItem(p.Name));
        ParamTable->setItem(r, 1, new QTableWidgetItem(FieldTypeName(p.DataType)));
        ParamTable->setItem(r, 2, new QTableWidgetItem(p.Value.toString()));
    }
    FLoading = false;
    ShowPipeline();
}

void TDataPage::ShowPipeline()
{
    FLoading = true;
    const int i = CurrentIndex();
    const QString name = CurrentPipeline();
    const TPipelineDef *def = i >= 0 ? &FModel.Template().Pipelines[size_t(i)] : nullptr;
    FShown = def ? def->Name : QString();
    NameEdit->setText(def ? def->Name : name);
    NameEdit->setEnabled(def);
    SourceBox->setCurrentIndex(def ? int(def->Source) : 0);
    SourceBox->setEnabled(def);
    MasterBox->clear();
    MasterBox->addItem(QString());
    for (const auto &p : FModel.Template().Pipelines)
        if (p.Name != name) MasterBox->addItem(p.Name);
    MasterBox->setCurrentText(def ? def->Master : QString());
    MasterBox->setEnabled(def);
    if (SqlEdit->toPlainText() != (def ? def->Sql : QString())) SqlEdit->setPlainText(def ? def->Sql : QString());
    SqlEdit->setEnabled(def && def->Source == TPipelineSource::Sql);
    LinkTable->setRowCount(def ? int(def->Links.size()) + 1 : 0);
    for (int r = 0; def && r < int(def->Links.size()); ++r) {
        LinkTable->setItem(r, 0, new QTableWidgetItem(def->Links[size_t(r)].MasterField));
        LinkTable->setItem(r, 1, new QTableWidgetItem(def->Links[size_t(r)].DetailField));
    }
    LinkTable->setEnabled(def);
    DeleteButton->setEnabled(def);
    FLoading = false;
    RefreshFields();
}

void TDataPage::RefreshFields()
{
    const QString name = CurrentPipeline();
    FieldTree->Fill(name.isEmpty() ? QStringList() : QStringList{name}, FProvider, false);
    FieldError->setText(name.isEmpty() ? QString() : FProvider(name).Error);
}

void TDataPage::ChangePipeline(const std::function<void(TPipelineDef &)> &change)
{
    const int i = ShownIndex();
    if (i < 0 || FLoading) return;
    auto list = FModel.Template().Pipelines;
    change(list[size_t(i)]);
    FLoading = true;
    FModel.SetPipelines(list);
    FLoading = false;
    emit FieldsChanged();
}

void TDataPage::CommitEdits()
{
    // Into the pipeline the editor shows, which is no longer the selected one while the selection changes.
    const int i = ShownIndex();
    if (i < 0 || FLoading || SqlEdit->toPlainText() == FModel.Template().Pipelines[size_t(i)].Sql) return;
    const QString sql = SqlEdit->toPlainText();
    ChangePipeline([&sql](TPipelineDef &p) { p.Sql = sql; });
}

namespace {

// Why a parameter row cannot be taken; empty when it can.
QString ParameterProblem(const TReportParameter &p, const QString &typeText, const QString &valueText,
                         const std::vector<TReportParameter> &before)
{
    static const QRegularExpression ident("^[A-Za-z_][A-Za-z0-9_]*$");
    if (!ident.match(p.Name).hasMatch()) return QString("\"%1\" is not a valid parameter name (letters, digits and _).").arg(p.Name);
    for (const auto &o : before)
        if (o.Name.compare(p.Name, Qt::CaseInsensitive) == 0) return QString("The parameter name %1 is used twice.").arg(p.Name);
    if (p.DataType == TReportFieldType::Unknown || p.DataType == TReportFieldType::Blob)
        return QString("\"%1\" is not a parameter type: it must be one of %2.")
            .arg(typeText, TemplateEnumNames<TReportFieldType>().mid(1, 8).join(", "));
    if (valueText.isEmpty()) return {};
    bool ok = true;
    const QString number = QString(valueText).replace(',', '.');
    switch (p.DataType) {
    case TReportFieldType::Integer: number.toLongLong(&ok); break;
    case TReportFieldType::Float:
    case TReportFieldType::Currency: number.toDouble(&ok); break;
    case TReportFieldType::Boolean: ok = QStringList{"true", "false", "1", "0"}.contains(valueText.toLower()); break;
    case TReportFieldType::Date:
    case TReportFieldType::DateTime:
    case TReportFieldType::Time:
        ok = QDateTime::fromString(valueText, Qt::ISODate).isValid() || QDate::fromString(valueText, Qt::ISODate).isValid() ||
             QTime::fromString(valueText, Qt::ISODate).isValid();
        break;
    default: break;
    }
    if (ok) return {};
    return QString("%1 is not a valid value for the %2 parameter %3%4.")
        .arg(valueText, FieldTypeName(p.DataType), p.Name,
             p.DataType == TReportFieldType::Boolean ? ": it must be true or false"
             : p.DataType >= TReportFieldType::Date  ? ": write a date as 2025-01-31 (and a time as 2025-01-31T14:30)"
                                                     : ": it must be a number");
}

} // namespace

void TDataPage::CommitParams()
{
    std::vector<TReportParameter> params;
    for (int r = 0; r < ParamTable->rowCount(); ++r) {
        TReportParameter p;
        p.Name = Cell(ParamTable, r, 0);
        const QString typeText = Cell(ParamTable, r, 1);
        p.DataType = typeText.isEmpty() ? TReportFieldType::String : FieldTypeFromName(typeText);
        const QString value = ParamTable->item(r, 2) ? ParamTable->item(r, 2)->text() : QString();
        if (const QString problem = ParameterProblem(p, typeText, value, params); !problem.isEmpty()) {
            MessageDlg(problem, mtError, mbOK, this);
            QTimer::singleShot(0, this, [this] { Reload(); });   // the table shows the report's parameters again
            return;
        }
        if (!value.isEmpty()) p.Value = value;
        params.push_back(p);
    }
    FLoading = true;
    FModel.SetParameters(params);
    FLoading = false;
}

bool TDataPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == SqlEdit && event->type() == QEvent::FocusOut) CommitEdits();
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- code page

namespace {
const char *const GlobalEvent = "GlobalScript";
}

TCodePage::TCodePage(TReportDesignModel &model, QWidget *parent) : QWidget(parent), FModel(model)
{
    EventTree = new QTreeWidget(this);
    EventTree->setHeaderLabel("Events");
    ScriptTitle = Caption(QString(), this);
    ScriptEdit = new QPlainTextEdit(this);
    ScriptEdit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    ScriptEdit->setTabStopDistance(4 * QFontMetricsF(ScriptEdit->font()).horizontalAdvance(' '));
    ScriptEdit->installEventFilter(this);
    ScriptEdit->setEnabled(false);
    CheckButton = new QPushButton("Check &Syntax", this);
    FunctionTree = new QTreeWidget(this);
    FunctionTree->setHeaderLabels({"Function", "Call", "Returns"});
    FunctionTree->setToolTip("Double-click to write the call at the cursor");
    FunctionHelp = new QPlainTextEdit(this);
    FunctionHelp->setReadOnly(true);
    FunctionHelp->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    FunctionHelp->setPlaceholderText("Choose a function to see how a script calls it.");
    auto *functions = Split(Qt::Vertical, this, {{FunctionTree, 3}, {FunctionHelp, 1}});

    auto *middle = new QWidget(this);
    auto *ml = new QVBoxLayout(middle);
    ml->setContentsMargins(0, 0, 0, 0);
    ml->addWidget(ScriptTitle);
    ml->addWidget(ScriptEdit, 1);
    auto *mb = new QHBoxLayout;
    mb->addWidget(CheckButton);
    mb->addStretch();
    ml->addLayout(mb);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Split(Qt::Horizontal, this, {{EventTree, 0}, {middle, 3}, {functions, 2}}));

    connect(EventTree, &QTreeWidget::currentItemChanged, this, [this] {
        if (FLoading) return;
        CommitEdits();
        ShowCurrent();
    });
    connect(CheckButton, &QPushButton::clicked, this, [this] {
        const QString error = CheckScript();
        MessageDlg(error.isEmpty() ? QString("The script has no syntax errors.") : error, error.isEmpty() ? mtInformation : mtError, mbOK, this);
    });
    connect(FunctionTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (!item->parent() || !ScriptEdit->isEnabled()) return;
        QTextCursor cursor = ScriptEdit->textCursor();
        cursor.insertText(item->text(1));
        ScriptEdit->setTextCursor(cursor);
        ScriptEdit->setFocus();
    });
    connect(FunctionTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        FunctionHelp->setPlainText(item && item->parent() ? item->toolTip(0) : QString());
    });
    FModel.AddListener([this](bool changed) {
        if (!changed) return;
        if (FLoading) QTimer::singleShot(0, this, [this] { Reload(); });
        else Reload();
    });
    FillFunctions();
    Reload();
}

void TCodePage::FillFunctions()
{
    FunctionTree->clear();
    std::map<QString, QTreeWidgetItem *> categories;
    std::set<QString> seen;
    auto add = [&](const TraRegisteredFunction &f) {
        if (!seen.insert(f.Name.toUpper()).second) return;
        QTreeWidgetItem *&cat = categories[f.Category()];
        if (!cat) {
            cat = new QTreeWidgetItem(FunctionTree, {f.Category()});
            cat->setFlags(Qt::ItemIsEnabled);
        }
        auto *item = new QTreeWidgetItem(cat, {f.Name, ScriptCall(f.Signature), ScriptResultType(f.Signature)});
        const QString declaration = ScriptDeclaration(f.Signature, f.Category());
        for (int column = 0; column < 3; ++column) item->setToolTip(column, declaration);
    };
    // A program's function replaces a built-in one of the same name, as the script engine does.
    for (const auto &f : TraFunctionRegistry::Instance().Functions()) add(f);
    for (const auto &f : BuiltInReportFunctions()) add(f);
    FunctionTree->sortItems(0, Qt::AscendingOrder);
    FunctionTree->expandAll();
    FunctionTree->resizeColumnToContents(0);
}

void TCodePage::Reload()
{
    // Keep the event being edited chosen.
    const bool global = FShownGlobal;
    const TScriptOwner owner = FOwner;
    const QString event = FEvent;
    FLoading = true;
    EventTree->clear();
    QTreeWidgetItem *select = nullptr;
    auto addEvents = [&](QTreeWidgetItem *parent, const TScriptOwner &o) {
        for (const QString &e : FModel.OwnerEvents(o)) {
            auto *item = new QTreeWidgetItem(parent, {e});
            item->setData(0, DataRole, QVariantList{int(o.Kind), o.Band, o.Index, e});
            QFont f = item->font(0);
            f.setBold(!FModel.Script(o, e).trimmed().isEmpty());
            item->setFont(0, f);
            if (!global && o == owner && e == event) select = item;
        }
    };
    auto *report = new QTreeWidgetItem(EventTree, {"Report"});
    auto *decl = new QTreeWidgetItem(report, {"Global declarations"});
    decl->setData(0, DataRole, QVariantList{-1, -1, -1, GlobalEvent});
    if (global) select = decl;
    QFont f = decl->font(0);
    f.setBold(!FModel.Template().GlobalScript.trimmed().isEmpty());
    decl->setFont(0, f);
    addEvents(report, {TScriptOwner::OwnerReport, -1, -1});
    for (int b = 0; b < int(FModel.Bands().size()); ++b) {
        const TScriptOwner bo{TScriptOwner::OwnerBand, b, -1};
        auto *band = new QTreeWidgetItem(EventTree, {FModel.Bands()[size_t(b)].Caption});
        addEvents(band, bo);
        for (int i = 0; i < int(FModel.Band(b).Components.size()); ++i) {
            const TScriptOwner co{TScriptOwner::OwnerComponent, b, i};
            auto *comp = new QTreeWidgetItem(band, {FModel.OwnerName(co)});
            addEvents(comp, co);
        }
    }
    EventTree->expandAll();
    if (select) EventTree->setCurrentItem(select);
    FLoading = false;
    ShowCurrent();
}

void TCodePage::ShowCurrent()
{
    const QTreeWidgetItem *item = EventTree->currentItem();
    const QVariantList d = item ? item->data(0, DataRole).toList() : QVariantList();
    FEvent.clear();
    FShownGlobal = false;
    QString text, title;
    if (d.size() == 4) {
        FEvent = d[3].toString();
        if (FEvent == GlobalEvent) {
            FShownGlobal = true;
            text = FModel.Template().GlobalScript;
            title = "Global declarations (run before each pass)";
        } else {
            FOwner = {TScriptOwner::TKind(d[0].toInt()), d[1].toInt(), d[2].toInt()};
            text = FModel.Script(FOwner, FEvent);
            title = FModel.OwnerName(FOwner) + "." + FEvent;
        }
    }
    ScriptTitle->setText(title);
    ScriptEdit->setEnabled(!FEvent.isEmpty());
    if (ScriptEdit->toPlainText() != text) ScriptEdit->setPlainText(text);
}

void TCodePage::CommitEdits()
{
    if (FEvent.isEmpty() || FLoading) return;
    const QString text = ScriptEdit->toPlainText();
    FLoading = true;
    if (FShownGlobal) FModel.SetGlobalScript(text);
    else FModel.SetScript(FOwner, FEvent, text);
    FLoading = false;
}

bool TCodePage::ShowScript(const QString &owner, const QString &event)
{
    for (QTreeWidgetItemIterator it(EventTree); *it; ++it) {
        const QVariantList d = (*it)->data(0, DataRole).toList();
        if (d.size() != 4 || d[3].toString() != event) continue;
        const bool global = event == GlobalEvent;
        if (global ? owner == "Report" : FModel.OwnerName({TScriptOwner::TKind(d[0].toInt()), d[1].toInt(), d[2].toInt()}) == owner) {
            EventTree->setCurrentItem(*it);
            return true;
        }
    }
    return false;
}

QString TCodePage::CheckScript() const { return ScriptSyntaxError(ScriptEdit->toPlainText()); }

bool TCodePage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ScriptEdit && event->type() == QEvent::FocusOut) CommitEdits();
    return QWidget::eventFilter(watched, event);
}
