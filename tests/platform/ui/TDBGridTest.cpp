#include "DataSetModel.h"
#include "TDBGrid.h"
#include "UiFixture.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTest>

namespace {

// The records in the order the grid shows them, as the text of one column.
QStringList Shown(const TDBGrid &g, int column)
{
    QStringList l;
    for (int r : g.GridModel()->DisplayOrder()) l << g.DisplayText(r, column);
    return l;
}

// An unbound grid of procedure lines: code, description, amount (Currency), units (int).
void FillLines(TDBGrid &g)
{
    g.SetColumns({"Code", "Description", "Amount", "Units"});
    g.AddRow({"99213", "Office visit", QVariant::fromValue(Currency::FromRaw(755000)), 1}, 11);
    g.AddRow({"abc1", "Supply", QVariant::fromValue(Currency::FromRaw(1)), 10}, 12);
    g.AddRow({"AB20", "Injection", QVariant::fromValue(Currency::FromRaw(250000)), 2}, 13);
    g.AddRow({"9", "Office visit", QVariant::fromValue(Currency::FromRaw(-5000)), 1}, 14);
}

// What the screen shows of a widget now (the window's backing store), to hold against a fresh paint of it.
QImage OnScreen(const QWidget &w)
{
    const QPoint at = w.mapTo(w.window(), QPoint(0, 0));
    return w.screen()->grabWindow(w.window()->winId(), at.x(), at.y(), w.width(), w.height()).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage Painted(QWidget &w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The view lays out, scrolls and flushes on timers of its own, later still on a loaded machine: the screen is held
// against what it should show once they have run.
bool ComesToShow(const QWidget &w, const std::function<QImage()> &expected)
{
    return QTest::qWaitFor([&] { return OnScreen(w) == expected(); }, 5000);
}

} // namespace

using Grid = TUiTest;

TEST_F(Grid, BoundGridShowsTheFieldsAndFollowsTheDataSet)
{
    F("PK").Visible = false;
    F("NOTES").DisplayLabel = "Notes";
    TDBGrid g;
    g.SetDataSet(Cds.get());
    EXPECT_EQ(g.ColumnCount(), Cds->FieldCount() - 1);
    EXPECT_EQ(g.model()->headerData(0, Qt::Horizontal).toString(), "LNAME");
    EXPECT_EQ(g.model()->headerData(1, Qt::Horizontal).toString(), "Notes");
    EXPECT_EQ(g.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(g.editTriggers(), QAbstractItemView::NoEditTriggers);

    EXPECT_EQ(g.FocusedRecord(), 0);
    Cds->Last();
    EXPECT_EQ(g.FocusedRecord(), 3);
    g.SetFocusedRecord(1);
    EXPECT_EQ(Cds->FieldByName("LNAME").AsString(), "abbott");
    EXPECT_TRUE(g.MoveFocus(1));
    EXPECT_EQ(Cds->RecNo(), 3);
    EXPECT_FALSE(g.MoveFocus(5));
}

TEST_F(Grid, BoundGridSortsThroughTheDataSetIndex)
{
    TDBGrid g;
    g.SetDataSet(Cds.get());
    const int name = g.ColumnOf("LNAME"), city = g.ColumnOf("CITY");
    g.SetColumnSortOrder(name, soAscending);
    EXPECT_EQ(Cds->IndexFieldNames(), "LNAME");
    EXPECT_EQ(Shown(g, name), (QStringList{"abbott", "Abel", "Baker", "Smith"}));   // letter case ignored

    g.SetSortColumns({{city, soDescending}, {name, soAscending}});
    EXPECT_EQ(Cds->IndexFieldNames(), "CITY DESC;LNAME");
    EXPECT_EQ(Shown(g, name), (QStringList{"abbott", "Baker", "Abel", "Smith"}));
    EXPECT_EQ(g.SortIndex(name), 1);

    // An index the window sets is the grid's sort.
    Cds->SetIndexFieldNames("BALANCE DESC");
    ASSERT_EQ(g.SortColumns().size(), 1);
    EXPECT_EQ(g.SortColumns()[0], (TGridSortColumn{g.ColumnOf("BALANCE"), soDescending}));
    g.ClearSort();
    EXPECT_EQ(Cds->IndexFieldNames(), "");
}

TEST_F(Grid, UnboundGridSortsByValueAndSavesItsSort)
{
    TDBGrid g;
    FillLines(g);
    g.SetSortColumns({{1, soAscending}, {2, soDescending}});
    EXPECT_EQ(Shown(g, 0), (QStringList{"AB20", "99213", "9", "abc1"}));
    g.SetColumnSortOrder(2, soNone);
    g.SetColumnSortOrder(3, soDescending);
    EXPECT_EQ(Shown(g, 0), (QStringList{"AB20", "99213", "9", "abc1"}));   // Units 1, 1 keep their order

    QString lastSort, lastSortOrder;
    g.GetSortSettings(lastSort, lastSortOrder);
    EXPECT_EQ(lastSort, "1,3");
    EXPECT_EQ(lastSortOrder, "1,2");

    struct TCase { const char *Sort, *Order; bool Applied; QList<TGridSortColumn> Result; };
    const TCase cases[] = {
        {"2,0", "1,2", true, {{2, soAscending}, {0, soDescending}}},
        {"3", "x", true, {}},                     // a non-numeric order: unsorted
        {"0,1", "2,0", true, {{0, soDescending}}},
        {"4,0", "1,1", false, {}},                 // no column 4
        {"1,0", "1", false, {}},                   // lists of different length
        {"a", "1", false, {}},
        {"", "", false, {}},
    };
    const QList<TGridSortColumn> before{{1, soAscending}};
    for (const TCase &c : cases) {
        g.SetSortColumns(before);
        EXPECT_EQ(g.ApplySortSettings(c.Sort, c.Order), c.Applied) << c.Sort;
        EXPECT_EQ(g.SortColumns(), c.Applied ? c.Result : before) << c.Sort;
    }

    g.SetSortColumns({{2, soAscending}});
    EXPECT_EQ(Shown(g, 0), (QStringList{"9", "abc1", "AB20", "99213"}));   // money by value
}

TEST_F(Grid, IncrementalSearchUsesTheFirstSortColumn)
{
    TDBGrid g;
    FillLines(g);
    EXPECT_FALSE(g.IncrementalSearch("ab"));   // nothing sorted: nothing happens
    g.SetSortColumns({{0, soAscending}});
    EXPECT_EQ(Shown(g, 0), (QStringList{"9", "99213", "AB20", "abc1"}));
    EXPECT_TRUE(g.IncrementalSearch("ab"));
    EXPECT_EQ(g.FocusedRecord(), 2);           // AB20: the first in the grid's order
    EXPECT_EQ(g.RecordKey(g.FocusedRecord()).toInt(), 13);
    EXPECT_TRUE(g.IncrementalSearch("ABC"));
    EXPECT_EQ(g.FocusedRecord(), 1);
    EXPECT_FALSE(g.IncrementalSearch("zz"));
    EXPECT_EQ(g.FocusedRecord(), -1);          // no row stays focused

    // Typing into the grid finds a row and keeps the focus when nothing matches.
    g.SetSortColumns({{1, soAscending}});
    QTest::keyClicks(&g, "in");
    EXPECT_EQ(g.FocusedRecord(), 2);
    QTest::keyClicks(&g, "q");
    EXPECT_EQ(g.FocusedRecord(), 2);
}

TEST_F(Grid, FooterSumsAreExactAndFollowEdits)
{
    TDBGrid g;
    g.SetDataSet(Cds.get());
    const int balance = g.ColumnOf("BALANCE"), flag = g.ColumnOf("FLAG");
    g.AddFooterSummary(balance);
    g.AddFooterSummary(flag, skCount);
    g.AddFooterSummary(g.ColumnOf("PAYER"), skSum, "#,##0 'pts'");
    EXPECT_EQ(g.FooterValue(balance).Type, ftCurrency);
    EXPECT_EQ(g.FooterValue(balance).Value.toLongLong(), 1198501);   // 119.8501
    EXPECT_EQ(g.FooterText(balance), "119.85");
    EXPECT_EQ(g.FooterText(flag), "3");                                // NULLs are not counted
    EXPECT_EQ(g.FooterText(g.ColumnOf("PAYER")), "129 pts");

    Cds->Edit();
    F("BALANCE").SetAsCurrency(Currency(1000));
    Cds->Post();
    EXPECT_EQ(g.FooterText(balance), "1,107.35");

    TDBGrid lines;
    FillLines(lines);
    lines.AddFooterSummary(2);
    lines.AddFooterSummary(3);
    EXPECT_EQ(lines.FooterText(2), "100.00");
    EXPECT_EQ(lines.FooterText(3), "14");
}

TEST_F(Grid, GroupsByAColumnWithTheirSums)
{
    TDBGrid g;
    g.SetDataSet(Cds.get());
    const int city = g.ColumnOf("CITY"), name = g.ColumnOf("LNAME"), balance = g.ColumnOf("BALANCE");
    g.AddFooterSummary(balance);
    g.SetColumnSortOrder(name, soDescending);
    g.SetGroupColumn(city);
    EXPECT_EQ(Cds->IndexFieldNames(), "CITY;LNAME DESC");
    EXPECT_EQ(g.SortColumns(), (QList<TGridSortColumn>{{name, soDescending}}));
    ASSERT_EQ(g.GroupCount(), 2);
    EXPECT_EQ(g.GroupText(0), "CITY: Austin (2)");
    EXPECT_EQ(g.GroupText(1), "CITY: Boston (2)");
    EXPECT_EQ(Shown(g, name), (QStringList{"Smith", "Abel", "Baker", "abbott"}));
    EXPECT_EQ(g.GroupSummary(0, balance).Value.toLongLong(), 126000);   // 12.50 + 0.10
    EXPECT_EQ(g.GroupSummary(1, balance).Value.toLongLong(), 1072501);

    // Caption rows are in the view; a collapsed group hides its rows.
    EXPECT_EQ(g.model()->rowCount(), 6);
    EXPECT_EQ(g.model()->index(0, 0).data().toString(), "CITY: Austin (2)");
    EXPECT_EQ(g.model()->index(3, balance).data().toString(), "107.25");
    EXPECT_EQ(g.rowSpan(0, 0), 1);
    EXPECT_EQ(g.columnSpan(0, 0), balance);
    g.SetGroupExpanded(0, false);
    EXPECT_EQ(g.model()->rowCount(), 4);
    g.SetFocusedRecord(1);   // Abel, in the collapsed group
    EXPECT_TRUE(g.GroupExpanded(0));
    EXPECT_EQ(F("LNAME").AsString(), "Abel");

    g.SetGroupColumn(-1);
    EXPECT_EQ(Cds->IndexFieldNames(), "LNAME DESC");
    EXPECT_EQ(g.model()->rowCount(), 4);
}

TEST_F(Grid, UnboundGridGroupsAndMovesOverCaptionRows)
{
    TDBGrid g;
    FillLines(g);
    g.SetGroupColumn(1);
    EXPECT_EQ(g.GroupCount(), 3);
    EXPECT_EQ(g.GroupText(1), "Description: Office visit (2)");
    EXPECT_EQ(Shown(g, 0), (QStringList{"AB20", "99213", "9", "abc1"}));
    g.CollapseAll();
    EXPECT_EQ(g.model()->rowCount(), 3);
    g.ExpandAll();
    g.SetFocusedRecord(2);
    EXPECT_TRUE(g.MoveFocus(1));   // over the caption of "Office visit"
    EXPECT_EQ(g.FocusedRecord(), 0);
}

TEST_F(Grid, CheckColumnsShowAndStoreTheirValues)
{
    TDBGrid g;
    g.SetDataSet(Cds.get());
    const int active = g.ColumnOf("ACTIVE"), flag = g.ColumnOf("FLAG"), sign = g.ColumnOf("SIGNED");
    g.SetCheckColumn(active, "T", "F");
    g.SetCheckColumn(flag, "-1", "0");
    QAbstractItemModel *m = g.model();
    auto state = [&](int row, int column) { return m->index(row, column).data(Qt::CheckStateRole).toInt(); };
    EXPECT_EQ(state(0, active), Qt::Checked);
    EXPECT_EQ(state(1, active), Qt::Unchecked);
    EXPECT_EQ(state(2, active), Qt::PartiallyChecked);   // "X"
    EXPECT_EQ(state(0, flag), Qt::Checked);
    EXPECT_EQ(state(0, sign), Qt::Checked);              // Boolean fields are check columns
    EXPECT_EQ(state(2, sign), Qt::Unchecked);
    EXPECT_FALSE(m->index(0, active).data(Qt::DisplayRole).isValid());
    EXPECT_FALSE(m->flags(m->index(0, active)) & Qt::ItemIsUserCheckable);

    g.SetEditable(true);
    EXPECT_TRUE(m->flags(m->index(0, active)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(m->flags(m->index(0, active)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m->setData(m->index(1, active), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(F("ACTIVE").AsString(), "T");
    EXPECT_TRUE(m->setData(m->index(0, flag), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(F("FLAG").AsInteger(), 0);
    EXPECT_EQ(Cds->ChangeCount(), 2);
}

TEST_F(Grid, EditableGridPostsCellsAndShowsRefusals)
{
    TDBGrid g;
    g.SetDataSet(Cds.get());
    g.SetEditable(true);
    QAbstractItemModel *m = g.model();
    EXPECT_TRUE(m->setData(m->index(2, g.ColumnOf("LNAME")), "Abele"));
    EXPECT_EQ(F("LNAME").AsString(), "Abele");
    EXPECT_EQ(Cds->State(), dsBrowse);
    EXPECT_FALSE(m->setData(m->index(2, g.ColumnOf("PAYER")), "lots"));
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"'lots' is not a valid integer value"});
    EXPECT_TRUE(F("PAYER").IsNull());
}

TEST_F(Grid, RowStylesAndTheEmptyText)
{
    TDBGrid g;
    g.SetDataSet(Cds.get());
    g.SetRowStyle([this](int record) {
        const TField &f = F("BALANCE");
        return Cds->RowValue(record, f.Index()).toLongLong() > 1000000 ? TRowStyle{QColor(Qt::red), QColor(Qt::white), true}
                                                                       : TRowStyle{};
    });
    EXPECT_EQ(g.model()->index(3, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_TRUE(g.model()->index(3, 0).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(g.model()->index(0, 0).data(Qt::BackgroundRole).isValid());

    TDBGrid::SetDefaultEmptyText("<No data to display>");
    TDBGrid empty, own;
    own.SetEmptyText("No claims");
    EXPECT_EQ(empty.EmptyText(), "<No data to display>");
    TDBGrid::SetDefaultEmptyText("");
    EXPECT_EQ(empty.EmptyText(), "");
    EXPECT_EQ(own.EmptyText(), "No claims");
    TDBGrid::SetDefaultEmptyText("<No data to display>");
}

// A window reads its rows again (fewer, other, more, the same, one changed, none): the grid shows them with the
// focus on the dataset's current row, tells its listeners once, and never moves the dataset's row on its own; the
// screen shows every row as it is now.
TEST_F(Grid, ABoundGridFollowsItsDataSetReadingOtherRows)
{
    TDBGrid g;
    g.SetDataSet(Cds.get());
    g.SetRowStyle([this](int record) {
        return Cds->RowValue(record, F("PAYER").Index()).toInt() > 50 ? TRowStyle{QColor(Qt::red), QColor(Qt::white), true}
                                                                      : TRowStyle{};
    });
    g.resize(600, 200);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    Cds->Last();
    ASSERT_EQ(g.FocusedRecord(), 3);
    int scrolls = 0;
    Cds->AfterScroll = [&](TClientDataSet &) { ++scrolls; };
    std::vector<int> focused;
    QObject::connect(&g, &TDBGrid::FocusedRecordChanged, [&](int record) { focused.push_back(record); });
    const struct { const char *Where; QStringList Names; const char *Meanwhile = nullptr; } reads[] = {
        {"PK >= 3 ORDER BY PK", {"Abel", "Baker"}},
        {"PK >= 2 ORDER BY LNAME DESC", {"abbott", "Baker", "Abel"}},
        {"PK > 0 ORDER BY PK", {"Smith", "abbott", "Abel", "Baker"}},
        {"PK > 0 ORDER BY PK", {"Smith", "abbott", "Abel", "Baker"}},
        {"PK > 0 ORDER BY PK", {"Smith", "abbott", "Abele", "Baker"}, "UPDATE PATIENT SET LNAME = 'Abele' WHERE PK = 3"},
        {"PK > 0 ORDER BY PK", {"Smith", "abbott", "Abele", "Baker"}, "UPDATE PATIENT SET PAYER = 5 WHERE PK = 4"},
        {"PK > 0 ORDER BY PK", {"Smith", "abbott", "Abele", "Baker"}, "UPDATE PATIENT SET PAYER = 60 WHERE PK = 2"},
        {"PK = 0", {}},
        {"PK = 4", {"Baker"}},
    };
    for (const auto &read : reads) {
        SCOPED_TRACE(read.Where);
        if (read.Meanwhile) Conn->ExecSQL(read.Meanwhile);
        scrolls = 0;
        focused.clear();
        Cds->DisableControls();
        Cds->Close();
        Cds->SetCommandText(QString("SELECT * FROM PATIENT WHERE ") + read.Where);
        Cds->Open();
        Cds->EnableControls();
        QApplication::processEvents();
        EXPECT_EQ(Shown(g, g.ColumnOf("LNAME")), read.Names);
        EXPECT_EQ(g.FocusedRecord(), read.Names.isEmpty() ? -1 : 0);
        EXPECT_EQ(Cds->RecNo(), read.Names.isEmpty() ? 0 : 1);
        EXPECT_EQ(scrolls, 1);   // the dataset's own, on opening
        EXPECT_EQ(focused, read.Names.isEmpty() ? std::vector<int>{} : std::vector<int>{0});
        if (!read.Names.isEmpty()) {
            EXPECT_EQ(g.selectionModel()->selectedRows().size(), 1);
        }
        EXPECT_TRUE(OnScreen(*g.viewport()) == Painted(*g.viewport()));
    }
}

// The grid draws a cell of plain text itself: every pixel as the style's own drawing, for plain, selected, coloured,
// bold, right-aligned, empty and elided cells.
TEST_F(Grid, CellsLookAsTheStyleDrawsThem)
{
    F("SIGNED").Visible = false;   // check boxes are the grid's own
    F("NOTES").DisplayWidth = 3;   // "first line" is elided
    TDBGrid g;
    g.SetDataSet(Cds.get());
    g.SetRowStyle([this](int record) {
        return Cds->RowValue(record, F("PK").Index()).toInt() == 4 ? TRowStyle{QColor(Qt::red), QColor(Qt::white), true}
                                                                   : TRowStyle{};
    });
    g.resize(900, 200);
    g.show();
    g.FitColumns();
    g.SetFocusedRecord(1);
    QApplication::processEvents();
    const QImage own = g.grab().toImage();
    g.setItemDelegate(new QStyledItemDelegate(&g));
    const QImage style = g.grab().toImage();
    ASSERT_EQ(own.size(), style.size());
    EXPECT_TRUE(own == style);
}


// The grid draws the lines between its cells itself: every pixel where Qt draws them, in a whole paint and in a
// paint of part of the grid, scrolled, right to left, with a hidden column, in another line style and colour.
TEST_F(Grid, TheGridLinesAreWhereQtDrawsThem)
{
    const struct { const char *Name; Qt::LayoutDirection Direction; bool Scrolled; bool Hidden; Qt::PenStyle Style; QColor Colour; } cases[] = {
        {"plain", Qt::LeftToRight, false, false, Qt::SolidLine, {}},
        {"scrolled", Qt::LeftToRight, true, false, Qt::SolidLine, {}},
        {"right to left", Qt::RightToLeft, true, false, Qt::SolidLine, {}},
        {"a hidden column", Qt::LeftToRight, false, true, Qt::SolidLine, {}},
        {"dashed", Qt::LeftToRight, false, false, Qt::DashLine, {}},
        {"see-through", Qt::LeftToRight, false, false, Qt::SolidLine, QColor(0, 0, 255, 90)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TDBGrid g;
        g.setLayoutDirection(c.Direction);
        g.SetDataSet(Cds.get());
        g.setGridStyle(c.Style);
        if (c.Colour.isValid()) {
            // The style's line colour comes from the palette's window colour; this one is given outright.
            struct TLineColour : QProxyStyle
            {
                QColor Colour;
                int styleHint(StyleHint h, const QStyleOption *o, const QWidget *w, QStyleHintReturn *r) const override
                {
                    return h == SH_Table_GridLineColor ? int(Colour.rgba()) : QProxyStyle::styleHint(h, o, w, r);
                }
            };
            auto *own = new TLineColour;
            own->Colour = c.Colour;
            own->setParent(&g);
            g.setStyle(own);
        }
        if (c.Hidden) g.setColumnHidden(g.ColumnOf("LNAME"), true);
        g.resize(c.Scrolled ? 300 : 900, c.Scrolled ? 90 : 200);
        g.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
        if (c.Scrolled) {
            g.verticalScrollBar()->setValue(g.verticalScrollBar()->maximum());
            g.horizontalScrollBar()->setValue(g.horizontalScrollBar()->maximum() / 2 + 7);
        }
        // Qt's own lines, in a whole paint and over it in a part across cells.
        const auto part = [&g] {
            g.viewport()->update(QRect(23, 9, 61, 27));
            g.viewport()->update(QRect(140, 30, 9, 40));
            QApplication::processEvents();
            return OnScreen(*g.viewport());
        };
        // The view lays out and scrolls on timers of its own: what is on the screen is compared once they have run.
        static_cast<QTableView &>(g).setGridStyle(c.Style);
        ASSERT_TRUE(ComesToShow(*g.viewport(), [&g] { return Painted(*g.viewport()); }));
        const QImage whole = Painted(*g.viewport()), inPart = part();
        static_cast<QTableView &>(g).setGridStyle(Qt::NoPen);
        EXPECT_TRUE(ComesToShow(*g.viewport(), [&whole] { return whole; }));
        EXPECT_TRUE(part() == inPart);
    }
}

// The grid's scroll bar is painted alone where its style covers every pixel of it, and with the window beneath it where
// the style leaves some see-through: either way the screen shows what a fresh paint of the window does as the rows,
// and so the bar, change.
TEST_F(Grid, AScrollBarPaintedAloneLooksAsOverItsWindow)
{
    struct TSeeThroughBars : QProxyStyle
    {
        void drawComplexControl(ComplexControl c, const QStyleOptionComplex *o, QPainter *p, const QWidget *w) const override
        {
            if (c != CC_ScrollBar) return QProxyStyle::drawComplexControl(c, o, p, w);
            p->fillRect(o->rect.adjusted(2, 2, -2, -2), Qt::darkGreen);   // a thin bar, the window around it
        }
    };
    for (const bool seeThrough : {false, true}) {
        SCOPED_TRACE(seeThrough);
        QWidget window;
        window.resize(400, 160);
        auto *box = new QGroupBox("Patients", &window);
        box->setGeometry(5, 5, 390, 150);
        auto *g = new TDBGrid(box);
        g->setGeometry(10, 20, 370, 120);
        if (seeThrough) {
            auto *style = new TSeeThroughBars;
            style->setParent(&window);
            g->verticalScrollBar()->setStyle(style);
        }
        g->SetDataSet(Cds.get());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        for (const char *where : {"PK > 0", "PK > 3", "PK > 0", "PK = 0", "PK > 1"}) {
            SCOPED_TRACE(where);
            Cds->Close();
            Cds->SetCommandText(QString("SELECT * FROM PATIENT WHERE %1 UNION ALL SELECT * FROM PATIENT WHERE %1 ORDER BY PK").arg(where));
            Cds->Open();
            EXPECT_TRUE(ComesToShow(window, [&window] { return Painted(window); }));
            EXPECT_EQ(g->verticalScrollBar()->testAttribute(Qt::WA_OpaquePaintEvent), !seeThrough);
        }
    }
}

// A row restyled after it was painted (red and bold, plain, red and bold again) shows its new style, on the screen
// as in a fresh paint, and as the style draws it.
TEST_F(Grid, ARowRestyledAfterItWasPaintedShowsItsNewStyle)
{
    F("SIGNED").Visible = false;
    TDBGrid g;
    g.SetDataSet(Cds.get());
    bool red = true;
    g.SetRowStyle([&red](int record) { return record == 3 && red ? TRowStyle{QColor(Qt::red), QColor(Qt::white), true} : TRowStyle{}; });
    g.resize(900, 200);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    QApplication::processEvents();
    const QImage first = OnScreen(g);
    for (const bool now : {false, true, false}) {   // Baker, the last row
        SCOPED_TRACE(now);
        red = now;
        QAbstractItemModel *rows = g.DataSetModel();
        emit rows->dataChanged(rows->index(3, 0), rows->index(3, rows->columnCount() - 1));
        QApplication::processEvents();
        const QImage shown = OnScreen(g);
        EXPECT_EQ(shown == first, now);
        EXPECT_TRUE(shown == Painted(g));
        QAbstractItemDelegate *grids = g.itemDelegate();
        QStyledItemDelegate plain;
        g.setItemDelegate(&plain);
        EXPECT_TRUE(shown == Painted(g));
        g.setItemDelegate(grids);
    }
}

// A search as typed that finds nothing for a letter and then rows again does not make the columns jump.
TEST_F(Grid, ColumnsFittedToRowsKeepTheirWidthsAcrossAnEmptyResult)
{
    TDBGrid g;
    g.SetColumns({"Name", "City"});
    g.AddRow({"Bartholomew-Featherstonehaugh", "Austin"});
    QApplication::processEvents();
    const int fitted = g.columnWidth(0);
    g.ClearRows();
    QApplication::processEvents();
    g.AddRow({"Li", "Austin"});
    QApplication::processEvents();
    EXPECT_EQ(g.columnWidth(0), fitted);

    g.SetColumns({"Code", "City"});   // other columns are fitted anew
    g.AddRow({"Li", "Austin"});
    QApplication::processEvents();
    EXPECT_LT(g.columnWidth(0), fitted);
}

TEST_F(Grid, TheHeaderIsMeasuredAgainWhenItsCaptionsOrFontChange)
{
    for (const char *name : {"PK", "NOTES", "DOB", "ACTIVE", "FLAG", "PAYER", "SSN", "BALANCE", "CITY", "SIGNED"})
        F(name).Visible = false;
    TDBGrid g;
    g.SetDataSet(Cds.get());
    const QSize first = g.horizontalHeader()->sizeHint();
    Cds->Refresh();   // the rows again, the same captions
    EXPECT_EQ(g.horizontalHeader()->sizeHint(), first);

    F("LNAME").DisplayLabel = "A much longer caption for the last name";
    Cds->Refresh();
    const QSize longer = g.horizontalHeader()->sizeHint();
    EXPECT_GT(longer.width(), first.width());

    QFont big = g.horizontalHeader()->font();
    big.setPointSize(big.pointSize() * 3);
    g.horizontalHeader()->setFont(big);
    EXPECT_GT(g.horizontalHeader()->sizeHint().height(), longer.height());
}

TEST_F(Grid, RowsReadBeforeTheWindowIsShownAreFittedOnItsFirstPaint)
{
    // What the viewport shows when it is first painted: the widths, and whether the horizontal bar is there.
    struct TFirstPaint : QObject
    {
        TDBGrid *Grid = nullptr;
        QList<int> Widths;
        bool Bar = false;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint && Widths.isEmpty()) {
                for (int c = 0; c < Grid->ColumnCount(); ++c) Widths << Grid->columnWidth(c);
                Bar = Grid->horizontalScrollBar()->isVisible();
            }
            return false;
        }
    } first;
    QWidget window;
    window.resize(220, 160);
    auto *g = new TDBGrid(&window);
    g->resize(window.size());
    first.Grid = g;
    g->viewport()->installEventFilter(&first);
    g->SetDataSet(Cds.get());
    window.show();
    window.grab();   // painted before any event is handled, as a window the display exposes at once
    QTest::qWait(20);
    ASSERT_FALSE(first.Widths.isEmpty());
    QList<int> now;
    for (int c = 0; c < g->ColumnCount(); ++c) now << g->columnWidth(c);
    EXPECT_EQ(first.Widths, now);
    EXPECT_TRUE(first.Bar);
    EXPECT_TRUE(g->horizontalScrollBar()->isVisible());
}
