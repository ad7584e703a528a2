#pragma once
// The columns a master-data list shows, in order and with their captions, and which of a window's grid levels
// the user works on.
//
//   const std::vector<TGridColumn> columns = {{"PROVIDERID", "Provider ID", ftString, 10},
//                                             {"FULLNAME", "Name", ftString, 110, true}};
//   DeclareColumns(*cdsPhysicians, columns);   // before Open: the columns come first, in this order
//   cdsPhysicians->Open();
//   ShowColumns(*cdsPhysicians, columns);      // after Open: only these are visible, with their captions

#include "Values.h"

#include <QObject>
#include <QString>
#include <vector>

class QWidget;
class TClientDataSet;

struct TGridColumn
{
    QString Field;
    QString Caption;
    TFieldType Type = ftString;
    int Size = 0;
    bool Calculated = false;
};

void DeclareColumns(TClientDataSet &ADataSet, const std::vector<TGridColumn> &AColumns);
void ShowColumns(TClientDataSet &ADataSet, const std::vector<TGridColumn> &AColumns);

// The level (0, 1, ...) of the grid that last had the keyboard focus; New, Edit and Delete act on it.
class TGridLevels : public QObject
{
    Q_OBJECT
public:
    TGridLevels(const std::vector<QWidget *> &AGrids, QObject *AParent);
    int Level() const { return FLevel; }
    void SetLevel(int ALevel) { FLevel = ALevel; }

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    std::vector<QWidget *> FGrids;
    int FLevel = 0;
};
