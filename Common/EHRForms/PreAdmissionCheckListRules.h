#pragma once
// The pre-admission checklist's rules without widgets. Between boxes: one kind of anesthesia at most; a group's
// "N/A" greys out (and, when checked, clears) its boxes; "Other", "Medical" and "Copy Mailed" enable their
// text. Between looks: a checklist is open until "Mark As Completed" has been saved, then completed for good.

#include "ChartFormState.h"
#include "PreAdmissionCheckList.h"

#include <memory>

// The rules of the boxes, on top of the sheet's own ("Other" texts).
void ConfigureCheckListRules(TChartFormState &AState);
// After showing a stored row box by box: the rules once more, in the window's order, so the row looks as if its
// boxes had been set one by one with every rule in place.
void RerunCheckListRules(TChartFormState &AState);

struct TCheckListLook
{
    bool Editable;          // every control takes input, "Save" enabled
    bool MarkVisible;       // "Mark As Completed"
    bool CompletionShown;   // "Completed:" and "Completed By:" with their values
    bool operator==(const TCheckListLook &) const = default;
};
TCheckListLook CheckListLook(const TPreAdmissionCheckList &ARecord);

// The record as "Mark As Completed" saves it: a copy completed by the user at the moment (UTC). The window keeps
// it only once it is saved, so a failed attempt leaves the checklist open.
std::unique_ptr<TPreAdmissionCheckList> CompletedCopy(const TPreAdmissionCheckList &ARecord, const QString &AUser,
                                                      TDateTime AUtcNow);
