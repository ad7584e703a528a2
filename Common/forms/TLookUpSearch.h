#pragma once
// The search half of the master-data lists: an "Order By" choice between a code column and a name column, a
// search box for each (only the chosen one shown), typing moving to the first row that begins with the text
// (letter case ignored), Up and Down in a box moving the rows.
//
//   FSearch = new TLookUpSearch(rgOrderBy, ebCode, ebName, cdsProviders, "PROVIDERID", "LASTORGNAME", this);
//   FSearch->OrderStep();   // sorts by the chosen column, goes to the first row, locates on the box's text
//
// A click on the order choice runs the order step; errors are shown (RunGuarded) and go no further.

#include <QObject>
#include <QString>
#include <functional>

class QLineEdit;
class TClientDataSet;
class TRadioGroup;

class TLookUpSearch : public QObject
{
    Q_OBJECT
public:
    TLookUpSearch(TRadioGroup *AOrder, QLineEdit *ACodeBox, QLineEdit *ANameBox, TClientDataSet *ADataSet,
                  const QString &ACodeField, const QString &ANameField, QObject *AParent);

    // Locate on the trimmed text rather than the text as typed.
    void SetTrimmed(bool ATrimmed) { FTrimmed = ATrimmed; }
    // Run first by every order step (a list that re-reads its rows).
    std::function<void()> BeforeOrder;
    // The rows Up and Down move; the searched rows unless set.
    std::function<TClientDataSet *()> MoveTarget;

    int ItemIndex() const;
    void OrderStep();
    QLineEdit *VisibleBox() const;
    void Locate();   // on the visible box's text

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void Search(const QString &AField, const QString &AText);

    TRadioGroup *FOrder;
    QLineEdit *FCodeBox;
    QLineEdit *FNameBox;
    TClientDataSet *FDataSet;
    QString FCodeField, FNameField;
    bool FTrimmed = false;
};
