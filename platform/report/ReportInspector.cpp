#include "ReportInspector.h"

#include "ReportFunctions.h"

#include "Dialogs.h"
#include "ReportScript.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

QString FontText(const TReportFont &font)
{
    QStringList parts{font.Name, QString("%1 pt").arg(font.Size)};
    if (font.Bold) parts << "Bold";
    if (font.Italic) parts << "Italic";
    if (font.Underline) parts << "Underline";
    if (font.StrikeOut) parts << "Strike-out";
    return parts.join(", ");
}

namespace {

QString ColorText(const QColor &c) { return c.isValid() ? c.name(c.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb) : QString("(none)"); }

QString AsText(const QVariant &v, TPropType type)
{
    if (!v.isValid()) return {};
    switch (type) {
    case TPropType::Number: return QString::number(v.toDouble(), 'g', 10);
    case TPropType::Bool: return v.toBool() ? "True" : "False";
    case TPropType::Color: return ColorText(v.value<QColor>());
    case TPropType::Font: return FontText(v.value<TReportFont>());
    default: return v.toString();
    }
}

bool SameValue(const QVariant &a, const QVariant &b, TPropType type) { return AsText(a, type) == AsText(b, type); }

} // namespace

bool EditLongText(QWidget *parent, const QString &caption, QString &text, const std::function<QString(const QString &)> &check,
                  const QStringList &insertables)
{
    QDialog dlg(parent);
    dlg.setWindowTitle(caption);
    auto *edit = new QPlainTextEdit(&dlg);
    edit->setObjectName("TextEdit");
    edit->setPlainText(text);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, [&] { dlg.done(mrOk); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, [&] { dlg.done(mrCancel); });
    auto *layout = new QVBoxLayout(&dlg);
    if (insertables.isEmpty()) {
        layout->addWidget(edit);
    } else {
        auto *row = new QHBoxLayout;
        auto *list = new QListWidget(&dlg);
        list->setObjectName("Insertables");
        list->addItems(insertables);
        const auto insert = [edit](QListWidgetItem *AItem) {
            if (!AItem) return;
            edit->insertPlainText(AItem->text());
            edit->setFocus();
        };
        QObject::connect(list, &QListWidget::itemDoubleClicked, &dlg, insert);
        QObject::connect(list, &QListWidget::itemActivated, &dlg, insert);
        row->addWidget(edit, 2);
        row->addWidget(list, 1);
        layout->addLayout(row);
    }
    layout->addWidget(buttons);
    dlg.resize(480, 320);
    while (ShowModal(dlg) == mrOk) {
        const QString problem = check ? check(edit->toPlainText()) : QString();
        if (problem.isEmpty()) {
            text = edit->toPlainText();
            return true;
        }
        MessageDlg(problem, mtError, mbOK, &dlg);
        // The line at fault is where the cursor goes.
        static const QRegularExpression line("^Line (\\d+):");
        if (const auto m = line.match(problem); m.hasMatch())
            edit->setTextCursor(QTextCursor(edit->document()->findBlockByNumber(m.captured(1).toInt() - 1)));
    }
    return false;
}

QString ExpressionSyntaxError(const QString &expression) { return ScriptSyntaxError(expression, true); }

QStringList ExpressionInsertables(const QStringList &pipelines, const std::function<QStringList(const QString &)> &fields)
{
    QStringList out;
    for (const QString &pipeline : pipelines)
        if (fields)
            for (const QString &field : fields(pipeline)) out << pipeline + "." + field;
    QStringList calls;
    for (const auto *list : {&BuiltInReportFunctions(), &TraFunctionRegistry::Instance().Functions()})
        for (const TraRegisteredFunction &f : *list) calls << ScriptCall(f.Signature);
    calls.removeDuplicates();
    calls.sort(Qt::CaseInsensitive);
    return out + calls;
}

TReportInspector::TReportInspector(TReportDesignModel &model, QWidget *parent) : QWidget(parent), FModel(model)
{
    FObjects = new QComboBox(this);
    FObjects->setObjectName("ObjectBox");
    FTable = new QTableWidget(0, 2, this);
    FTable->setHorizontalHeaderLabels({"Property", "Value"});
    FTable->verticalHeader()->hide();
    FTable->horizontalHeader()->setStretchLastSection(true);
    FTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    FTable->setSelectionMode(QAbstractItemView::NoSelection);
    FTable->verticalHeader()->setDefaultSectionSize(24);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FObjects);
    layout->addWidget(FTable);
    connect(FObjects, &QComboBox::activated, this, [this](int index) {
        const QStringList id = FObjects->itemData(index).toString().split(':');
        if (id[0] == "r") FModel.SelectReport();
        else if (id[0] == "b") FModel.SelectBand(id.value(1).toInt());
        else FModel.Select({id.value(1).toInt(), id.value(2).toInt()});
    });
    FModel.AddListener([this](bool) { Refresh(); });
    Refresh();
}

QString TReportInspector::Key() const
{
    QStringList names;
    std::vector<TPropInfo> props;
    switch (FModel.InspectTarget()) {
    case TInspectTarget::Report: props = TReportDesignModel::ReportProperties(); names << "R"; break;
    case TInspectTarget::Band: props = FModel.BandProperties(FModel.SelectedBand()); names << "B"; break;
    case TInspectTarget::Components: props = FModel.SelectionProperties(); names << "C"; break;
    }
    for (const auto &p : props) names << p.Name + QString::number(int(p.Type));
    return names.join('|');
}

void TReportInspector::Refresh()
{
    FillObjects();
    if (Key() != FKey) {
        // An editor may be the one that caused the change: replace the rows once its signal is over.
        if (FBusy) QTimer::singleShot(0, this, [this] { Rebuild(); });
        else Rebuild();
        return;
    }
    for (int r = 0; r < int(FRows.size()); ++r) FillEditor(r);
}

void TReportInspector::FillObjects()
{
    const QSignalBlocker block(FObjects);
    FObjects->clear();
    FObjects->addItem("Report", "r");
    QString current = "r";
    if (FModel.InspectTarget() == TInspectTarget::Band) current = QString("b:%1").arg(FModel.SelectedBand());
    if (FModel.Selection().size() == 1) current = QString("c:%1:%2").arg(FModel.Selection().front().Band).arg(FModel.Selection().front().Index);
    for (int b = 0; b < int(FModel.Bands().size()); ++b) {
        FObjects->addItem("   " + FModel.Bands()[size_t(b)].Caption, QString("b:%1").arg(b));
        const auto &comps = FModel.Band(b).Components;
        for (int i = 0; i < int(comps.size()); ++i)
            FObjects->addItem(QString("      %1 : %2").arg(comps[size_t(i)].Name, TemplateEnumNames<TComponentKind>()[int(comps[size_t(i)].Kind)]),
                              QString("c:%1:%2").arg(b).arg(i));
    }
    if (FModel.Selection().size() > 1) {
        FObjects->addItem(QString("(%1 components)").arg(FModel.Selection().size()), "s");
        current = "s";
    }
    FObjects->setCurrentIndex(std::max(0, FObjects->findData(current)));
}

void TReportInspector::Rebuild()
{
    FKey = Key();
    std::vector<TPropInfo> props;
    switch (FModel.InspectTarget()) {
    case TInspectTarget::Report: props = TReportDesignModel::ReportProperties(); break;
    case TInspectTarget::Band: props = FModel.BandProperties(FModel.SelectedBand()); break;
    case TInspectTarget::Components: props = FModel.SelectionProperties(); break;
    }
    FRows.clear();
    FTable->clearContents();
    FTable->setRowCount(int(props.size()));
    for (int r = 0; r < int(props.size()); ++r) {
        FRows.push_back({props[size_t(r)], {}});
        auto *name = new QTableWidgetItem(props[size_t(r)].Name);
        name->setFlags(Qt::ItemIsEnabled);
        FTable->setItem(r, 0, name);
        FTable->setCellWidget(r, 1, MakeEditor(r));
        FillEditor(r);
    }
}

int TReportInspector::Row(const QString &property) const
{
    for (int r = 0; r < int(FRows.size()); ++r)
        if (FRows[size_t(r)].Info.Name == property) return r;
    return -1;
}

QVariant TReportInspector::Value(const QString &property) const
{
    switch (FModel.InspectTarget()) {
    case TInspectTarget::Report: return FModel.ReportProperty(property);
    case TInspectTarget::Band: return FModel.BandProperty(FModel.SelectedBand(), property);
    case TInspectTarget::Components: break;
    }
    const int row = Row(property);
    const TPropType type = row >= 0 ? FRows[size_t(row)].Info.Type : TPropType::String;
    QVariant first;
    for (size_t i = 0; i < FModel.Selection().size(); ++i) {
        const QVariant v = FModel.ComponentProperty(FModel.Selection()[i], property);
        if (i == 0) first = v;
        else if (!SameValue(first, v, type)) return {};
    }
    return first;
}

QStringList TReportInspector::Choices(const TPropInfo &info) const
{
    switch (info.Type) {
    case TPropType::Enum: return info.Choices;
    case TPropType::Pipeline: return QStringList{QString()} + (FPipelineLister ? FPipelineLister() : FModel.PipelineNames());
    case TPropType::Group: {
        QStringList names{QString()};
        for (const auto &g : FModel.CurrentBody().Groups) names << g.Name;
        return names;
    }
    case TPropType::Field: {
        if (!FFieldLister) return {};
        QString pipeline = FModel.CurrentBody().Pipeline;
        if (FModel.InspectTarget() == TInspectTarget::Components) {
            const QString own = Value("Pipeline").toString();
            if (!own.isEmpty()) pipeline = own;
        }
        return FFieldLister(pipeline);
    }
    default: return {};
    }
}

QString TReportInspector::ChoiceProblem(const TPropInfo &info, const QString &value) const
{
    const QString text = value.trimmed();
    if (text.isEmpty()) return {};
    QStringList known = Choices(info);
    known.removeAll(QString());
    for (const QString &k : known)
        if (k.compare(text, Qt::CaseInsensitive) == 0) return {};
    switch (info.Type) {
    case TPropType::Pipeline:
        if (known.isEmpty()) return QString("There is no data pipeline %1: the report has none yet (the Data page adds one).").arg(text);
        return QString("There is no data pipeline %1. The report has: %2.").arg(text, known.join(", "));
    case TPropType::Group:
        if (known.isEmpty()) return QString("There is no group %1: the report has no groups (Report > Add Group).").arg(text);
        return QString("There is no group %1. The groups are: %2.").arg(text, known.join(", "));
    case TPropType::Field:
        // Fields that cannot be listed now (no connection) are taken as typed.
        if (known.isEmpty()) return {};
        return QString("The pipeline has no field %1. Its fields are: %2.").arg(text, known.join(", "));
    default: return {};
    }
}

QWidget *TReportInspector::MakeEditor(int row)
{
    const TPropInfo info = FRows[size_t(row)].Info;
    const QString name = info.Name;
    auto withButton = [this](QWidget *main, const QString &caption, std::function<void()> click) {
        auto *box = new QWidget(FTable);
        auto *l = new QHBoxLayout(box);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(1);
        l->addWidget(main, 1);
        auto *b = new QToolButton(box);
        b->setText(caption);
        l->addWidget(b);
        connect(b, &QToolButton::clicked, this, std::move(click));
        return box;
    };
    switch (info.Type) {
    case TPropType::Bool: {
        auto *check = new QCheckBox(FTable);
        connect(check, &QCheckBox::clicked, this, [this, name](bool on) { Commit(name, on); });
        return check;
    }
    case TPropType::Enum:
    case TPropType::Pipeline:
    case TPropType::Group:
    case TPropType::Field: {
        auto *combo = new QComboBox(FTable);
        const bool isEnum = info.Type == TPropType::Enum;
        combo->setEditable(!isEnum);
        combo->addItems(Choices(info));
        if (isEnum) {
            connect(combo, &QComboBox::activated, this, [this, name](int index) { Commit(name, index); });
        } else {
            connect(combo, &QComboBox::textActivated, this, [this, name](const QString &text) { Commit(name, text); });
            connect(combo->lineEdit(), &QLineEdit::editingFinished, this, [this, name, combo] { Commit(name, combo->currentText()); });
        }
        return combo;
    }
    case TPropType::Color: {
        auto *button = new QPushButton(FTable);
        connect(button, &QPushButton::clicked, this, [this, name] {
            QColorDialog dlg(Value(name).value<QColor>().isValid() ? Value(name).value<QColor>() : QColor(Qt::white), this);
            dlg.setOption(QColorDialog::ShowAlphaChannel, false);
            if (ShowModal(dlg) == mrOk) Commit(name, QVariant::fromValue(dlg.selectedColor()));
        });
        return withButton(button, QString::fromUtf8("\u00D7"), [this, name] { Commit(name, QVariant::fromValue(QColor())); });
    }
    case TPropType::Font: {
        auto *button = new QPushButton(FTable);
        connect(button, &QPushButton::clicked, this, [this, name] {
            TReportFont font = Value(name).isValid() ? Value(name).value<TReportFont>() : TReportFont();
            QFontDialog dlg(font.ToQFont(), this);
            if (ShowModal(dlg) != mrOk) return;
            const QFont f = dlg.selectedFont();
            font.Name = f.family();
            font.Size = f.pointSizeF() > 0 ? f.pointSizeF() : font.Size;
            font.Bold = f.bold();
            font.Italic = f.italic();
            font.Underline = f.underline();
            font.StrikeOut = f.strikeOut();
            Commit(name, QVariant::fromValue(font));
        });
        return button;
    }
    case TPropType::Text:
    case TPropType::FileName: {
        auto *edit = new QLineEdit(FTable);
        connect(edit, &QLineEdit::editingFinished, this, [this, name, edit] {
            if (!edit->isReadOnly()) Commit(name, edit->text());
        });
        if (info.Type == TPropType::Text)
            return withButton(edit, "...", [this, name] {
                QString text = Value(name).toString();
                const bool expression = name == "Expression";
                const QStringList insertables =
                    expression ? ExpressionInsertables(FPipelineLister ? FPipelineLister() : FModel.PipelineNames(), FFieldLister)
                               : QStringList();
                if (EditLongText(this, name, text, expression ? ExpressionSyntaxError : std::function<QString(const QString &)>(),
                                 insertables))
                    Commit(name, text);
            });
        return withButton(edit, "...", [this, name] {
            QFileDialog dlg(this, name, Value(name).toString());
            dlg.setFileMode(QFileDialog::AnyFile);
            if (ShowModal(dlg) == mrOk && !dlg.selectedFiles().isEmpty()) Commit(name, dlg.selectedFiles().front());
        });
    }
    case TPropType::String:
    case TPropType::Number: {
        auto *edit = new QLineEdit(FTable);
        connect(edit, &QLineEdit::editingFinished, this, [this, name, edit] { Commit(name, edit->text()); });
        return edit;
    }
    }
    return nullptr;
}

void TReportInspector::FillEditor(int row)
{
    TRow &r = FRows[size_t(row)];
    QWidget *w = FTable->cellWidget(row, 1);
    if (!w) return;
    const QVariant v = Value(r.Info.Name);
    r.Shown = AsText(v, r.Info.Type);
    QLineEdit *edit = qobject_cast<QLineEdit *>(w);
    if (!edit) edit = w->findChild<QLineEdit *>();
    const QSignalBlocker block(w);
    switch (r.Info.Type) {
    case TPropType::Bool: {
        auto *check = static_cast<QCheckBox *>(w);
        check->setTristate(!v.isValid());
        check->setCheckState(!v.isValid() ? Qt::PartiallyChecked : v.toBool() ? Qt::Checked : Qt::Unchecked);
        return;
    }
    case TPropType::Enum: {
        auto *combo = static_cast<QComboBox *>(w);
        combo->setCurrentIndex(v.isValid() ? v.toInt() : -1);
        return;
    }
    case TPropType::Pipeline:
    case TPropType::Group:
    case TPropType::Field: {
        auto *combo = static_cast<QComboBox *>(w);
        const QSignalBlocker b2(combo->lineEdit());
        combo->setEditText(r.Shown);
        return;
    }
    case TPropType::Color: {
        auto *button = w->findChild<QPushButton *>();
        button->setText(v.isValid() ? r.Shown : QString());
        QPixmap swatch(12, 12);
        swatch.fill(v.value<QColor>().isValid() ? v.value<QColor>() : QColor(Qt::transparent));
        button->setIcon(QIcon(swatch));
        return;
    }
    case TPropType::Font:
        static_cast<QPushButton *>(w)->setText(r.Shown);
        return;
    case TPropType::Text: {
        const QSignalBlocker b2(edit);
        const bool lines = r.Shown.contains('\n');
        edit->setReadOnly(lines);
        edit->setText(lines ? r.Shown.section('\n', 0, 0) + QString::fromUtf8(" \u2026") : r.Shown);
        return;
    }
    default: {
        const QSignalBlocker b2(edit);
        edit->setText(r.Shown);
        return;
    }
    }
}

void TReportInspector::Commit(const QString &property, const QVariant &value)
{
    if (FBusy) return;
    const int row = Row(property);
    if (row < 0) return;
    // Leaving an editor whose text nobody changed writes nothing (several components may differ there).
    if (value.typeId() == QMetaType::QString && value.toString() == FRows[size_t(row)].Shown) return;
    if (const QString problem = ChoiceProblem(FRows[size_t(row)].Info, value.toString()); !problem.isEmpty()) {
        MessageDlg(problem, mtError, mbOK, this);
        FillEditor(row);
        return;
    }
    FBusy = true;
    bool ok = false;
    switch (FModel.InspectTarget()) {
    case TInspectTarget::Report: ok = FModel.SetReportProperty(property, value); break;
    case TInspectTarget::Band: ok = FModel.SetBandProperty(FModel.SelectedBand(), property, value); break;
    case TInspectTarget::Components: ok = FModel.SetSelectionProperty(property, value); break;
    }
    FBusy = false;
    if (!ok) {
        MessageDlg(FModel.LastError(), mtError, mbOK, this);
        if (row < int(FRows.size())) FillEditor(row);
    }
}

bool TReportInspector::Edit(const QString &property, const QVariant &value)
{
    if (Row(property) < 0) return false;
    const QByteArray before = FModel.Template().ToJson();
    Commit(property, value);
    return FModel.Template().ToJson() != before;
}
