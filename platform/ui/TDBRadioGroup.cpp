#include "TDBRadioGroup.h"

#include <QRadioButton>

TDBRadioGroup::TDBRadioGroup(const QString &caption, const QStringList &items, const QStringList &values, QWidget *parent)
    : TRadioGroup(caption, items, parent), FValues(values)
{
    connect(this, &TRadioGroup::Clicked, this, &TDBRadioGroup::UserClicked);
    DataChange();
}

void TDBRadioGroup::DataChange()
{
    const TField *f = Field();
    const int index = f && !f->IsNull() ? int(FValues.indexOf(f->AsString().trimmed())) : -1;
    if (ItemIndex() != index) SetItemIndex(index);
    UpdateReadOnly();
}

void TDBRadioGroup::UpdateReadOnly()
{
    const bool editable = FLink.CanModify();
    for (int i = 0; i < Items().size(); ++i) Button(i)->setEnabled(editable);
}

void TDBRadioGroup::UserClicked(int index)
{
    if (index < 0 || index >= FValues.size() || !FLink.WriteValue(FValues[index])) DataChange();
}
