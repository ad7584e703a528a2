#pragma once
// The search through which the programs pick one code of a kind: hospital items, drugs, CPT/HCPCS codes or other
// equipment. The text is sought in the description (contains), at the start of the code or of the barcode; the
// grid follows every keystroke, unpriced rows are lime, and for items and drugs a side panel shows the stock of
// the current row per stock room. The search field chosen last is kept per kind in the user's preferences.
//
//   TfmInventorySearchBasic dlg(this, stDrug);
//   if (ShowModal(dlg) == mrOk) addLine(dlg.CodesetPK(), dlg.Code(), dlg.Description());

#include "Guard.h"
#include "ClientDataSet.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class TDBGrid;

enum TSearchType { stInventory = 0, stDrug = 1, stProcedure = 2, stNonConsumable = 3 };

class TfmInventorySearchBasic : public QDialog
{
    Q_OBJECT
public:
    TfmInventorySearchBasic(QWidget *AOwner, TSearchType ASearchType);
    ~TfmInventorySearchBasic() override;

    // The chosen code, set by OK: key (-1 until then), code without modifiers, description, barcode (all trimmed).
    int CodesetPK() const { return FCodesetPK; }
    QString Code() const { return FCode; }
    QString Description() const { return FDescription; }
    QString Barcode() const { return FBarcode; }
    bool NonDiminishing() const { return FNonDiminishing; }

    // Where each search's SQL text is written: the user's start-up log (WriteStartupLog); nothing when null.
    static void (*StartupLog)(const QString &AText);

    // OK: refuses without a row ("You must select an item."), else takes the current row and closes with OK.
    void SelectCurrent();
    // True when the result row (0-based) has no base fee: it is drawn lime.
    bool RowHasNoPricing(int ARow) const;

    // Keys, whatever control has the focus: Enter clicks OK, Esc clicks Cancel; Up and Down in the search box
    // move through the results.
    QGroupBox *gbSearchBy;
    QLineEdit *ebSearch;
    QRadioButton *rbDescription;
    QRadioButton *rbCode;
    QRadioButton *rbBarcode;
    TDBGrid *gResults;
    QWidget *pnNoPricing;
    QLabel *lblNoPricing;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    QGroupBox *pnStockLevels;
    TDBGrid *gStockLevels;
    TClientDataSet *cdsResults;
    TClientDataSet *cdsStockLevels;

protected:
    // Lists the codes of the search's kind that match the text in the selected field; with a key above 0 that
    // code's row is listed too (when it is of the kind) and becomes current.
    void Search(const QString &AText, int ACodesetPK);
    TSearchType SearchType() const { return FSearchType; }

    void reject() override;

private:
    TRepeatGuard FSearchGuard;   // a search as typed that fails says so once
    void ResultRowChanged();
    int SelectedField() const;   // 0 description, 1 code, 2 barcode

    TSearchType FSearchType;
    int FCodesetPK = -1;
    QString FCode;
    QString FDescription;
    QString FBarcode;
    bool FNonDiminishing = false;
    bool FSearching = false;
};
