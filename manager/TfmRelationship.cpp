#include "TfmRelationship.h"

#include "ClientDataSet.h"
#include "TFormKeys.h"
#include "TRadioGroup.h"

#include <QPushButton>

TfmRelationship::TfmRelationship(QWidget *AOwner, int AFormMode)
    : TfmCodeTableLookup(AOwner, AFormMode, 0,
                         {"Relationship", "SELECT * FROM RELATIONSHIP", "RELATIONSHIP", "RELATIONSHIPPK",
                          "RELATIONSHIPID", "DESCRIPT", "Relationship", {"Code", "Description"}})
{
    rgSearch->setTitle("Search");
    ShowColumns({{"RELATIONSHIPID", "Code"}, {"EDIID", "EDI ID"}, {"DESCRIPT", "Description"}});
    const auto closeFocused = [this] { return btnClose->hasFocus(); };
    FKeys->Bind(Qt::Key_Return, btnOK, [this, closeFocused] { return closeFocused() && btnOK->isVisibleTo(this); });
    FKeys->Bind(Qt::Key_Escape, btnClose, closeFocused);
    for (int key : {Qt::Key_Insert, Qt::Key_Delete, Qt::Key_F2}) FKeys->Unbind(key);
}

int ShowRelationships(int AFormMode) { return ExecuteLookUp<TfmRelationship>(AFormMode); }
