#pragma once
// ChargeSheet::TfmItemGroups, the charge sheet's item-group picker ("Preference Cards" where the site works with item groups): the groups
// with each group's items under them, ordered and searched by code or description. It only picks; it keeps no
// groups (the shared maintenance window of Common/forms does).
//
//   ChargeSheet::TfmItemGroups picker(nullptr, 0);
//   if (ShowModal(picker) == mrOk && picker.ItemGroupPK() > 0) addGroup(picker.ItemGroupPK());

#include "TfmSingleTableLookup.h"

class TClientDataSet;
class TDBGrid;

namespace ChargeSheet {

class TfmItemGroups : public TfmSingleTableLookup
{
    Q_OBJECT
public:
    TfmItemGroups(QWidget *AOwner, int AFormMode);
    ~TfmItemGroups() override;   // keeps the order in "ItemGroup"/"Order"

    // The picked group; -1 until OK picks one (an empty list closes with OK and -1).
    int ItemGroupPK() const { return FItemGroupPK; }

    TClientDataSet *cdsGroupItems;   // every group's items; the grid shows the current group's
    TDBGrid *gGroupItems;

    void btnOKClick();

protected:
    // The picker keeps no groups: the keys bound to these do nothing.
    void NewRecord() override {}
    void EditRecord() override {}
    void DeleteRecord() override {}

private:
    int FItemGroupPK = -1;
};

} // namespace ChargeSheet
