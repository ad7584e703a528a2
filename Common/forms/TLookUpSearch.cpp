#include "TLookUpSearch.h"

#include "ClientDataSet.h"
#include "DatasetRoutines.h"
#include "FormRoutines.h"
#include "TRadioGroup.h"

#include <QKeyEvent>
#include <QLineEdit>

TLookUpSearch::TLookUpSearch(TRadioGroup *AOrder, QLineEdit *ACodeBox, QLineEdit *ANameBox, TClientDataSet *ADataSet,
                             const QString &ACodeField, const QString &ANameField, QObject *AParent)
    : QObject(AParent), FOrder(AOrder), FCodeBox(ACodeBox), FNameBox(ANameBox), FDataSet(ADataSet),
      FCodeField(ACodeField), FNameField(ANameField)
{
    connect(FOrder, &TRadioGroup::Clicked, this, [this] { RunGuarded([this] { OrderStep(); }); });
    connect(FCodeBox, &QLineEdit::textChanged, this,
            [this](const QString &text) { RunGuarded([&] { Search(FCodeField, text); }); });
    connect(FNameBox, &QLineEdit::textChanged, this,
            [this](const QString &text) { RunGuarded([&] { Search(FNameField, text); }); });
    FCodeBox->installEventFilter(this);
    FNameBox->installEventFilter(this);
}

int TLookUpSearch::ItemIndex() const { return FOrder->ItemIndex() == 1 ? 1 : 0; }

QLineEdit *TLookUpSearch::VisibleBox() const { return ItemIndex() == 0 ? FCodeBox : FNameBox; }

void TLookUpSearch::OrderStep()
{
    if (BeforeOrder) BeforeOrder();
    const bool byCode = ItemIndex() == 0;
    FNameBox->setVisible(!byCode);
    FCodeBox->setVisible(byCode);
    if (!FDataSet->Active()) return;
    FDataSet->SetIndexFieldNames(byCode ? FCodeField : FNameField);
    FDataSet->First();
    Locate();
}

void TLookUpSearch::Locate()
{
    if (ItemIndex() == 0) Search(FCodeField, FCodeBox->text());
    else Search(FNameField, FNameBox->text());
}

void TLookUpSearch::Search(const QString &AField, const QString &AText)
{
    if (FDataSet->Active()) IncrementalLocate(AField, FTrimmed ? AText.trimmed() : AText, *FDataSet);
}

bool TLookUpSearch::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if ((AWatched == FCodeBox || AWatched == FNameBox) && AEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(AEvent)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            TClientDataSet *rows = MoveTarget ? MoveTarget() : FDataSet;
            RunGuarded([&] {
                if (!rows || !rows->Active()) return;
                if (key == Qt::Key_Up) rows->Prior();
                else rows->Next();
            });
            return true;
        }
    }
    return QObject::eventFilter(AWatched, AEvent);
}
