#pragma once
// A read-only grid of captioned rows with one value each (a record shown upright): balances, properties.
//
//   auto *vg = new TVerticalGrid({"Invoice #", "Claims", "Payment Plan"}, parent);
//   vg->SetText(0, "123");
//   vg->SetChecked(2, true);        // a check-box row

#include <QTableWidget>

class TVerticalGrid : public QTableWidget
{
    Q_OBJECT
public:
    TVerticalGrid(const QStringList &ACaptions, QWidget *AParent = nullptr);

    int RowOf(const QString &ACaption) const;
    QString Text(int ARow) const;
    void SetText(int ARow, const QString &AText);
    // Check-box rows show a box instead of text.
    void SetCheckRow(int ARow);
    bool Checked(int ARow) const;
    void SetChecked(int ARow, bool AChecked);
    // Empties every value.
    void ClearValues();

private:
    QTableWidgetItem *Cell(int ARow);
};
