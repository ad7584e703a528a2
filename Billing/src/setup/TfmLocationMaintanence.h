#pragma once
// "Locations": the facility's locations (place of service, billing provider, sales tax) with their
// sub-locations (rooms) below each, found by code or description; New, Edit and Delete work on the level that
// has the focus.
//
//   TfmLocationMaintanence locations(nullptr, 1, true);   // browse with the edit buttons
//   ShowModal(locations);

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;
class TClientDataSet;
class TDBGrid;
class TRadioGroup;

class TfmLocationMaintanence : public QDialog
{
    Q_OBJECT
public:
    enum TLevel { lvLocations, lvSubLocations };

    // Mode 1 browses ("&Close"); any other mode shows "&OK" and captions the close button "&Cancel". AEditing
    // shows New, Edit and Delete.
    TfmLocationMaintanence(QWidget *AOwner, int AFormMode, bool AEditing);
    ~TfmLocationMaintanence() override;

    TRadioGroup *rgSearch;        // "Order By": "Code", "Description"
    QGroupBox *gbSearch;
    QLineEdit *ebID;
    QLineEdit *ebDescription;
    QGroupBox *gbLocations;
    TDBGrid *tvLocations;
    TDBGrid *tvSubLocations;      // the sub-locations of the focused location
    QWidget *pnEditButtons;
    QPushButton *btnNew;
    QPushButton *btnEdit;
    QPushButton *btnDelete;
    QPushButton *btnOK;
    QPushButton *btnClose;
    TClientDataSet *cdsLocations;
    TClientDataSet *cdsSubLocations;

    // The level New, Edit and Delete work on: the grid that had the focus last (the locations at first).
    TLevel FocusedLevel() const { return FFocusedLevel; }
    void SetFocusedLevel(TLevel ALevel) { FFocusedLevel = ALevel; }

    void rgSearchClick();
    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;

private:
    TClientDataSet *LevelDataSet() const;
    const char *LevelKey() const;
    void EditRow(int AKey);
    void LocateSearchText();

    TLevel FFocusedLevel = lvLocations;
};
