#include "FormRoutines.h"

#include "DatasetRoutines.h"
#include "DbError.h"
#include "Dialogs.h"
#include "Preferences.h"
#include "TDBGrid.h"

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

const Qt::WindowFlags FixedDialogFlags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                                         | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

void ApplyDesignedFont(QWidget *form)
{
    QFont f = form->font();
    f.setFamilies({"Calibri", "Carlito"});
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

void RunGuarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const EDatabaseError &e) {
        MessageDlg(e.Message(), mtError, mbOK);
    } catch (const std::exception &e) {
        MessageDlg(QString::fromUtf8(e.what()), mtError, mbOK);
    }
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
