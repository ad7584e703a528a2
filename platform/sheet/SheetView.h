#pragma once
// The grid over a book: one sheet at a time with its tabs below, cells drawn with their fonts, alignment,
// borders and merges; typing into a cell is an undoable edit of the book.
//
//   TSheetView view(book, parent);
//   view.SetSelection({1, 2, 5, 2});            // C2:C6 of the active sheet
//   connect(&view, &TSheetView::SelectionChanged, ...);

#include "SheetBook.h"

#include <QAbstractTableModel>
#include <QWidget>

class QTabBar;
class QTableView;

class TSheetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TSheetModel(TSheetBook &ABook, QObject *AParent = nullptr) : QAbstractTableModel(AParent), FBook(ABook) {}
    void SetSheet(int ASheet);
    int SheetIndex() const { return FSheet; }
    void Reset();   // after the book changed its shape

    int rowCount(const QModelIndex &AParent = {}) const override;
    int columnCount(const QModelIndex &AParent = {}) const override;
    QVariant data(const QModelIndex &AIndex, int ARole) const override;
    bool setData(const QModelIndex &AIndex, const QVariant &AValue, int ARole) override;
    Qt::ItemFlags flags(const QModelIndex &AIndex) const override;
    QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole) const override;

private:
    TSheetBook &FBook;
    int FSheet = 0;
    int FRows = 0, FCols = 0;
};

class TSheetView : public QWidget
{
    Q_OBJECT
public:
    explicit TSheetView(TSheetBook &ABook, QWidget *AParent = nullptr);

    TSheetBook &Book() { return FBook; }
    int ActiveSheet() const { return FModel->SheetIndex(); }
    void SetActiveSheet(int ASheet);
    // The selected range of the active sheet (A1 when nothing is selected).
    TSheetRange Selection() const;
    void SetSelection(const TSheetRange &ARange);
    // Redraws after the book changed (sheets, cells, merges, hidden rows and columns).
    void Refresh();
    QTableView *Grid() const { return FGrid; }
    QTabBar *Tabs() const { return FTabs; }

signals:
    void SelectionChanged();

private:
    void ApplyLayout();
    TSheetBook &FBook;
    TSheetModel *FModel;
    QTableView *FGrid;
    QTabBar *FTabs;
    bool FRefreshing = false;
};
