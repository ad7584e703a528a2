#pragma once
// What the administration program's small code-table lists share (races, relationships, default conditions and
// symptoms, system users): the remembered order, the key picked with OK, the rights for New, Edit and Delete,
// and the detail dialog that edits the current row of the list in place.
//
//   TfmRace list(nullptr, 1, dmMain->MySecurity.DBMaintain);   // maintenance mode, the user's level
//   ShowModal(list);
//
// The order choice is read from the setting (section, "OrderBy"; 0 when absent) and written back when the
// window goes. New, Edit and Delete need the level 2 or more (the refusal is shown otherwise); Edit and Delete
// need a current row. New and Edit run the detail dialog and read the rows again when it saved.

#include "GridDataSets.h"
#include "TfmSingleTableLookup.h"

#include <functional>
#include <utility>
#include <vector>

class TfmCodeTableLookup : public TfmSingleTableLookup
{
    Q_OBJECT
public:
    struct TTable
    {
        QString Caption;
        QString SQL;
        QString UpdateTable;
        QString KeyField;
        QString CodeField;
        QString DescriptField;
        QString OrderSection;        // the setting's section
        QStringList OrderItems;      // the radio group's two items
        QString NoRowMessage{};      // OK without a row shows it and stays open; empty: OK closes
        std::function<void(TClientDataSet &)> BeforeOpen{};   // declares calculated fields
    };
    TfmCodeTableLookup(QWidget *AOwner, int AFormMode, int ASecurity, const TTable &ATable);
    ~TfmCodeTableLookup() override;

    // The key chosen with OK; -1 until then.
    int PickedKey() const { return FPickedKey; }
    void btnOKClick();

protected:
    // Runs the detail dialog for a new or the current row; true when it saved.
    virtual bool ExecuteDetail(bool ANewRecord);
    void NewRecord() override;
    void EditRecord() override;
    void DeleteRecord() override;
    bool HasCurrentRow() const;
    // The grid shows these fields with these captions, and no others.
    void ShowColumns(const std::vector<std::pair<QString, QString>> &AColumns);
    // Reads the rows again and stays on the current row.
    void RefreshRows();

    TTable FTable;
    int FSecurity;
    int FPickedKey = -1;
    int FSavedKey = -1;   // set by a detail that saved a new row: the list moves to it
};

// Shows a list window modally; the key picked with OK, -1 when none.
int ExecuteLookUp(TfmCodeTableLookup &AList);
// The same for a list window made here with its arguments after the owner.
template <class T, class... TArgs> int ExecuteLookUp(TArgs... AArgs)
{
    T list(nullptr, AArgs...);
    return ExecuteLookUp(list);
}
