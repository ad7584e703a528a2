#include "GridDataSets.h"

#include "ClientDataSet.h"

void OpenLaidOut(TClientDataSet &ADataSet)
{
    // The grid reads the columns when the controls are enabled again, after AfterOpen.
    ADataSet.DisableControls();
    try {
        ADataSet.Open();
    } catch (...) {
        ADataSet.EnableControls();
        throw;
    }
    ADataSet.EnableControls();
}

void ShowOnlyFields(TClientDataSet &ADataSet, const std::vector<std::pair<QString, QString>> &AFieldsAndCaptions)
{
    for (int i = 0; i < ADataSet.FieldCount(); ++i) ADataSet.Fields(i).Visible = false;
    for (const auto &[name, caption] : AFieldsAndCaptions) {
        TField *f = ADataSet.FindField(name);
        if (!f) continue;
        f->Visible = true;
        if (!caption.isEmpty()) f->DisplayLabel = caption;
        if (f->DataType() == ftDateTime) f->DisplayFormat = "ddddd";
    }
}
