#pragma once
// "Preference Card Items": one card's lines on six pages by detail type (positioning devices, instruments,
// gloves, sutures, supplies, equipment), with New, Edit and Delete for a user whose PreferenceCards right is 2.
// Lines of deleted codes (code types 6 and 7) show in red. The page shown last is kept in
// "PreferenceCardItems"/"PageIndex".
//
//   TfmPreferenceCardItems items(nullptr, cardPK);
//   ShowModal(items);

#include <QDialog>
#include <array>

class QPushButton;
class QTabWidget;
class TClientDataSet;
class TDBGrid;
class TFormKeys;

class TfmPreferenceCardItems : public QDialog
{
    Q_OBJECT
public:
    TfmPreferenceCardItems(QWidget *AOwner, int APreferenceCardPK);
    ~TfmPreferenceCardItems() override;   // keeps the page
    int PreferenceCardPK() const { return FPreferenceCardPK; }

    // One page: its caption, its detail type and the message when Edit or Delete finds no line.
    struct TPage
    {
        const char *Caption;
        const char *DetailType;
        const char *NoRowOnEdit;
        const char *NoRowOnDelete;
    };
    static const std::array<TPage, 6> Pages;

    QTabWidget *pcItems;
    std::array<TClientDataSet *, 6> cdsPages;
    std::array<TDBGrid *, 6> tvPages;
    QPushButton *btnNew;
    QPushButton *btnEdit;
    QPushButton *btnDelete;
    QPushButton *btnClose;

    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnCloseClick();
    // The active page (positioning devices ... supplies; any other page is equipment).
    int ActivePage() const;

private:
    int FPreferenceCardPK;
    TFormKeys *FKeys;
};
