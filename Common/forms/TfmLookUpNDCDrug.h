#pragma once
// The NDC drug look-up ("Look Up Drug"): the drugs whose label code, product code or trade name begins with the
// typed text, in any letter case. The list stays empty until the user types.
//
//   QString label, product, trade;
//   if (SelectNDCDrug(label, product, trade)) ...   // OK: the focused drug's codes and name (empty: none focused)

#include "Guard.h"
#include <QDialog>

class QLineEdit;
class QPushButton;
class TClientDataSet;
class TDBGrid;
class TFormKeys;
class TRadioGroup;

class TfmLookUpNDCDrug : public QDialog
{
    Q_OBJECT
public:
    explicit TfmLookUpNDCDrug(QWidget *AOwner);
    ~TfmLookUpNDCDrug() override;

    QString LabelCode() const { return FLabelCode; }
    QString ProductCode() const { return FProductCode; }
    QString TradeName() const { return FTradeName; }

    TRadioGroup *rgSearch;       // "Order By": "Label Code", "Product Code", "Trade Name"
    QLineEdit *ebLabelCode, *ebProductCode, *ebTradeName;
    TDBGrid *tvDrugs;
    TClientDataSet *cdsDrugs;
    QPushButton *btnOK;
    QPushButton *btnCancel;

    // Lists the drugs of the chosen field's search box.
    void Search();
    void rgSearchClick();
    void btnOKClick();
    QLineEdit *SearchBox() const;

protected:
    void reject() override;

private:
    TRepeatGuard FSearchGuard;   // a search as typed that fails says so once
    QString FSQL;
    QString FLabelCode, FProductCode, FTradeName;
    TFormKeys *FKeys;
};

// Shows the look-up modally; true after OK, with the three values of the chosen drug.
bool SelectNDCDrug(QString &ALabelCode, QString &AProductCode, QString &ATradeName);
