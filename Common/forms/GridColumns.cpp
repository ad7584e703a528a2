#include "GridColumns.h"

#include "ClientDataSet.h"

#include <QEvent>
#include <QWidget>

void DeclareColumns(TClientDataSet &ADataSet, const std::vector<TGridColumn> &AColumns)
{
    for (const TGridColumn &c : AColumns) {
        if (ADataSet.FindField(c.Field)) continue;
        if (c.Calculated) ADataSet.AddCalcField(c.Field, c.Type, c.Size);
        else ADataSet.AddField(c.Field, c.Type, c.Size);
    }
}

void ShowColumns(TClientDataSet &ADataSet, const std::vector<TGridColumn> &AColumns)
{
    for (int i = 0; i < ADataSet.FieldCount(); ++i) ADataSet.Fields(i).Visible = false;
    for (const TGridColumn &c : AColumns) {
        TField &f = ADataSet.FieldByName(c.Field);
        f.Visible = true;
        f.DisplayLabel = c.Caption;
    }
}

TGridLevels::TGridLevels(const std::vector<QWidget *> &AGrids, QObject *AParent) : QObject(AParent), FGrids(AGrids)
{
    for (QWidget *grid : FGrids) grid->installEventFilter(this);
}

bool TGridLevels::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() == QEvent::FocusIn)
        for (size_t i = 0; i < FGrids.size(); ++i)
            if (FGrids[i] == AWatched) FLevel = int(i);
    return QObject::eventFilter(AWatched, AEvent);
}
