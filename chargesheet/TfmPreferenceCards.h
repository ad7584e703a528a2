#pragma once
// "Preference Cards": a surgeon's standing lists of what a procedure needs (PreferenceCard with its
// PreferenceCardDetail lines), searched by code or description, kept (New, Edit, Delete, the card's items from the
// grid's pop-up menu) and printed.
//
//   TfmPreferenceCards cards(nullptr, 1, security.PreferenceCards < 2);   // browse and keep
//   ShowModal(cards);
//   TfmPreferenceCards pick(nullptr, 0, true);                             // pick one
//   if (ShowModal(pick) == mrOk) key = pick.PreferenceCardPK();
//
// "&Print" prints the card from the template "PreferenceCard01"; with Ctrl held a user whose ReportAccess is 2
// designs the template instead (others are told and get the printout).

#include "TfmShrinkingListSearch.h"

class QAction;
class QMenu;

class TfmPreferenceCards : public TfmShrinkingListSearch
{
    Q_OBJECT
public:
    TfmPreferenceCards(QWidget *AOwner, int AFormMode, bool AReadOnly);

    int PreferenceCardPK() const { return FPreferenceCardPK; }

    QPushButton *btnPrint;
    QMenu *ppmGrid;
    QAction *ppmiItems;   // "Preference Card Items"

    void RunSearch(const QString &ASearchText) override;
    bool AcceptRecord() override;
    void btnNewClick();
    void btnEditClick();
    // AEdit: Ctrl was held at the click.
    void btnPrintClick(bool AEdit);
    void ppmiItemsClick();

private:
    bool HasCard() const;
    void OpenCardDetail(int ACardPK);
    void PrintCard(int ACardPK, bool AEdit);

    int FPreferenceCardPK = -1;
};
