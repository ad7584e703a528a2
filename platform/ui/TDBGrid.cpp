/*
 * Shows records in a table whose view rows come from TGridModel, fed by a client dataset through
 * TDataSetModel, by a model handed in, or by rows the grid holds itself. Two numberings run side
 * by side: a record counts in the source, a row counts on the screen, where group captions take
 * rows too, and RowOfRecord and RecordOfRow cross between them. After a rebuild of the model's
 * rows, ModelRebuilt reads the sort back, asks for column widths, sets the spans, restores the
 * focus and repaints. Focus runs both ways between view and dataset, and FSyncing is raised during
 * a move so that its echo is not sent back. The header, footer and delegate hold no data of their
 * own: they ask the grid for its sort order, summaries and model as they draw.
 */
#include "TDBGrid.h"

#include "DataSetModel.h"
#include "DateEdits.h"
#include "DbError.h"
#include "Dialogs.h"
#include "Format.h"

#include <QAccessible>
#include <QApplication>
#include <QCache>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStaticText>
#include <QStyle>
#include <QStyledItemDelegate>
#include <memory>

namespace {

// Handed out by reference, so SetDefaultEmptyText writes the same string that EmptyText reads for
// a grid without a text of its own. Being a local static, it is built at the first call, whichever
// code comes first.
QString &GlobalEmptyText()
{
    static QString text = "<No data to display>";
    return text;
}

// Shared by the caption rows and the footer so that both show one shade. The factor 106 divides
// the colour's brightness by 1.06: 240 becomes about 226.
QColor GroupBackground(const QPalette &p) { return p.color(QPalette::Window).darker(106); }

// While the grid paints or compares its rows nothing changes: each row's style is worked out once.
struct TStyledOnce
{
    // The switch is tied to the scope, so an exception thrown while painting or comparing still
    // turns the mode off. Rows and styles must not change while one of these lives.
    TGridModel *Model;
    explicit TStyledOnce(TGridModel *AModel) : Model(AModel) { Model->SetPainting(true); }
    ~TStyledOnce() { Model->SetPainting(false); }
};

} // namespace

// ---- header: every sorted column shows its arrow

class TGridHeader : public QHeaderView
{
public:
    TGridHeader(TDBGrid *grid) : QHeaderView(Qt::Horizontal, grid), FGrid(grid) {}

    // Qt measures every caption again after each reset of the rows; a grid whose rows change as the user types
    // keeps its columns, so the measure is kept while what it depends on stays the same.
    QSize sizeHint() const override
    {
        // The key lists what the measure is taken from: the style (by address), the font, the room
        // for arrows, and for each section its hidden flag, caption, font and icon. Something new
        // that changes a caption's size must be added here, or the old height stays.
        QVariantList key{QVariant::fromValue(static_cast<const void *>(style())), font(), isSortIndicatorShown()};
        if (const QAbstractItemModel *m = model())
            for (int c = 0; c < count(); ++c) {
                key << isSectionHidden(c);
                for (int role : {int(Qt::DisplayRole), int(Qt::FontRole), int(Qt::DecorationRole)})
                    key << m->headerData(c, orientation(), role);
            }
        // A default QSize is invalid, so the first call always measures. Later calls measure only
        // when the key has changed.
        if (!FHint.isValid() || key != FHintKey) {
            FHint = QHeaderView::sizeHint();
            FHintKey = key;
        }
        return FHint;
    }

protected:
    void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override
    {
        // The base class fills in the option first, and the arrow is then overwritten for each
        // section. Qt itself knows a single sorted section, while FGrid may sort by several at
        // once.
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        switch (FGrid->ColumnSortOrder(logicalIndex)) {
        // Qt draws ascending as SortDown.
        case soAscending: option->sortIndicator = QStyleOptionHeader::SortDown; break;
        case soDescending: option->sortIndicator = QStyleOptionHeader::SortUp; break;
        default: option->sortIndicator = QStyleOptionHeader::None; break;
        }
    }

private:
    TDBGrid *FGrid;
    // Kept by the const sizeHint, hence mutable. The size and its key must be written together.
    mutable QSize FHint;
    mutable QVariantList FHintKey;
};

// ---- footer: the sums under their columns

class TGridFooter : public QWidget
{
public:
    explicit TGridFooter(TDBGrid *grid) : QWidget(grid), FGrid(grid) { setAutoFillBackground(true); }
    // Text height plus 8 pixels, so a font 16 pixels high gives a footer of 24. updateGeometries
    // reserves exactly this much below the rows.
    int Height() const { return fontMetrics().height() + 8; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), GroupBackground(palette()));
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, width(), 0);
        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        const QHeaderView *h = FGrid->horizontalHeader();
        for (const auto &[column, summary] : FGrid->FSummaries) {
            if (h->isSectionHidden(column)) continue;
            // The section's viewport position already takes the horizontal scrolling into account,
            // and updateGeometries puts the footer's left edge on the viewport's, so the header's
            // x fits here unchanged. The cell starts at 1 because the top line takes pixel row 0.
            const QRect cell(h->sectionViewportPosition(column), 1, h->sectionSize(column), height() - 1);
            p.setPen(palette().color(QPalette::Mid));
            p.drawLine(cell.right(), 1, cell.right(), height());
            p.setPen(palette().color(QPalette::WindowText));
            // The right inset is one more than the left because the separator stands on the cell's
            // last pixel column; the text keeps 4 pixels clear of it.
            p.drawText(cell.adjusted(4, 0, -5, 0), Qt::AlignRight | Qt::AlignVCenter, FGrid->FooterText(column));
        }
    }

private:
    TDBGrid *FGrid;
};

// ---- cells: centred check boxes, group caption rows

class TGridDelegate : public QStyledItemDelegate
{
public:
    explicit TGridDelegate(TDBGrid *grid) : QStyledItemDelegate(grid), FGrid(grid) {}

    // Only a value whose type is exactly Currency is formatted here, with grouped thousands and
    // two decimals: 1234.5 shows as 1,234.50 where the locale uses comma and point. Other types
    // keep Qt's text.
    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        if (value.metaType() == QMetaType::fromType<Currency>())
            return FormatCurr("#,##0.00", value.value<Currency>(), LocaleFormatSettings());
        return QStyledItemDelegate::displayText(value, locale);
    }

    // Dates and times are edited as the suite's date edits read them (a four-digit year, what a person types).
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The editor follows the type of the cell's edit value, not the column. A cell whose value
        // is an invalid variant therefore gets Qt's own editor, even in a column of dates.
        QDateTimeEdit *edit = nullptr;
        switch (index.data(Qt::EditRole).typeId()) {
        case QMetaType::QDateTime: edit = new TDateTimeEdit(parent); break;
        case QMetaType::QDate: edit = new TDateEdit(parent); break;
        case QMetaType::QTime: edit = new TTimeEdit(parent); break;
        default: return QStyledItemDelegate::createEditor(parent, option, index);
        }
        edit->setFrame(false);
        edit->setKeyboardTracking(true);   // the grid takes the value when the editor closes
        return edit;
    }

    // The order of the tests matters: a check column is known by its number alone, and a caption
    // row crosses those columns too, so captions must be sorted out first or they would get a
    // check box.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (index.data(TGridModel::GroupRowRole).toBool()) {
            PaintGroupCell(painter, option, index);
            return;
        }
        if (!FGrid->GridModel()->IsCheckColumn(index.column())) {
            QStyleOptionViewItem opt = option;
            initStyleOption(&opt, index);
            // The fallback is given the untouched option, since the base class runs
            // initStyleOption on its own copy.
            if (!PaintPlainText(painter, opt)) QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget *w = opt.widget;
        QStyle *style = w ? w->style() : QApplication::style();
        // With the indicator and the text taken out, the style draws only background, selection
        // and focus. The box is drawn over them afterwards, in the middle of the cell instead of
        // at its left edge.
        opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        opt.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
        QStyleOptionButton box;
        box.rect = CheckRect(option);
        box.state = QStyle::State_Enabled;
        const auto state = Qt::CheckState(index.data(Qt::CheckStateRole).toInt());
        box.state |= state == Qt::Checked ? QStyle::State_On : state == Qt::PartiallyChecked ? QStyle::State_NoChange
                                                                                              : QStyle::State_Off;
        // The box keeps its enabled look when it cannot be toggled; only the read-only state tells
        // the style the difference.
        if (!(index.flags() & Qt::ItemIsUserCheckable)) box.state |= QStyle::State_ReadOnly;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, w);
    }

    // In a check column the whole cell answers, because the position of the click is not compared
    // with the box. False means the event was not used here; events of other columns go to Qt.
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        if (!FGrid->GridModel()->IsCheckColumn(index.column())) return QStyledItemDelegate::editorEvent(event, model, option, index);
        // A cell that cannot be checked stops here and is not passed to the base class, so no
        // toggle can come from there either.
        if (!(index.flags() & Qt::ItemIsUserCheckable) || !(index.flags() & Qt::ItemIsEnabled)) return false;
        if (event->type() == QEvent::MouseButtonRelease) {
            if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton) return false;
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            return true;   // a double click is two toggles' worth of clicks: take the second quietly
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Space and Select toggle; other keys are left to the view, which may use them for
            // moving or searching.
            if (key != Qt::Key_Space && key != Qt::Key_Select) return false;
        } else {
            return false;
        }
        // Anything but a full check counts as unchecked, so a partly checked box becomes checked
        // at the first click. The result is the model's answer, false when it refused the value.
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

private:
    // A cell of one line of text that fits, drawn as the style draws it but with its text laid out once: a grid whose
    // rows change as the user types paints the same names again and again, and laying out each text anew was most
    // of the painting. False (nothing drawn) for any other cell, which the style draws.
    bool PaintPlainText(QPainter *painter, const QStyleOptionViewItem &opt) const
    {
        // Each reason to refuse is tested before anything is painted, since the caller hands a
        // refused cell to the style, which then draws it from the start. A new refusal must also
        // stand above the drawing of the panel.
        constexpr auto others = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration
                                | QStyleOptionViewItem::WrapText;
        if ((opt.features & others) || (opt.state & (QStyle::State_HasFocus | QStyle::State_Editing))) return false;
        if (opt.text.contains(QChar('\n')) || opt.text.contains(QChar::LineSeparator)) return false;
        // The visual alignment carries AlignAbsolute with left and right.
        const Qt::Alignment across = QStyle::visualAlignment(opt.direction, opt.displayAlignment)
                                     & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify);
        // Right-to-left cells and justified text need placing that the sum below does not do, so
        // they are left to the style.
        if (opt.direction != Qt::LeftToRight || (across != Qt::AlignLeft && across != Qt::AlignRight && across != Qt::AlignHCenter))
            return false;
        const QWidget *w = opt.widget;
        QStyle *style = w ? w->style() : QApplication::style();
        // The margin a style keeps beside item text: the focus frame's width plus one. With a
        // frame margin of 2, a cell 100 pixels wide leaves 94 for the text.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
        const QRect textRect = opt.rect.adjusted(margin, 0, -margin, 0);
        const QStaticText *text = nullptr;
        // An empty text needs no layout, and its null pointer later means that the panel alone is
        // the whole cell.
        if (!opt.text.isEmpty()) {
            text = LaidOut(opt.text, opt.font);
            if (text->size().width() > textRect.width()) return false;   // elided by the style
        }
        // The panel carries the background and the selection, so it comes before the text. From
        // here on the cell counts as painted and the result is true.
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, w);
        if (!text) return true;
        QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        // An enabled cell in a window without focus takes the inactive colours, so a selected row
        // stays readable when the style dims its highlight.
        if (group == QPalette::Normal && !(opt.state & QStyle::State_Active)) group = QPalette::Inactive;
        painter->save();
        painter->setClipRect(opt.rect);
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        // Placed as the style places a line: across to the fraction of a pixel, down by the font's height (without the
        // leading the laid-out text holds).
        const qreal room = textRect.width() - text->size().width();
        // With 94 pixels of room and a text 40 wide, 54 are left over: right-aligned text starts
        // 54 pixels in, centred text 27, left-aligned text at 0.
        const qreal x = textRect.x() + (across == Qt::AlignRight ? room : across == Qt::AlignHCenter ? room / 2 : 0);
        const QRect line = QStyle::alignedRect(opt.direction, opt.displayAlignment,
                                               QSize(text->size().toSize().width(), opt.fontMetrics.height()), textRect);
        painter->drawStaticText(QPointF(x, line.top()), *text);
        painter->restore();
        return true;
    }

    // Returns the laid-out text for this string and font, making it at the first request. The
    // cache owns the result and a later insertion may delete it, so use the pointer at once and do
    // not keep it.
    const QStaticText *LaidOut(const QString &text, const QFont &font) const
    {
        // A grid draws in a font or two: each keeps its own texts, found by comparing fonts (a font's key is a text
        // built anew each time).
        auto known = std::find_if(FLaidOut.begin(), FLaidOut.end(), [&](const auto &f) { return f->Font == font; });
        if (known == FLaidOut.end()) {
            // Room for eight fonts. The one dropped is the one added longest ago, even if it is
            // still in use, and its texts go with it; it is simply built again when next asked
            // for.
            if (FLaidOut.size() >= 8) FLaidOut.pop_back();
            known = FLaidOut.insert(FLaidOut.begin(), std::make_unique<TFontTexts>(font));
        }
        QCache<QString, QStaticText> &texts = (*known)->Texts;
        if (QStaticText *laidOut = texts.object(text)) return laidOut;
        auto *laidOut = new QStaticText(text);
        // Without this a value such as <b>x</b> would be taken for rich text and lose its tags on
        // the screen.
        laidOut->setTextFormat(Qt::PlainText);
        // Lays the text out now for this font and an unscaled painter. Width and drawing then use
        // the same layout, and the painter must have this font set when it draws.
        laidOut->prepare(QTransform(), font);
        // Each text costs the default 1, far below the cache's limit, so the insertion cannot
        // delete the text just added and returning it is valid.
        texts.insert(text, laidOut);
        return laidOut;
    }

    // The box has the size the style gives for a check indicator, or its general indicator size
    // when that rectangle is invalid, centred in the cell. In a cell of 100 by 20 at the origin
    // the centre is (49, 9), so a box of 16 starts at (41, 1).
    static QRect CheckRect(const QStyleOptionViewItem &option)
    {
        const QWidget *w = option.widget;
        QStyle *style = w ? w->style() : QApplication::style();
        QStyleOptionButton probe;
        const QRect r = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, w);
        const QSize s = r.isValid() ? r.size() : QSize(style->pixelMetric(QStyle::PM_IndicatorWidth, &probe, w),
                                                        style->pixelMetric(QStyle::PM_IndicatorHeight, &probe, w));
        return QRect(option.rect.center() - QPoint(s.width() / 2, s.height() / 2), s);
    }

    // Draws one cell of a caption row. Column 0 usually spans several columns and holds the arrow
    // and the caption; the columns after the span are drawn one by one with their own text.
    void PaintGroupCell(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const bool selected = opt.state & QStyle::State_Selected;
        painter->save();
        painter->fillRect(opt.rect, selected ? opt.palette.color(QPalette::Highlight) : GroupBackground(opt.palette));
        painter->setPen(selected ? opt.palette.color(QPalette::HighlightedText) : opt.palette.color(QPalette::Text));
        painter->setFont(opt.font);
        QRect text = opt.rect.adjusted(4, 0, -5, 0);
        if (index.column() == 0) {
            QStyleOption arrow;
            // The arrow grows with the font: a text height of 16 gives a square of 10 pixels,
            // centred on the line.
            const int size = opt.fontMetrics.height() / 2 + 2;
            arrow.rect = QRect(text.left(), text.center().y() - size / 2, size, size);
            arrow.palette = opt.palette;
            // Styles commonly take the arrow's colour from ButtonText. Setting it to the pen's
            // colour keeps the arrow visible on a selected row.
            arrow.palette.setColor(QPalette::ButtonText, painter->pen().color());
            arrow.state = QStyle::State_Enabled;
            const bool expanded = index.data(TGridModel::GroupExpandedRole).toBool();
            QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
            style->drawPrimitive(expanded ? QStyle::PE_IndicatorArrowDown : QStyle::PE_IndicatorArrowRight, &arrow,
                                 painter, opt.widget);
            text.setLeft(arrow.rect.right() + 6);
        }
        painter->drawText(text, int(opt.displayAlignment), opt.text);
        painter->restore();
    }

    struct TFontTexts
    {
        explicit TFontTexts(const QFont &font) : Font(font) {}
        QFont Font;
        // The limit counts texts, as each is inserted at cost 1. Past 2000 the least recently used
        // ones are deleted.
        QCache<QString, QStaticText> Texts{2000};
    };
    TDBGrid *FGrid;
    mutable std::vector<std::unique_ptr<TFontTexts>> FLaidOut;   // by font, the newest first
};

// ---- TDBGrid

TDBGrid::TDBGrid(QWidget *parent) : QTableView(parent), FModel(new TGridModel(this)), FFooter(new TGridFooter(this))
{
    // The grid's own header goes in first: the settings and connections below are made on whatever
    // horizontalHeader() returns at that moment and would be lost with a header replaced later.
    setHorizontalHeader(new TGridHeader(this));
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Room for the sort arrows in every header (the grid draws them itself).
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    horizontalHeader()->setSortIndicatorShown(true);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(true);
    setWordWrap(false);
    setTabKeyNavigation(false);
    // KeepsShownRows checks for this very delegate. With another one set, the grid gives up
    // repainting only changed rows and follows Qt's usual way.
    setItemDelegate(new TGridDelegate(this));
    QTableView::setGridStyle(Qt::NoPen);   // the cells keep the room of the lines, which paintEvent draws
    setModel(FModel);
    FFooter->hide();
    UpdateEditTriggers();

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TDBGrid::HeaderClicked);
    // The footer draws at the header's section positions but is a widget of its own, so each
    // resize, move and scroll of the columns must repaint it.
    connect(horizontalHeader(), &QHeaderView::sectionResized, FFooter, qOverload<>(&QWidget::update));
    connect(horizontalHeader(), &QHeaderView::sectionMoved, FFooter, qOverload<>(&QWidget::update));
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, FFooter, qOverload<>(&QWidget::update));
    // The filter lets eventFilter find out again whether a bar covers its whole area when its size
    // or look changes.
    for (QScrollBar *bar : {verticalScrollBar(), horizontalScrollBar()}) bar->installEventFilter(this);
    connect(FModel, &TGridModel::Rebuilt, this, &TDBGrid::ModelRebuilt);
    connect(FModel, &QAbstractItemModel::dataChanged, FFooter, qOverload<>(&QWidget::update));
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        // A caption row has no record, so double-clicking one emits nothing.
        const int record = FModel->RecordOfRow(index.row());
        if (record >= 0) emit RecordActivated(record);
    });
}

// The models made here, the header, the footer and the delegate are children of the grid, so Qt
// deletes them with it.
TDBGrid::~TDBGrid() = default;

// ---- what the grid shows

void TDBGrid::SetDataSet(TClientDataSet *dataSet)
{
    // The old adapter is deleted only at the end, after FModel has been moved to the new source;
    // deleting it sooner would leave FModel on a dead model. Null unbinds the grid.
    auto *old = FDataSetModel;
    FDataSetModel = dataSet ? new TDataSetModel(dataSet, this) : nullptr;
    if (FDataSetModel) {
        // A new adapter knows nothing of an earlier SetEditable, so the grid's setting is handed
        // on to it.
        FDataSetModel->SetEditable(FEditable);
        connect(FDataSetModel, &TDataSetModel::CurrentRowChanged, this, &TDBGrid::DataSetMoved);
        connect(FDataSetModel, &TDataSetModel::EditFailed, this, &TDBGrid::ShowError);
    }
    // Sort and check columns are held by column number. Left in place, they would be applied to
    // unrelated columns of the new source.
    FSort.clear();
    FChecks.clear();
    FModel->setSourceModel(FDataSetModel);
    delete old;
}

TClientDataSet *TDBGrid::DataSet() const { return FDataSetModel ? FDataSetModel->DataSet() : nullptr; }

void TDBGrid::SetSourceModel(QAbstractItemModel *model)
{
    // A dataset still bound would go on steering sort, focus and widths, so it is let go before
    // another model comes in. The grid neither adopts nor deletes the model it is given here.
    if (FDataSetModel) SetDataSet(nullptr);
    FSort.clear();
    FChecks.clear();
    FModel->SetSort({}, true);
    FModel->setSourceModel(model);
}

QAbstractItemModel *TDBGrid::SourceModel() const { return FModel->sourceModel(); }

void TDBGrid::SetColumns(const QStringList &captions)
{
    if (!FOwnRows) FOwnRows = new QStandardItemModel(this);
    // Clearing drops rows as well as captions, so the columns must be set before rows are added.
    // The same model is used again each time, and the source is switched only if the grid shows
    // something else.
    FOwnRows->clear();
    FOwnRows->setHorizontalHeaderLabels(captions);
    if (SourceModel() != FOwnRows) SetSourceModel(FOwnRows);
}

int TDBGrid::AddRow(const QVariantList &values, const QVariant &key)
{
    // Without captions set beforehand, the first row decides how many columns there are.
    if (!FOwnRows) SetColumns({});
    QList<QStandardItem *> items;
    // A short row is filled up to the column count: two values in a grid of three columns leave
    // the third cell with an invalid variant. A longer row widens the model.
    for (int c = 0; c < std::max<qsizetype>(values.size(), FOwnRows->columnCount()); ++c) {
        auto *item = new QStandardItem;
        item->setData(values.value(c), Qt::EditRole);
        // The key belongs to the record but is stored on its first cell, where RecordKey looks for
        // it.
        if (c == 0 && key.isValid()) item->setData(key, KeyRole);
        items << item;
    }
    FOwnRows->appendRow(items);
    // The result is a record number. Sorting the grid does not change it, but SetColumns and
    // ClearRows make it void.
    return FOwnRows->rowCount() - 1;
}

void TDBGrid::ClearRows()
{
    // Takes out the rows alone; the captions stay, unlike after SetColumns.
    if (FOwnRows) FOwnRows->removeRows(0, FOwnRows->rowCount());
}

QVariant TDBGrid::RecordKey(int record) const
{
    // Gives an invalid variant for a negative record, a grid without a source and a row added
    // without a key, so the caller cannot tell these cases apart.
    return SourceModel() && record >= 0 ? SourceModel()->index(record, 0).data(KeyRole) : QVariant();
}

int TDBGrid::RecordCount() const { return FModel->RecordCount(); }
int TDBGrid::ColumnCount() const { return FModel->columnCount(); }

int TDBGrid::ColumnOf(const QString &name) const
{
    // A bound grid is searched by its dataset adapter. Other grids are searched by caption,
    // without regard to case, and the first match wins when two columns share one.
    if (FDataSetModel) return FDataSetModel->ColumnOf(name);
    for (int c = 0; c < ColumnCount(); ++c)
        if (FModel->headerData(c, Qt::Horizontal).toString().compare(name, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

QString TDBGrid::FieldNameOf(int column) const
{
    const TField *f = FDataSetModel ? FDataSetModel->FieldAt(column) : nullptr;
    return f ? f->FieldName() : QString();
}

QString TDBGrid::DisplayText(int record, int column) const
{
    // Reads the source directly, past sorting and grouping, and so takes a record number and not a
    // row of the view. The searches rely on this.
    return SourceModel() ? SourceModel()->index(record, column).data(Qt::DisplayRole).toString() : QString();
}

QVariant TDBGrid::Value(int record, int column) const
{
    return SourceModel() ? SourceModel()->index(record, column).data(Qt::EditRole) : QVariant();
}

void TDBGrid::FitColumns()
{
    const int chars = fontMetrics().averageCharWidth();
    // Finds the last visible column, because that is the one the header stretches over the
    // remaining width. Setting a width for it would be pointless.
    int last = ColumnCount() - 1;
    while (last >= 0 && isColumnHidden(last)) --last;
    for (int c = 0; c < ColumnCount(); ++c) {
        if (c == last && horizontalHeader()->stretchLastSection()) continue;   // it takes the rest
        const TField *f = FDataSetModel ? FDataSetModel->FieldAt(c) : nullptr;
        if (f && f->DisplayWidth > 0) {
            // A field's own width is in characters: 10 characters at an average of 7 pixels give
            // 82 with the 12 pixels of padding.
            setColumnWidth(c, f->DisplayWidth * chars + 12);
        } else {
            resizeColumnToContents(c);
            // Measured widths get 8 pixels more and are held between 48 and 320: 30 becomes 48,
            // 200 becomes 208 and 400 becomes 320, so one long text cannot push the other columns
            // out of view.
            setColumnWidth(c, std::clamp(columnWidth(c) + 8, 48, 320));
        }
    }
}

// ---- model changes

void TDBGrid::ModelRebuilt()
{
    // Taken before anything below moves the focus, so that the end of the method can tell whether
    // the focus has come back to the very same cell.
    const QModelIndex before = currentIndex();
    const std::vector<TGridSortColumn> sortBefore = FSort;
    if (FDataSetModel) {
        // The sort may have been changed on the dataset itself, so it is read anew after each
        // rebuild and not taken from the grid's memory.
        ReadDataSetSort();
        // Flags of Boolean type are check boxes (set once: setting one repaints its column).
        for (int c = 0; c < ColumnCount(); ++c)
            if (FDataSetModel->FieldAt(c)->DataType() == ftBoolean && !FChecks.contains(c) && !FModel->IsCheckColumn(c))
                FModel->SetCheckColumn(c, "True", "False");
    }
    // New columns, or the first rows of them: fit the widths once the rows of this round are in.
    QStringList columns;
    for (int c = 0; c < ColumnCount(); ++c) columns << FModel->headerData(c, Qt::Horizontal).toString();
    // Columns fitted to rows keep their widths while a search as typed finds nothing for a letter and rows again.
    const QString names = columns.join('\n');
    // The ending for rows sticks while the captions stay the same. With columns Name and City the
    // signature gains it when the first rows arrive, which calls for a fit, and keeps it when a
    // search empties the grid, so the rows that return cause no second fit.
    const bool rows = RecordCount() > 0 || FColumnSignature == names + "\n+";
    const QString signature = names + (rows ? "\n+" : "");
    if (signature != FColumnSignature && !FFitPending) {
        FFitPending = true;
        // Queued, so several rebuilds in a row lead to one fit, after the last of them. The flag
        // is cleared by whichever comes first, this call or showEvent, and the other then does
        // nothing.
        QMetaObject::invokeMethod(this, [this] { FitPendingColumns(); }, Qt::QueuedConnection);
    }
    FColumnSignature = signature;
    UpdateSpans();
    // The focused record again: the dataset's current row, or the record kept across the rebuild.
    FSyncing = true;
    // Runs with FSyncing set: currentChanged must not send this row back to the dataset, which is
    // where it came from. A record without a row gives a negative number, and FocusRow then clears
    // the focus.
    if (FDataSetModel && DataSet() && DataSet()->Active()) FocusRow(FModel->RowOfRecord(DataSet()->CurrentRow()));
    else if (FKeep.isValid()) FocusRow(FModel->RowOfRecord(FKeep.row()));
    FSyncing = false;
    // Rows replaced without a reset may leave the focus on the same row: it holds another record all the same.
    if (before.isValid() && currentIndex() == before && FocusedRecord() >= 0) emit FocusedRecordChanged(FocusedRecord());
    if (FSort != sortBefore) horizontalHeader()->viewport()->update();
    FFooter->update();
    // The reset left a layout pending unless focusing the row has done it already.
    executeDelayedItemsLayout();
    // Set when dataChanged held back its repaint. Only then do the remembered looks say which rows
    // still need one.
    if (FRowsReplaced) UpdateChangedRows();
    else viewport()->update();
}

// Holds back the repaint while the model replaces values in place, and only notes that it
// happened. An open editor and accessibility tools depend on what the base class does here, so
// with either of them the signal goes through.
void TDBGrid::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    // Rows read again are compared with what is shown once they are all in (ModelRebuilt).
    if (FModel->ReplacingValues() && KeepsShownRows() && state() != EditingState && !QAccessible::isActive()) {
        FRowsReplaced = true;
        return;
    }
    QTableView::dataChanged(topLeft, bottomRight, roles);
}

// Tells whether RowLook describes everything that is seen of a row. If not, a comparison could
// miss a change and leave old pixels, so editable, grouped and unbound grids and those with
// foreign delegates repaint in the usual way.
bool TDBGrid::KeepsShownRows() const
{
    // Only the grid's own delegate is known to draw from the values a row's look holds.
    if (!FDataSetModel || FEditable || FModel->GroupColumn() >= 0 || !dynamic_cast<TGridDelegate *>(itemDelegate()))
        return false;
    for (int c = 0; c < FModel->columnCount(); ++c)
        if (itemDelegateForColumn(c)) return false;
    return true;
}

// Builds the list of values that paintEvent remembers and UpdateChangedRows compares. Four columns
// give 8 entries, or 11 when a row style is set. Whatever else comes to differ from row to row on
// the screen must be added here.
QVariantList TDBGrid::RowLook(int row) const
{
    // A bound grid's alignment, flags and decoration are its columns'; a row's own look is its texts, its check
    // boxes and its style.
    QVariantList look;
    const int columns = FModel->columnCount();
    look.reserve(2 * columns + 3);
    for (int c = 0; c < columns; ++c) {
        const QModelIndex index = FModel->index(row, c);
        look << FModel->data(index, Qt::DisplayRole) << FModel->data(index, Qt::CheckStateRole);
    }
    // The style function works on a record, not a cell, so the first column's colours and font
    // stand for the whole row.
    if (FModel->RowStyle && columns > 0) {
        const QModelIndex first = FModel->index(row, 0);
        for (int role : {int(Qt::BackgroundRole), int(Qt::ForegroundRole), int(Qt::FontRole)}) look << FModel->data(first, role);
    }
    return look;
}

// Repaints only the visible rows whose look differs from the one last painted. It is meant for the
// end of a rebuild, when all values are in and the layout is done, because it asks for row
// positions.
void TDBGrid::UpdateChangedRows()
{
    FRowsReplaced = false;
    const int rows = FModel->rowCount();
    // With another number of rows the old looks no longer match by position. They are emptied, and
    // the whole view is painted and remembered anew.
    if (int(FShownRows.size()) != rows) {
        FShownRows.assign(rows, {});
        viewport()->update();
        return;
    }
    const int first = rowAt(0);
    // No row at the bottom edge means that the rows end above it, so the last row is the last one
    // in sight.
    const int last = rowAt(viewport()->height() - 1) < 0 ? rows - 1 : rowAt(viewport()->height() - 1);
    const TStyledOnce styled(FModel);
    for (int row = 0; row < rows; ++row) {
        if (first < 0 || row < first || row > last) {
            FShownRows[row].clear();   // out of sight: painted when it comes into view
            continue;
        }
        // A look that was never recorded is empty and so differs from any row that has columns;
        // such a row is painted.
        if (RowLook(row) != FShownRows[row])
            viewport()->update(QRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row)));
    }
}

// Reached from the queued call and from showEvent. The flag makes the second of the two a no-op,
// so widths are not set again over a change made by the user in between.
void TDBGrid::FitPendingColumns()
{
    if (!FFitPending) return;
    FFitPending = false;
    FitColumns();
}

void TDBGrid::showEvent(QShowEvent *event)
{
    // Rows read before the window is shown have their widths, and the scroll bars those widths call for, before
    // the grid is first painted: nothing on it moves or appears once the window is on the screen.
    if (FFitPending) {
        FitPendingColumns();
        updateGeometries();
    }
    QTableView::showEvent(event);
}

// Lets each caption run from column 0 up to the first column with a summary, whose cell must stay
// free for the group's value. With the first summary in column 3 the caption covers columns 0 to
// 2; with it in column 0 the width is 1 and no span is set.
void TDBGrid::UpdateSpans()
{
    // Clearing repaints the whole grid, so a grid without spans is left alone.
    if (FHasSpans) clearSpans();
    FHasSpans = false;
    int width = ColumnCount();
    if (!FSummaries.empty()) width = std::max(1, FSummaries.begin()->first);
    if (FModel->GroupColumn() >= 0 && width > 1)
        for (int row = 0; row < FModel->rowCount(); ++row)
            if (FModel->GroupOfRow(row) >= 0) {
                setSpan(row, 0, 1, width);
                FHasSpans = true;
            }
    // Spanned caption rows clip the lines as Qt paints them: such a grid leaves its lines to Qt.
    const Qt::PenStyle lines = FHasSpans ? FGridStyle : Qt::NoPen;
    // FGridStyle keeps the style asked for, while the table's own style says who draws: the real
    // style with spans, NoPen when PaintGridLines does the work.
    if (QTableView::gridStyle() != lines) QTableView::setGridStyle(lines);
}

// When the grid itself moved the dataset, FSyncing is already set and the signal is only the echo.
// Otherwise the flag keeps currentChanged from writing the row back.
void TDBGrid::DataSetMoved(int row)
{
    if (FSyncing) return;
    FSyncing = true;
    FocusRow(FModel->RowOfRecord(row));
    FSyncing = false;
}

// Moves the focus to a view row, keeping the column, or using column 0 when nothing was focused. A
// negative row clears both focus and selection. The caller decides through FSyncing whether the
// dataset follows.
void TDBGrid::FocusRow(int row)
{
    if (!selectionModel()) return;
    if (row < 0) {
        selectionModel()->clear();
        return;
    }
    const QModelIndex index = FModel->index(row, std::max(0, currentIndex().column()));
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void TDBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // The indexes seen during the change belong to rows that are about to go. Passing them on
    // would move the dataset and tell listeners of records nobody chose.
    if (FModel->ChangingRows()) return;   // the rows are being replaced: the focus is set once they are there
    const int record = current.isValid() ? FModel->RecordOfRow(current.row()) : -1;
    if (!FSyncing && record >= 0 && FDataSetModel) {
        FSyncing = true;
        try {
            // May post a pending edit and so may fail. The dataset's own signal comes back through
            // DataSetMoved, which the flag turns away.
            FDataSetModel->SetCurrentRow(record);
        } catch (const EDatabaseError &e) {
            // The dataset could not leave its row (a post was refused): stay with it.
            ShowError(e.Message());
            // FSyncing is still set, so going back to the dataset's row does not try to move the
            // dataset a second time.
            FocusRow(FModel->RowOfRecord(DataSet()->CurrentRow()));
        }
        FSyncing = false;
    }
    // Without a dataset nobody else remembers the current record. A persistent index follows it
    // when source rows are inserted or removed, and turns invalid when its own row goes;
    // ModelRebuilt then restores no focus.
    if (!FDataSetModel) FKeep = record >= 0 ? QPersistentModelIndex(SourceModel()->index(record, 0)) : QPersistentModelIndex();
    emit FocusedRecordChanged(record);
}

void TDBGrid::ShowError(const QString &message) { MessageDlg(message, mtError, mbOK, this); }

// ---- editing and focus

void TDBGrid::SetEditable(bool editable)
{
    // Remembered by the grid as well, because an adapter made later by SetDataSet needs it and
    // KeepsShownRows asks for it.
    FEditable = editable;
    if (FDataSetModel) FDataSetModel->SetEditable(editable);
    UpdateEditTriggers();
    viewport()->update();
}

void TDBGrid::UpdateEditTriggers()
{
    setEditTriggers(FEditable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                    | QAbstractItemView::AnyKeyPressed
                              : QAbstractItemView::NoEditTriggers);
}

int TDBGrid::FocusedRecord() const
{
    const QModelIndex i = currentIndex();
    // Gives -1 both without a focus and on a group caption, so a caller that needs a record must
    // test for it.
    return i.isValid() ? FModel->RecordOfRow(i.row()) : -1;
}

void TDBGrid::SetFocusedRecord(int record)
{
    // Any number out of range means no record, which is how a failed search clears the focus.
    // FKeep is dropped too, or the next rebuild would bring the old record back.
    if (record < 0 || record >= RecordCount()) {
        FocusRow(-1);
        FKeep = QPersistentModelIndex();
        emit FocusedRecordChanged(-1);
        return;
    }
    const int group = FModel->GroupOfRecord(record);
    // A record in a closed group has no row to focus, so its group is opened before the row is
    // looked up.
    if (group >= 0 && !FModel->GroupExpanded(group)) FModel->SetGroupExpanded(group, true);
    FocusRow(FModel->RowOfRecord(record));
}

// The distance counts records and skips captions: from row 3, with a caption on row 4, one step
// down ends on row 5. If the rows run out first the result is false and the focus stays where it
// was. Without a focus, a step down finds the first record and a step up fails.
bool TDBGrid::MoveFocus(int delta)
{
    const int step = delta < 0 ? -1 : 1;
    int row = currentIndex().isValid() ? currentIndex().row() : -1;
    for (int left = std::abs(delta); left > 0;) {
        row += step;
        if (row < 0 || row >= FModel->rowCount()) return false;
        if (FModel->RecordOfRow(row) >= 0) --left;
    }
    if (row < 0) return false;
    FocusRow(row);
    return true;
}

// ---- sorting

QList<TGridSortColumn> TDBGrid::SortColumns() const { return QList<TGridSortColumn>(FSort.begin(), FSort.end()); }

void TDBGrid::SetSortColumns(const QList<TGridSortColumn> &columns)
{
    std::vector<TGridSortColumn> sort;
    for (const TGridSortColumn &s : columns) {
        if (s.Column < 0 || s.Column >= ColumnCount()) continue;
        // A column named twice keeps its last entry, at its later place: 2 ascending, 1 ascending,
        // 2 descending becomes 1 ascending, 2 descending. An entry with soNone removes the column,
        // and numbers out of range are skipped.
        std::erase_if(sort, [&](const TGridSortColumn &x) { return x.Column == s.Column; });
        if (s.Order != soNone) sort.push_back(s);
    }
    ApplySort(sort);
}

void TDBGrid::SetColumnSortOrder(int column, TGridSortOrder order)
{
    QList<TGridSortColumn> sort = SortColumns();
    // A column already in the sort changes direction without losing its rank; a new one goes to
    // the end as the least important key.
    auto it = std::find_if(sort.begin(), sort.end(), [&](const TGridSortColumn &s) { return s.Column == column; });
    if (it != sort.end()) {
        if (order == soNone) sort.erase(it);
        else it->Order = order;
    } else if (order != soNone) {
        sort.push_back({column, order});
    }
    SetSortColumns(sort);
}

TGridSortOrder TDBGrid::ColumnSortOrder(int column) const
{
    for (const TGridSortColumn &s : FSort)
        if (s.Column == column) return s.Order;
    return soNone;
}

// The column's rank in the sort, 0 for the leading one, or -1 if the rows are not sorted by it.
int TDBGrid::SortIndex(int column) const
{
    for (size_t i = 0; i < FSort.size(); ++i)
        if (FSort[i].Column == column) return int(i);
    return -1;
}

void TDBGrid::ClearSort() { ApplySort({}); }

void TDBGrid::ApplySort(const std::vector<TGridSortColumn> &sort)
{
    if (FDataSetModel && DataSet()) {
        QStringList index;
        // The grouping field must lead the index so that the records of a group lie together.
        // Grouped by City and sorted by Name descending, the index is City;Name DESC.
        if (FModel->GroupColumn() >= 0) index << FieldNameOf(FModel->GroupColumn());
        for (const TGridSortColumn &s : sort) index << FieldNameOf(s.Column) + (s.Order == soDescending ? " DESC" : "");
        try {
            // If the dataset refuses the index the method ends after the message: FSort keeps its
            // old value and SortChanged is not emitted.
            DataSet()->SetIndexFieldNames(index.join(';'));
        } catch (const EDatabaseError &e) {
            ShowError(e.Message());
            return;
        }
        // FSort is taken from the dataset, not from the request, so the arrows show the index that
        // is really in force.
        ReadDataSetSort();
    } else {
        FSort = sort;
        FModel->SetSort(FSort, true);
    }
    horizontalHeader()->viewport()->update();
    emit SortChanged();
}

// A bound grid's sort is the dataset's index (less the grouping field that leads it).
void TDBGrid::ReadDataSetSort()
{
    FSort.clear();
    const TClientDataSet *ds = DataSet();
    if (!ds) return;
    QStringList parts = ds->IndexFieldNames().split(';', Qt::SkipEmptyParts);
    // Only the leading field is taken off, and only if it is the grouping field. It is there
    // because of the groups, so it must show no arrow and must not be added again by the next
    // ApplySort.
    if (FModel->GroupColumn() >= 0 && !parts.isEmpty()
        && parts.first().trimmed().compare(FieldNameOf(FModel->GroupColumn()), Qt::CaseInsensitive) == 0)
        parts.removeFirst();
    for (QString part : parts) {
        part = part.trimmed();
        TGridSortOrder order = soAscending;
        if (part.endsWith(" DESC", Qt::CaseInsensitive)) {
            order = soDescending;
            // Cuts the five characters of the ending, blank included: Name DESC leaves Name.
            part = part.chopped(5).trimmed();
        }
        const int column = FDataSetModel->ColumnOf(part);
        // Fields that have no column in the grid are passed over, and a field listed twice counts
        // at its first place.
        if (column >= 0 && SortIndex(column) < 0) FSort.push_back({column, order});
    }
    // The dataset's index has already ordered the rows, hence false, where an unbound grid passes
    // true.
    FModel->SetSort(FSort, false);
}

void TDBGrid::HeaderClicked(int column)
{
    if (!FAllowSorting || column < 0) return;
    const Qt::KeyboardModifiers mods = QApplication::keyboardModifiers();
    // Ctrl takes the column out of the sort and leaves the others. Shift adds the column, or turns
    // it round, and keeps the others. A plain click drops them and sorts by this column alone.
    if (mods & Qt::ControlModifier) {
        SetColumnSortOrder(column, soNone);
    } else if (mods & Qt::ShiftModifier) {
        SetColumnSortOrder(column, ColumnSortOrder(column) == soAscending ? soDescending : soAscending);
    } else {
        // A plain click turns to descending only if this column was the whole sort and ascending.
        // If it was one of several, the first click makes it the only one, ascending, and the next
        // turns it round.
        const bool alone = FSort.size() == 1 && FSort[0].Column == column;
        const TGridSortOrder order = alone && FSort[0].Order == soAscending ? soDescending : soAscending;
        SetSortColumns({{column, order}});
    }
}

// Writes two parallel lists, one of column numbers and one of the orders' numeric values. Stored
// settings therefore depend on the order of the columns and on the values of TGridSortOrder;
// changing either changes what they mean.
void TDBGrid::GetSortSettings(QString &lastSort, QString &lastSortOrder) const
{
    QStringList columns, orders;
    for (const TGridSortColumn &s : FSort) {
        columns << QString::number(s.Column);
        orders << QString::number(int(s.Order));
    }
    lastSort = columns.join(',');
    lastSortOrder = orders.join(',');
}

bool TDBGrid::ApplySortSettings(const QString &lastSort, const QString &lastSortOrder)
{
    if (lastSort.trimmed().isEmpty()) return false;
    const QStringList columns = lastSort.split(',');
    const QStringList orders = lastSortOrder.split(',');
    // Lists of unequal length, like a bad column number further down, end with false before the
    // sort has been touched, so the caller can fall back to its own default.
    if (columns.size() != orders.size()) return false;
    QList<TGridSortColumn> sort;
    for (int i = 0; i < columns.size(); ++i) {
        bool ok = false;
        const int column = columns[i].trimmed().toInt(&ok);
        if (!ok || column < 0 || column >= ColumnCount()) return false;
        const int order = orders[i].trimmed().toInt(&ok);
        // An order that cannot be read becomes soNone, and SetSortColumns drops that column. The
        // other columns still apply and the result is still true.
        sort.push_back({column, ok && (order == soAscending || order == soDescending) ? TGridSortOrder(order) : soNone});
    }
    SetSortColumns(sort);
    return true;
}

// ---- search

int TDBGrid::FindRecord(int column, const QString &prefix, int from) const
{
    // The start is a position in the display order, but the result is a record number, or -1. An
    // empty prefix matches the first record looked at.
    if (column < 0 || column >= ColumnCount()) return -1;
    const std::vector<int> &order = FModel->DisplayOrder();
    for (int i = std::max(0, from); i < int(order.size()); ++i)
        if (DisplayText(order[i], column).startsWith(prefix, Qt::CaseInsensitive)) return order[i];
    return -1;
}

bool TDBGrid::IncrementalSearch(const QString &text)
{
    // Searches the leading sort column, where equal beginnings stand together, and fails if there
    // is no sort. When nothing matches, the record is -1 and the focus is cleared, so the grid
    // does not point at a wrong record.
    if (FSort.empty()) return false;
    const int record = FindRecord(FSort.front().Column, text);
    SetFocusedRecord(record);
    return record >= 0;
}

void TDBGrid::keyboardSearch(const QString &search)
{
    // Keys typed in quick succession make one search text.
    if (!FTypedAt.isValid() || FTypedAt.elapsed() > QApplication::keyboardInputInterval()) FTyped.clear();
    // Restarted at each key, so the pause is measured from the last key and not from the first.
    FTypedAt.start();
    FTyped += search;
    // Uses the leading sort column, or else the focused one. The search starts at the top for each
    // key, so a longer text may move back up; unlike IncrementalSearch, a miss leaves the focus
    // alone.
    const int column = !FSort.empty() ? FSort.front().Column : std::max(0, currentIndex().column());
    const int record = FindRecord(column, FTyped);
    if (record >= 0) SetFocusedRecord(record);
}

// ---- presentation

void TDBGrid::SetCheckColumn(int column, const QString &checked, const QString &unchecked)
{
    // Also kept by the grid, so that ModelRebuilt leaves a Boolean field with these texts alone
    // and does not give it True and False.
    FChecks[column] = {checked, unchecked};
    FModel->SetCheckColumn(column, checked, unchecked);
}

void TDBGrid::SetRowStyle(std::function<TRowStyle(int record)> style)
{
    FModel->RowStyle = std::move(style);
    viewport()->update();
}

void TDBGrid::SetMinimumRows(int rows)
{
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // Header, rows, a horizontal scroll bar and both frame edges: 24, five rows of 24, 16 and
    // twice 1 make 162 pixels. The bar is counted even when none shows, so its appearing does not
    // cover a row.
    setMinimumHeight(horizontalHeader()->sizeHint().height() + rows * verticalHeader()->defaultSectionSize() + bar
                     + 2 * frameWidth());
}

void TDBGrid::SetEmptyText(const QString &text)
{
    FEmptyText = text;
    // The flag tells a text set to nothing from one never set: the first shows no text at all, the
    // second shows the common default.
    FHasEmptyText = true;
    viewport()->update();
}

QString TDBGrid::EmptyText() const { return FHasEmptyText ? FEmptyText : GlobalEmptyText(); }
// Grids without a text of their own pick up the new default the next time they paint; none is
// repainted here.
void TDBGrid::SetDefaultEmptyText(const QString &text) { GlobalEmptyText() = text; }
QString TDBGrid::DefaultEmptyText() { return GlobalEmptyText(); }

void TDBGrid::paintEvent(QPaintEvent *event)
{
    {
        // The inner block ends this mode, and the table's painting with it, before the text for an
        // empty grid is drawn.
        const TStyledOnce painting(FModel);
        QTableView::paintEvent(event);
        // Only when Qt was told to draw no lines and a style is wanted; in a grid with spans Qt
        // has already drawn them.
        if (showGrid() && QTableView::gridStyle() == Qt::NoPen && FGridStyle != Qt::NoPen) PaintGridLines(*event);
        if (KeepsShownRows()) {
            const int rows = FModel->rowCount();
            FShownRows.resize(rows);
            const int first = rowAt(event->rect().top());
            const int last = rowAt(event->rect().bottom()) < 0 ? rows - 1 : rowAt(event->rect().bottom());
            // Remembers the look of each row this event touched, as the state that
            // UpdateChangedRows compares with later. Rows outside the event keep their earlier
            // entry.
            for (int row = std::max(first, 0); first >= 0 && row <= last; ++row) FShownRows[row] = RowLook(row);
        }
    }
    if (FModel->rowCount() > 0 || EmptyText().isEmpty()) return;
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    p.drawText(viewport()->rect().adjusted(8, 8, -8, -8), Qt::AlignHCenter | Qt::AlignTop, EmptyText());
}

bool TDBGrid::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
    case QEvent::EnabledChange:
        // The event is only watched: it goes on to the base class in any case, so the bar works as
        // before.
        if (watched == verticalScrollBar() || watched == horizontalScrollBar()) UpdateOpaqueScrollBar(*static_cast<QWidget *>(watched));
        break;
    default: break;
    }
    return QTableView::eventFilter(watched, event);
}

void TDBGrid::UpdateOpaqueScrollBar(QWidget &bar)
{
    // What the bar paints by itself, over nothing: opaque when no pixel is left see-through. Rendering sends the
    // bar its pending resize, which asks again.
    if (FProbingBar) return;
    const QScopedValueRollback probing(FProbingBar, true);
    bool opaque = !bar.size().isEmpty();
    if (opaque) {
        // The probe is made in device pixels, so a bar of 16 by 200 at a ratio of 1.5 is tested on
        // 24 by 300 and edges on fractions of a pixel are seen as they will be painted.
        const qreal ratio = bar.devicePixelRatioF();
        QImage probe(bar.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        probe.setDevicePixelRatio(ratio);
        probe.fill(Qt::transparent);
        // Empty flags leave out the window background and the children, which could otherwise hide
        // gaps in the bar's own painting.
        bar.render(&probe, QPoint(), QRegion(), QWidget::RenderFlags());
        for (int y = 0; opaque && y < probe.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(probe.constScanLine(y));
            opaque = std::all_of(line, line + probe.width(), [](QRgb p) { return qAlpha(p) == 255; });
        }
    }
    // With this attribute Qt does not paint what lies beneath the bar first. On a bar with
    // see-through pixels that would leave old content showing, so the attribute is also taken away
    // when the test fails, and an empty bar counts as not opaque.
    bar.setAttribute(Qt::WA_OpaquePaintEvent, opaque);
}

void TDBGrid::setGridStyle(Qt::PenStyle style)
{
    // Hides the function of the same name in QTableView, which is not virtual. A call through a
    // QTableView pointer goes past this one and leaves FGridStyle as it was.
    FGridStyle = style;
    UpdateSpans();
    viewport()->update();
}

void TDBGrid::PaintGridLines(const QPaintEvent &event)
{
    const QHeaderView *across = horizontalHeader(), *down = verticalHeader();
    if (across->count() == 0 || down->count() == 0) return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // The style hint returns the colour as a plain integer that holds an ARGB value.
    const QColor color = QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    const bool rtl = isRightToLeft();
    QPainter painter(viewport());
    // A solid line of one pixel is a rectangle of that colour; a line of another kind is drawn as Qt draws it.
    const bool filled = FGridStyle == Qt::SolidLine && color.alpha() == 255;
    if (!filled) painter.setPen(QPen(color, 1, FGridStyle));
    const auto line = [&](int x1, int y1, int x2, int y2) {
        // A QRect made from two corners includes both, so (0, 23) to (99, 23) fills 100 by 1
        // pixels, just as the drawn line would.
        if (filled) painter.fillRect(QRect(QPoint(x1, y1), QPoint(x2, y2)), color);
        else painter.drawLine(x1, y1, x2, y2);
    };
    // The cells end at the last row and column, the grid lines with them.
    const int right = across->length() - across->offset() - (rtl ? 0 : 1);
    // The last pixel row that belongs to a cell: ten rows of 24 scrolled by 48 give 240 - 48 - 1 =
    // 191.
    const int bottom = down->length() - down->offset() - 1;
    const bool leftTop = style()->styleHint(QStyle::SH_Table_AlwaysDrawLeftTopGridLines, &option, this);
    for (QRect dirty : event.region()) {
        dirty.setBottom(std::min(dirty.bottom(), bottom));
        if (rtl) dirty.setLeft(std::max(dirty.left(), viewport()->width() - right));
        else dirty.setRight(std::min(dirty.right(), right));
        // The area may lie wholly beyond the cells, where cutting it back leaves nothing to draw.
        if (!dirty.isValid()) continue;
        int first = across->visualIndexAt(dirty.left()), last = across->visualIndexAt(dirty.right());
        // From right to left the left edge of the area holds the higher column, so the ends are
        // swapped to keep the loop counting upwards. An end that hits no section reads as -1 and
        // is then set to the first or last column.
        if (rtl) std::swap(first, last);
        if (first < 0) first = 0;
        if (last < 0) last = across->count() - 1;
        int top = down->visualIndexAt(dirty.top()), end = down->visualIndexAt(dirty.bottom());
        if (end < 0) end = down->count() - 1;
        if (top < 0 || top > end) continue;
        while (end > top && down->isSectionHidden(down->logicalIndex(end))) --end;
        for (int v = top; v <= end; ++v) {
            const int row = down->logicalIndex(v);
            if (down->isSectionHidden(row)) continue;
            // The line takes the last pixel row inside the cell, room that the table keeps free
            // although its own style is NoPen.
            const int y = rowViewportPosition(row) + rowHeight(row) - 1;
            line(dirty.left(), y, dirty.right(), y);
        }
        for (int v = first; v <= last; ++v) {
            const int column = across->logicalIndex(v);
            if (across->isSectionHidden(column)) continue;
            // The line is on the far side in reading direction: the cell's last pixel column from
            // left to right, its first from right to left.
            const int x = columnViewportPosition(column) + (rtl ? 0 : columnWidth(column) - 1);
            line(x, dirty.top(), x, dirty.bottom());
        }
        // Some styles want an outer line at the top and at the start as well. A visible header
        // already closes that side, so it is drawn only where the header is hidden, and only if
        // the repainted area begins exactly at that edge.
        if (leftTop && across->isHidden()) {
            const int row = down->logicalIndex(top);
            if (!down->isSectionHidden(row) && rowViewportPosition(row) == dirty.top())
                line(dirty.left(), dirty.top(), dirty.right(), dirty.top());
        }
        if (leftTop && down->isHidden()) {
            const int column = across->logicalIndex(first);
            if (!across->isSectionHidden(column)) {
                const int x = columnViewportPosition(column) + (rtl ? columnWidth(column) - 1 : 0);
                if (x == (rtl ? dirty.right() : dirty.left())) line(x, dirty.top(), x, dirty.bottom());
            }
        }
    }
}

// ---- footer

void TDBGrid::AddFooterSummary(int column, TSummaryKind kind, const QString &format)
{
    // One summary for each column: a second call for the same column replaces the first. The model
    // is told only the kinds; the format stays here for FooterText.
    FSummaries[column] = {kind, format};
    std::map<int, TSummaryKind> kinds;
    for (const auto &[c, s] : FSummaries) kinds[c] = s.first;
    FModel->SetSummaries(kinds);
    FFooter->show();
    // Captions end before the first summary column, so a new summary may shorten them. The footer
    // is shown before updateGeometries runs because that asks for its visibility to reserve the
    // room.
    UpdateSpans();
    updateGeometries();
    FFooter->update();
}

void TDBGrid::ClearFooterSummaries()
{
    FSummaries.clear();
    FModel->SetSummaries({});
    FFooter->hide();
    UpdateSpans();
    updateGeometries();
}

TSummaryValue TDBGrid::FooterValue(int column) const
{
    const auto it = FSummaries.find(column);
    // A column without a summary gives a default value, not an error.
    return it == FSummaries.end() ? TSummaryValue() : FModel->Summary(column, it->second.first);
}

QString TDBGrid::FooterText(int column) const
{
    const auto it = FSummaries.find(column);
    return it == FSummaries.end() ? QString() : FModel->SummaryText(FooterValue(column), column, it->second.second);
}

void TDBGrid::updateGeometries()
{
    QTableView::updateGeometries();
    // Changing the viewport's margins resizes the viewport and can lead back here. The inner call
    // still lets the table set its scroll bars, but leaves the footer to the outer one.
    if (FInGeometry) return;
    FInGeometry = true;
    QMargins m = viewportMargins();
    // Asks whether the footer would show once the grid does, so the room is right even before the
    // window is on the screen.
    const int footer = FFooter->isVisibleTo(this) ? FFooter->Height() : 0;
    // Only the bottom margin is the grid's; the others hold room for the headers and are kept.
    // Setting margins that are already right would only start another layout.
    if (m.bottom() != footer) {
        m.setBottom(footer);
        setViewportMargins(m);
    }
    if (footer > 0) {
        const QRect vp = viewport()->geometry();
        // The bottom of a QRect is its last pixel, so a viewport from 24 with a height of 300 ends
        // at 323 and the footer starts at 324.
        FFooter->setGeometry(vp.left(), vp.bottom() + 1, vp.width(), footer);
    }
    FInGeometry = false;
}

// ---- grouping

void TDBGrid::SetGroupColumn(int column)
{
    // A number past the last column means no grouping, the same as -1.
    if (column >= ColumnCount()) column = -1;
    const std::vector<TGridSortColumn> sort = FSort;   // read before the old grouping field leaves the index
    FModel->SetGroupColumn(column);
    // The sort columns stay as they were and only the field in front of them changes. Turning
    // grouping off goes the same way and takes the old field out of the index.
    if (FDataSetModel) ApplySort(sort);   // the dataset's index leads with the grouping field
}

int TDBGrid::GroupColumn() const { return FModel->GroupColumn(); }
int TDBGrid::GroupCount() const { return FModel->GroupCount(); }
QString TDBGrid::GroupText(int group) const { return FModel->GroupText(group); }
int TDBGrid::GroupOfRecord(int record) const { return FModel->GroupOfRecord(record); }
bool TDBGrid::GroupExpanded(int group) const { return FModel->GroupExpanded(group); }
void TDBGrid::SetGroupExpanded(int group, bool expanded) { FModel->SetGroupExpanded(group, expanded); }

// Takes the kind of summary from the footer's list, so a group has values only in columns that
// also have a footer summary.
TSummaryValue TDBGrid::GroupSummary(int group, int column) const
{
    const auto it = FSummaries.find(column);
    return it == FSummaries.end() ? TSummaryValue() : FModel->Summary(column, it->second.first, group);
}

void TDBGrid::ExpandAll()
{
    for (int g = 0; g < GroupCount(); ++g) FModel->SetGroupExpanded(g, true);
}

void TDBGrid::CollapseAll()
{
    for (int g = 0; g < GroupCount(); ++g) FModel->SetGroupExpanded(g, false);
}

void TDBGrid::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    const int group = index.isValid() ? FModel->GroupOfRow(index.row()) : -1;
    if (group >= 0 && event->button() == Qt::LeftButton) {
        // Toggling changes the view's rows, so the index found above must not be used afterwards;
        // the caption is looked up again by its group number. The base class does not see this
        // press and so selects nothing itself.
        FModel->SetGroupExpanded(group, !FModel->GroupExpanded(group));
        // The caption row of the group stays focused.
        for (int row = 0; row < FModel->rowCount(); ++row)
            if (FModel->GroupOfRow(row) == group) FocusRow(row);
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void TDBGrid::keyPressEvent(QKeyEvent *event)
{
    const int group = currentIndex().isValid() ? FModel->GroupOfRow(currentIndex().row()) : -1;
    // Only a focused caption takes these keys, and only without modifiers; on a record they reach
    // the table, which moves or searches with them. Left and minus close the group, right and plus
    // open it, and repeating a key changes nothing.
    if (group >= 0 && event->modifiers() == Qt::NoModifier) {
        const int key = event->key();
        if (key == Qt::Key_Left || key == Qt::Key_Minus || key == Qt::Key_Right || key == Qt::Key_Plus) {
            const bool expand = key == Qt::Key_Right || key == Qt::Key_Plus;
            FModel->SetGroupExpanded(group, expand);
            for (int row = 0; row < FModel->rowCount(); ++row)
                if (FModel->GroupOfRow(row) == group) FocusRow(row);
            return;
        }
    }
    QTableView::keyPressEvent(event);
}
