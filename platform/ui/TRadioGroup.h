#pragma once
// A captioned group of radio buttons read and set by position, as windows offer a choice of a few items
// ("Order By": "Code", "Description").
//
//   auto *rgSearch = new TRadioGroup("Order By", {"Code", "Description"}, this);
//   rgSearch->SetItemIndex(0);
//   connect(rgSearch, &TRadioGroup::Clicked, this, &TfmX::rgSearchClick);

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

class TRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    explicit TRadioGroup(const QString &caption = QString(), const QStringList &items = {}, QWidget *parent = nullptr);

    void SetItems(const QStringList &items);
    QStringList Items() const;
    // Buttons laid out in this many columns (1: one under the other).
    void SetColumns(int columns);
    int ItemIndex() const;               // -1 when none is selected
    void SetItemIndex(int index);        // selects without emitting Clicked; -1 clears
    QRadioButton *Button(int index) const;

signals:
    void Clicked(int index);             // the user selected an item

private:
    void Layout();
    QButtonGroup *FGroup;
    int FColumns = 1;
};
