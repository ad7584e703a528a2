#include "TRadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

TRadioGroup::TRadioGroup(const QString &caption, const QStringList &items, QWidget *parent)
    : QGroupBox(caption, parent), FGroup(new QButtonGroup(this))
{
    new QGridLayout(this);
    connect(FGroup, &QButtonGroup::idClicked, this, &TRadioGroup::Clicked);
    SetItems(items);
}

void TRadioGroup::SetItems(const QStringList &items)
{
    for (QAbstractButton *b : FGroup->buttons()) {
        FGroup->removeButton(b);
        delete b;
    }
    for (int i = 0; i < items.size(); ++i) FGroup->addButton(new QRadioButton(items[i], this), i);
    Layout();
}

QStringList TRadioGroup::Items() const
{
    QStringList l;
    for (int i = 0; i < FGroup->buttons().size(); ++i) l << FGroup->button(i)->text();
    return l;
}

void TRadioGroup::SetColumns(int columns)
{
    FColumns = std::max(1, columns);
    Layout();
}

void TRadioGroup::Layout()
{
    auto *grid = static_cast<QGridLayout *>(layout());
    const int n = int(FGroup->buttons().size());
    const int rows = (n + FColumns - 1) / FColumns;
    for (int i = 0; i < n; ++i) grid->addWidget(FGroup->button(i), rows ? i % rows : 0, rows ? i / rows : 0);
}

int TRadioGroup::ItemIndex() const { return FGroup->checkedId(); }

void TRadioGroup::SetItemIndex(int index)
{
    if (QAbstractButton *b = FGroup->button(index)) {
        b->setChecked(true);
    } else if (QAbstractButton *c = FGroup->checkedButton()) {
        FGroup->setExclusive(false);
        c->setChecked(false);
        FGroup->setExclusive(true);
    }
}

QRadioButton *TRadioGroup::Button(int index) const { return static_cast<QRadioButton *>(FGroup->button(index)); }
