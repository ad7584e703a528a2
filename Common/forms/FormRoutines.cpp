#include "FormRoutines.h"

#include "CommonRoutines.h"
#include "DatasetRoutines.h"
#include "DbError.h"
#include "Dialogs.h"
#include "Preferences.h"
#include "DBControls.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TFormKeys.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <QVBoxLayout>

const Qt::WindowFlags FixedDialogFlags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                                         | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

namespace {

// Calibri, else its metric twin Carlito. Where Calibri is not installed only Carlito is named: the font system
// would otherwise search the substitutes of the missing family for every style and script a form draws in,
// before it comes to the same Carlito.
const QStringList &DesignedFamilies()
{
    static const QStringList families = [] {
        const QStringList installed = QFontDatabase::families();
        const auto has = [&](const char *name) { return installed.contains(QLatin1String(name), Qt::CaseInsensitive); };
        return !has("Calibri") && has("Carlito") ? QStringList{"Carlito"} : QStringList{"Calibri", "Carlito"};
    }();
    return families;
}

} // namespace

void ApplyDesignedFont(QWidget *form)
{
    QFont f = form->font();
    f.setFamilies(DesignedFamilies());
    f.setPixelSize(15);
    form->setFont(f);
}

bool ApplyFontSizeSetting(QWidget *form)
{
    bool ok = false;
    const int size = ReadSetting("AllForms", "FontSize").trimmed().toInt(&ok);
    if (!ok || size <= 0) return false;
    QFont f = form->font();
    f.setPointSize(size);
    form->setFont(f);
    return true;
}

QWidget *MainWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(w) && w->isVisible()) return w;
    return nullptr;
}

void CentreOnWindow(QWidget *form, const QWidget *on)
{
    QRect area;
    if (on && on->isVisible()) area = on->window()->frameGeometry();
    else if (const QScreen *s = form->screen() ? form->screen() : QApplication::primaryScreen()) area = s->availableGeometry();
    if (!area.isValid()) return;
    QRect r = form->frameGeometry();
    r.moveCenter(area.center());
    // Centred on a small owner, a large window still opens on the screen, its title bar within reach.
    if (const QScreen *s = form->screen() ? form->screen() : QApplication::primaryScreen()) {
        const QRect screen = s->availableGeometry();
        r.moveLeft(std::max(screen.left(), std::min(r.left(), screen.right() - r.width())));
        r.moveTop(std::max(screen.top(), std::min(r.top(), screen.bottom() - r.height())));
    }
    form->move(r.topLeft());
}

QPushButton *DialogButton(const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    b->setDefault(false);
    b->setMinimumWidth(std::max(88, b->sizeHint().width()));
    return b;
}

QHBoxLayout *ButtonRow(const QList<QWidget *> &left, const QList<QWidget *> &right)
{
    auto *row = new QHBoxLayout;
    for (QWidget *w : left) row->addWidget(w);
    row->addStretch();
    for (QWidget *w : right) row->addWidget(w);
    return row;
}

TBoxDialogFrame BuildBoxDialog(QDialog *dialog)
{
    TBoxDialogFrame f;
    f.Panel = new QWidget(dialog);
    auto *panel = new QVBoxLayout(f.Panel);
    panel->setContentsMargins(0, 0, 0, 0);
    f.Box = new QGroupBox(f.Panel);
    panel->addWidget(f.Box);
    f.Bottom = new QWidget(dialog);
    f.OK = DialogButton("&OK", f.Bottom);
    f.Cancel = DialogButton("&Cancel", f.Bottom);
    QHBoxLayout *bottom = ButtonRow({}, {f.OK, f.Cancel});
    bottom->setContentsMargins(0, 0, 0, 0);
    f.Bottom->setLayout(bottom);
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(f.Panel, 1);
    layout->addWidget(f.Bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    f.Keys = new TFormKeys(dialog);
    f.Keys->Bind(Qt::Key_Return, f.OK);   // a disabled OK ignores it
    f.Keys->Bind(Qt::Key_Escape, f.Cancel);
    return f;
}

bool KeepOpenForChanges(TClientDataSet &dataSet)
{
    if (!dataSet.Active()) return false;
    try {
        TCloseAction action = caFree;
        return ConfirmCancelChanges(dataSet, action);
    } catch (const EDatabaseError &) {
        if (MessageDlg(DiscardChangesText, mtConfirmation, mbYesNo) == mrNo) return true;
        dataSet.Cancel();
        dataSet.CancelUpdates();
        return false;
    }
}

void ConnectGuarded(QPushButton *button, const std::function<void()> &handler)
{
    QObject::connect(button, &QPushButton::clicked, button, [handler] { RunGuarded(handler); });
}

void ApplyOrRaise(TClientDataSet &dataSet)
{
    dataSet.CheckBrowseMode();
    if (dataSet.ApplyUpdates(0) == 0) return;
    const QString why = dataSet.ApplyErrors().front().Message;
    dataSet.Edit();
    throw EDatabaseError(why);
}

void RestoreGridSort(TDBGrid &grid, const QString &section)
{
    grid.ApplySortSettings(ReadSetting(section, "LastSort"), ReadSetting(section, "LastSortOrder"));
}

void SaveGridSort(const TDBGrid &grid, const QString &section)
{
    WriteSetting(section, "LastSort", "");
    WriteSetting(section, "LastSortOrder", "");
    QString columns, orders;
    grid.GetSortSettings(columns, orders);
    WriteSetting(section, "LastSort", columns);
    WriteSetting(section, "LastSortOrder", orders);
}

namespace {

class TArrowKeysToGrid : public QObject
{
public:
    TArrowKeysToGrid(QLineEdit *box, TDBGrid *grid) : QObject(box), FGrid(grid) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                RunGuarded([&] { FGrid->MoveFocus(key == Qt::Key_Up ? -1 : 1); });
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TDBGrid *FGrid;
};

} // namespace

void MoveGridWithArrowKeys(QLineEdit *searchBox, TDBGrid *grid) { new TArrowKeysToGrid(searchBox, grid); }

bool ChooseFileToOpen(QWidget *parent, const QString &filter, const QString &folder, QString &fileName)
{
    // The "Name|pattern" pairs as the dialog's "Name (pattern)" entries.
    const QStringList parts = filter.split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << (parts[i].contains('(') ? parts[i] : parts[i] + " (" + parts[i + 1] + ")");
    QFileDialog dialog(parent, "Open");
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    if (!folder.trimmed().isEmpty() && QFileInfo(folder).isDir()) dialog.setDirectory(folder);
    if (ShowModal(dialog) != mrOk || dialog.selectedFiles().isEmpty()) return false;
    fileName = dialog.selectedFiles().constFirst();
    return true;
}

void OpenRecordForEdit(TClientDataSet &dataSet, int key, const std::function<void()> &defaults)
{
    dataSet.Close();
    dataSet.ParamByName("PK").SetAsInteger(key);
    dataSet.Open();
    if (!dataSet.IsEmpty()) {
        dataSet.Edit();
        return;
    }
    dataSet.Append();
    if (defaults) defaults();
}

QLabel *EntryCaption(const QString &text, bool required)
{
    auto *label = new QLabel(text);
    if (required) label->setStyleSheet("color: blue");
    return label;
}

TDBEdit *AddFieldEdit(QFormLayout *form, const QString &caption, TClientDataSet *dataSet, const QString &field,
                      bool required)
{
    auto *edit = new TDBEdit;
    edit->setObjectName("ed" + field);
    edit->Bind(dataSet, field);
    form->addRow(EntryCaption(caption, required), edit);
    return edit;
}

TDBLookupComboBox *AddFieldCombo(QFormLayout *form, const QString &caption, TClientDataSet *dataSet, const QString &field,
                                 const std::vector<TComboEntry> &entries, bool required)
{
    auto *combo = new TDBLookupComboBox;
    combo->setObjectName("cb" + field);
    for (const auto &e : entries) combo->AddItem(e.Shown, *e.Stored ? QVariant(QString(e.Stored)) : QVariant());
    combo->Bind(dataSet, field);
    form->addRow(EntryCaption(caption, required), combo);
    return combo;
}

TDBLookupComboBox *AddFieldLookup(QFormLayout *form, const QString &caption, TClientDataSet *dataSet, const QString &field,
                                  TClientDataSet *list, const QString &listKeyField, const QString &listField, bool required)
{
    auto *combo = new TDBLookupComboBox;
    combo->setObjectName("cb" + field);
    combo->SetListSource(list, listKeyField, listField);
    combo->Bind(dataSet, field);
    form->addRow(EntryCaption(caption, required), combo);
    return combo;
}

int ApplyRecordWithNewKey(TClientDataSet &dataSet, const QString &keyField, const std::function<int()> &nextKey)
{
    TField &key = dataSet.FieldByName(keyField);
    if (key.IsNull()) key.SetAsInteger(nextKey());
    if (!ConfirmApplyUpdates(dataSet)) return -1;
    return key.AsInteger();
}

bool CheckRequiredFields(const TClientDataSet &dataSet, const std::vector<std::pair<const char *, const char *>> &fields)
{
    for (const auto &[field, message] : fields)
        if (dataSet.FieldByName(field).AsString().trimmed().isEmpty()) {
            MessageDlg(message, mtError, mbOK);
            return false;
        }
    return true;
}

TClientDataSet *OpenBillingProviderNames(QObject *AOwner)
{
    auto *list = new TClientDataSet(MainConnection, AOwner);
    list->SetCommandText("SELECT BILLINGPROVIDERPK, LASTORGNAME, FNAME FROM BILLINGPROVIDER ORDER BY LASTORGNAME");
    list->AddField("BILLINGPROVIDERPK", ftInteger);
    list->AddField("LASTORGNAME", ftString, 100);
    list->AddField("FNAME", ftString, 100);
    list->AddCalcField("BillProvName", ftString, 200);
    list->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("BillProvName")
            .SetAsString(FormatPersonName(ds.FieldByName("LASTORGNAME").AsString(), ds.FieldByName("FNAME").AsString(), QString()));
    };
    list->Open();
    return list;
}
