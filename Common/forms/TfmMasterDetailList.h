#pragma once
// The frame of the master-data lists whose rows carry rows of their own (providers and their payer reference ids,
// payers and their contacts): an "Order By" choice with a code and a name search box, the grid of the rows with
// the grid of the current row's own rows beneath it, and New, Edit, Delete, OK and the closing button.
//
// New, Edit and Delete act on the level whose grid had the focus last (FocusedLevel). Form mode 0 picks (OK
// shown, the closing button "&Cancel"), any other mode browses (OK hidden, "&Close"). Keys anywhere in the
// window: Enter is OK while OK is shown, Esc closes, Insert, Delete and F2 are New, Delete and Edit while those
// buttons are shown. The descendant connects the buttons' steps, gives the row sets their queries and binds
// the grids.

#include <QDialog>

class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class TClientDataSet;
class TDBGrid;
class TFormKeys;
class TGridLevels;
class TLookUpSearch;
class TRadioGroup;

class TfmMasterDetailList : public QDialog
{
    Q_OBJECT
public:
    enum TLevel { lvMaster, lvDetail };

    TRadioGroup *rgOrderBy;
    QGroupBox *gbSearch;
    QLineEdit *ebCode;
    QLineEdit *ebName;
    QHBoxLayout *SearchRow;    // the search boxes; a window adds its own controls beside them
    QGroupBox *gbList;
    TDBGrid *gMaster;
    QLabel *lblDetail;
    TDBGrid *gDetail;
    QHBoxLayout *ButtonsRow;   // New, Edit, Delete ... OK, close
    QPushButton *btnNew;
    QPushButton *btnEdit;
    QPushButton *btnDelete;
    QPushButton *btnOK;
    QPushButton *btnClose;
    TClientDataSet *cdsMaster;
    TClientDataSet *cdsDetail;
    TLookUpSearch *Search;

    TLevel FocusedLevel() const;
    void SetFocusedLevel(TLevel ALevel);
    bool HasMaster() const;   // a current row
    bool HasDetail() const;
    void btnCloseClick();

protected:
    TfmMasterDetailList(QWidget *AOwner, int AFormMode, const QString &AOrderCaption, const QStringList &AOrderItems,
                        const QString &ACodeField, const QString &ANameField);
    void reject() override;

    TFormKeys *FKeys;
    int FFormMode;

private:
    TGridLevels *FLevels;
};
