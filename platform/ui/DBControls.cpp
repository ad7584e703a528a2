#include "DBControls.h"

#include "DbError.h"
#include "Dialogs.h"
#include "DateText.h"
#include "Format.h"

#include <QCalendarWidget>
#include <QDate>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QToolButton>
#include <QWidgetAction>

namespace {

void ShowError(const std::exception &e)
{
    const auto *dbe = dynamic_cast<const EDatabaseError *>(&e);
    MessageDlg(dbe ? dbe->Message() : QString::fromUtf8(e.what()), mtError, mbOK);
}

bool IsNumeric(TFieldType t) { return t == ftInteger || t == ftCurrency || t == ftFloat; }

// The field's value as a user edits it: numbers without grouping, in the user's decimal separator.
QString EditText(const TField &f)
{
    if (f.IsNull()) return {};
    const TFormatSettings fs = LocaleFormatSettings();
    switch (f.DataType()) {
    case ftInteger: return QString::number(f.AsLargeInt());
    case ftCurrency: return FormatCurr("0.00##", f.AsCurrency(), fs);
    case ftFloat: return FloatToStr(f.AsFloat(), fs);
    case ftString: case ftMemo: return f.AsString();
    default: return f.DisplayText();
    }
}

// Which of the field values a ";"-separated list names; conversion failures name none.
bool ValueInList(const TField &f, const QString &list)
{
    const QVariant v = f.Value();
    for (const QString &candidate : list.split(';')) {
        try {
            const QVariant c = ToStorage(f.DataType(), candidate.trimmed());
            if (c.isValid() && CompareStorage(f.DataType(), v, c, true) == 0) return true;
        } catch (const EDatabaseError &) {
        }
    }
    return false;
}

bool SameStored(const TField &f, const QVariant &stored, const QVariant &candidate)
{
    try {
        const QVariant c = ToStorage(f.DataType(), candidate);
        return c.isValid() && stored.isValid() && CompareStorage(f.DataType(), stored, c, true) == 0;
    } catch (const EDatabaseError &) {
        return false;
    }
}

struct TMaskShape
{
    std::vector<bool> Input;   // per shown character
    QChar Blank = ' ';
};

TMaskShape ParseMask(const QString &mask)
{
    TMaskShape shape;
    static const QString inputs = "AaNnXx90Dd#HhBb";
    static const QString modes = "<>![]{}";
    int i = 0;
    for (; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (c == ';') break;
        if (c == '\\') {
            if (i + 1 < mask.size()) ++i;
            shape.Input.push_back(false);
        } else if (modes.contains(c)) {
            continue;
        } else {
            shape.Input.push_back(inputs.contains(c));
        }
    }
    if (i + 1 < mask.size()) shape.Blank = mask[i + 1];
    return shape;
}

} // namespace

QString StripMaskLiterals(const QString &mask, const QString &shown)
{
    const TMaskShape shape = ParseMask(mask);
    QString out;
    for (int i = 0; i < shown.size() && i < int(shape.Input.size()); ++i)
        if (shape.Input[i] && shown[i] != shape.Blank) out += shown[i];
    return out;
}

// ---- TFieldDataLink

TFieldDataLink::TFieldDataLink(QObject *parent) : QObject(parent) {}

void TFieldDataLink::Bind(TClientDataSet *dataSet, const QString &fieldName)
{
    if (FDataSet) disconnect(FDataSet, nullptr, this, nullptr);
    FDataSet = dataSet;
    FFieldName = fieldName;
    if (dataSet) {
        connect(dataSet, &TClientDataSet::DataReset, this, &TFieldDataLink::Changed);
        connect(dataSet, &TClientDataSet::CurrentChanged, this, &TFieldDataLink::Changed);
        connect(dataSet, &TClientDataSet::StateChanged, this, &TFieldDataLink::Changed);
        connect(dataSet, &TClientDataSet::FieldChanged, this, &TFieldDataLink::Changed);
        connect(dataSet, &TClientDataSet::RowChanged, this, [this](int row) {
            if (FDataSet && row == FDataSet->CurrentRow()) Changed();
        });
        connect(dataSet, &QObject::destroyed, this, &TFieldDataLink::Changed);
    }
    Changed();
}

TField *TFieldDataLink::Field() const
{
    if (!FDataSet || !FDataSet->Active() || FFieldName.isEmpty()) return nullptr;
    return FDataSet->FindField(FFieldName);
}

bool TFieldDataLink::Editing() const
{
    return FDataSet && (FDataSet->State() == dsEdit || FDataSet->State() == dsInsert);
}

bool TFieldDataLink::CanModify() const
{
    const TField *f = Field();
    return f && !FReadOnly && !f->ReadOnly && !f->Calculated();
}

bool TFieldDataLink::Write(const std::function<void(TField &)> &setter)
{
    if (!CanModify()) {
        Changed();
        return false;
    }
    FWriting = true;
    try {
        if (!Editing()) {
            if (FDataSet->IsEmpty()) FDataSet->Append();
            else FDataSet->Edit();
        }
        setter(*Field());
    } catch (const std::exception &e) {
        FWriting = false;
        ShowError(e);
        Changed();
        return false;
    }
    FWriting = false;
    return true;
}

bool TFieldDataLink::WriteValue(const QVariant &value)
{
    if (const TField *f = Field(); f && !Editing()) {
        try {
            if (CompareStorage(f->DataType(), ToStorage(f->DataType(), value), f->Value(), false) == 0) return true;
        } catch (const EDatabaseError &) {
            // Write shows why the value is refused.
        }
    }
    return Write([&](TField &f) { f.SetValue(value); });
}

void TFieldDataLink::Changed()
{
    if (!FWriting && OnDataChange) OnDataChange();
}

// ---- TDataAwareControl

TDataAwareControl::TDataAwareControl()
{
    FLink.OnDataChange = [this] { DataChange(); };
}

void TDataAwareControl::SetReadOnly(bool readOnly)
{
    FLink.SetReadOnly(readOnly);
    UpdateReadOnly();
}

void SetDataControlsReadOnly(QWidget *root, bool readOnly)
{
    for (QWidget *w : root->findChildren<QWidget *>())
        if (auto *c = dynamic_cast<TDataAwareControl *>(w)) c->SetReadOnly(readOnly);
}

const char *const ReadOnlyTitleSuffix = " (Read Only)";

namespace {
const char *const ReadOnlyTitleFilterName = "readOnlyTitle";

// Marks the title as the window is shown, whenever its title was set.
class TReadOnlyTitle : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *w = static_cast<QWidget *>(watched);
            if (!w->windowTitle().endsWith(ReadOnlyTitleSuffix)) w->setWindowTitle(w->windowTitle() + ReadOnlyTitleSuffix);
        }
        return false;
    }
};
} // namespace

void ShowReadOnly(QWidget *window)
{
    SetDataControlsReadOnly(window, true);
    for (QWidget *w : window->findChildren<QWidget *>())
        if (dynamic_cast<TDataAwareControl *>(w)) w->setEnabled(false);
    if (!window->windowTitle().isEmpty() && !window->windowTitle().endsWith(ReadOnlyTitleSuffix))
        window->setWindowTitle(window->windowTitle() + ReadOnlyTitleSuffix);
    if (!window->findChild<QObject *>(ReadOnlyTitleFilterName, Qt::FindDirectChildrenOnly)) {
        auto *filter = new TReadOnlyTitle(window);
        filter->setObjectName(ReadOnlyTitleFilterName);
        window->installEventFilter(filter);
    }
}

// ---- TDBEdit

TDBEdit::TDBEdit(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, &TDBEdit::UserEdited);
    DataChange();
}

void TDBEdit::UpdateReadOnly()
{
    const TField *f = Field();
    const bool editable = f && FLink.CanModify() && f->DataType() != ftDateTime && f->DataType() != ftBlob;
    if (editable == isReadOnly()) {
        QLineEdit::setReadOnly(!editable);
        ShowValue();
    }
}

void TDBEdit::ShowValue()
{
    const TField *f = Field();
    // Nothing is typed into a read-only edit: it shows the value as the grids do (amounts grouped, document
    // numbers as the field presents them); an editable one shows what can be typed back.
    const bool asShown = f && isReadOnly() && (f->OnGetText || f->DataType() == ftCurrency);
    const QString t = !f ? QString() : asShown ? f->DisplayText() : EditText(*f);
    if (text() != t) setText(t);
}

void TDBEdit::DataChange()
{
    const TField *f = Field();
    const TFieldType type = f ? f->DataType() : ftUnknown;
    if (type != FShownType) {
        FShownType = type;
        const TFormatSettings fs = LocaleFormatSettings();
        const QString dec = QRegularExpression::escape(QString(fs.DecimalSeparator));
        const QString group = QRegularExpression::escape(QString(fs.ThousandSeparator));
        QString pattern;
        if (type == ftInteger) pattern = "-?\\d*";
        else if (type == ftCurrency) pattern = QString("-?[\\d%1]*(%2\\d{0,4})?").arg(group, dec);
        else if (type == ftFloat) pattern = QString("-?[\\d%1]*(%2\\d*)?([eE][-+]?\\d*)?").arg(group, dec);
        delete validator();
        setValidator(pattern.isEmpty() ? nullptr : new QRegularExpressionValidator(QRegularExpression(pattern), this));
        setAlignment(IsNumeric(type) ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
        setMaxLength(f && type == ftString && f->Size() > 0 ? f->Size() : 32767);
    }
    UpdateReadOnly();
    ShowValue();
}

void TDBEdit::UserEdited(const QString &text)
{
    const TField *f = Field();
    if (!f) return;
    const TFieldType type = f->DataType();
    if (IsNumeric(type)) {
        const TFormatSettings fs = LocaleFormatSettings();
        QString plain = text;
        plain.remove(fs.ThousandSeparator).replace(fs.DecimalSeparator, '.');
        double probe = 0;
        if (!plain.isEmpty() && !TryStrToFloat(plain, probe)) return;   // "-", "1e": not a number yet
        FLink.WriteValue(plain.isEmpty() ? QVariant() : QVariant(plain));
    } else {
        FLink.WriteValue(text.isEmpty() ? QVariant() : QVariant(text));
    }
}

void TDBEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    DataChange();   // the stored value in its usual form
}

// ---- TDBMemo

TDBMemo::TDBMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (FLoading) return;
        const QString t = toPlainText();
        FLink.WriteValue(t.isEmpty() ? QVariant() : QVariant(t));
    });
    DataChange();
}

void TDBMemo::UpdateReadOnly() { QPlainTextEdit::setReadOnly(!FLink.CanModify()); }

void TDBMemo::DataChange()
{
    const TField *f = Field();
    const QString t = f ? f->AsString() : QString();
    if (toPlainText() != t) {
        FLoading = true;
        setPlainText(t);
        FLoading = false;
    }
    UpdateReadOnly();
}

// ---- TDBDateEdit

TDBDateEdit::TDBDateEdit(QWidget *parent) : QWidget(parent), FEdit(new QLineEdit(this)), FButton(new QToolButton(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(FEdit);
    layout->addWidget(FButton);
    FButton->setArrowType(Qt::DownArrow);
    FButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    FButton->setFocusPolicy(Qt::NoFocus);
    FButton->setToolTip("Calendar (Alt+Down)");
    setFocusProxy(FEdit);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    FEdit->installEventFilter(this);
    connect(FEdit, &QLineEdit::textEdited, this, &TDBDateEdit::UserEdited);
    connect(FButton, &QToolButton::clicked, this, &TDBDateEdit::ShowCalendar);
    SetDisplayFormat(DatePattern(QLocale(), true));
}

void TDBDateEdit::SetDisplayFormat(const QString &format)
{
    FFormat = format;
    QString mask;
    for (const QChar c : format) mask += (c == 'd' || c == 'M' || c == 'y') ? QString("9") : QString("\\") + c;
    FEdit->setInputMask(mask + ";_");
    FEdit->setMinimumWidth(FEdit->fontMetrics().horizontalAdvance(QString(format.size() + 2, '0')) + 12);
    DataChange();
}

QString TDBDateEdit::Text() const
{
    return StripMaskLiterals(FEdit->inputMask(), FEdit->displayText()).isEmpty() ? QString() : FEdit->text();
}

bool TDBDateEdit::TryGetDate(TDateTime &date) const
{
    if (const QDate d = QDate::fromString(FEdit->text(), FFormat); d.isValid()) {
        date = FromQDate(d);
        return true;
    }
    // In the locale's order the shorter forms a person types read too ("11/9/26").
    if (FFormat != DatePattern(QLocale(), true)) return false;
    const auto typed = ParseDateText(FEdit->text());
    if (!typed) return false;
    date = *typed;
    return true;
}

QString TDBDateEdit::FormatDate(TDateTime date) const { return ToQDate(date).toString(FFormat); }

void TDBDateEdit::UpdateReadOnly()
{
    const bool editable = FLink.CanModify();
    FEdit->setReadOnly(!editable);
    FButton->setEnabled(editable);
}

void TDBDateEdit::DataChange()
{
    const TField *f = Field();
    QString t;
    try {
        if (f && !f->IsNull()) t = FormatDate(f->AsDateTime());
    } catch (const EDatabaseError &) {
        // A text column that holds no date shows empty.
    }
    if (Text() != t) FEdit->setText(t);
    UpdateReadOnly();
}

void TDBDateEdit::UserEdited()
{
    if (Text().isEmpty()) {
        FLink.WriteValue(QVariant());
        return;
    }
    TDateTime date = 0;
    const TField *f = Field();
    if (!f || !TryGetDate(date)) return;   // not a whole date yet
    // The time of day a date-time column may hold stays.
    const TDateTime time = f->IsNull() ? 0.0 : TimeOf(f->AsDateTime());
    FLink.WriteValue(date + time);
}

void TDBDateEdit::EditingDone()
{
    TDateTime date = 0;
    if (!Text().isEmpty() && !TryGetDate(date) && FLink.CanModify()) {
        const QString shown = FEdit->text();
        DataChange();
        MessageDlg(QString("'%1' is not a valid date").arg(shown), mtError, mbOK);
        return;
    }
    DataChange();
}

bool TDBDateEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FEdit) {
        if (event->type() == QEvent::FocusOut) {
            EditingDone();
        } else if (event->type() == QEvent::KeyPress) {
            const auto *k = static_cast<QKeyEvent *>(event);
            if ((k->key() == Qt::Key_Down && (k->modifiers() & Qt::AltModifier)) || k->key() == Qt::Key_F4) {
                ShowCalendar();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TDBDateEdit::ShowCalendar()
{
    if (!FLink.CanModify()) return;
    QMenu menu(this);
    auto *calendar = new QCalendarWidget(&menu);
    calendar->setGridVisible(true);
    TDateTime current = 0;
    calendar->setSelectedDate(TryGetDate(current) ? ToQDate(current) : QDate::currentDate());
    auto *action = new QWidgetAction(&menu);
    action->setDefaultWidget(calendar);
    menu.addAction(action);
    connect(calendar, &QCalendarWidget::activated, &menu, &QMenu::close);
    connect(calendar, &QCalendarWidget::clicked, &menu, &QMenu::close);
    bool chosen = false;
    connect(calendar, &QCalendarWidget::clicked, this, [&] { chosen = true; });
    connect(calendar, &QCalendarWidget::activated, this, [&] { chosen = true; });
    menu.exec(mapToGlobal(QPoint(0, height())));
    if (!chosen) return;
    FEdit->setText(FormatDate(FromQDate(calendar->selectedDate())));
    UserEdited();
}

// ---- TDBCheckBox

TDBCheckBox::TDBCheckBox(const QString &caption, QWidget *parent) : QCheckBox(caption, parent)
{
    setTristate(true);
    DataChange();
}

void TDBCheckBox::SetValues(const QString &valueChecked, const QString &valueUnchecked)
{
    FChecked = valueChecked;
    FUnchecked = valueUnchecked;
    DataChange();
}

QString TDBCheckBox::ValueChecked() const
{
    if (!FChecked.isEmpty()) return FChecked;
    const TField *f = Field();
    const TFieldType t = f ? f->DataType() : ftString;
    return t == ftBoolean ? "True" : IsNumeric(t) ? "-1" : "T";
}

QString TDBCheckBox::ValueUnchecked() const
{
    if (!FUnchecked.isEmpty()) return FUnchecked;
    const TField *f = Field();
    const TFieldType t = f ? f->DataType() : ftString;
    return t == ftBoolean ? "False" : IsNumeric(t) ? "0" : "F";
}

void TDBCheckBox::UpdateReadOnly() { setFocusPolicy(FLink.CanModify() ? Qt::StrongFocus : Qt::NoFocus); }

void TDBCheckBox::DataChange()
{
    const TField *f = Field();
    Qt::CheckState state = Qt::Unchecked;
    if (f && !f->IsNull()) {
        if (ValueInList(*f, ValueChecked())) state = Qt::Checked;
        else if (!ValueInList(*f, ValueUnchecked())) state = Qt::PartiallyChecked;
    }
    if (checkState() != state) setCheckState(state);
    UpdateReadOnly();
}

void TDBCheckBox::nextCheckState()
{
    if (!FLink.CanModify()) return;
    const bool check = checkState() != Qt::Checked;
    const QString value = (check ? ValueChecked() : ValueUnchecked()).section(';', 0, 0).trimmed();
    if (FLink.WriteValue(value)) setCheckState(check ? Qt::Checked : Qt::Unchecked);
}

// ---- TDBLookupComboBox

TDBLookupComboBox::TDBLookupComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    setFocusPolicy(Qt::StrongFocus);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    connect(this, &QComboBox::activated, this, &TDBLookupComboBox::UserChose);
    DataChange();
}

void TDBLookupComboBox::SetListSource(TClientDataSet *list, const QString &keyField, const QString &listField)
{
    if (FList) disconnect(FList, nullptr, this, nullptr);
    FList = list;
    FKeyField = keyField;
    FListField = listField;
    if (list) {
        connect(list, &TClientDataSet::DataReset, this, &TDBLookupComboBox::LoadList);
        connect(list, &TClientDataSet::RowChanged, this, &TDBLookupComboBox::LoadList);
        connect(list, &TClientDataSet::RowInserted, this, &TDBLookupComboBox::LoadList);
        connect(list, &TClientDataSet::RowRemoved, this, &TDBLookupComboBox::LoadList);
    }
    LoadList();
}

void TDBLookupComboBox::LoadList()
{
    if (!FList) return;
    FLoading = true;
    clear();
    if (FList->Active()) {
        const TField *key = FList->FindField(FKeyField);
        const TField *shown = FList->FindField(FListField);
        if (key && shown)
            for (int r = 0; r < FList->RecordCount(); ++r)
                addItem(FList->RowDisplayText(r, shown->Index()), FList->RowValue(r, key->Index()));
    }
    FLoading = false;
    DataChange();
}

void TDBLookupComboBox::AddItem(const QString &text, const QVariant &value)
{
    FLoading = true;
    addItem(text, value);
    FLoading = false;
    DataChange();
}

void TDBLookupComboBox::ClearItems()
{
    FLoading = true;
    clear();
    FLoading = false;
    DataChange();
}

QVariant TDBLookupComboBox::KeyValue() const { return currentIndex() >= 0 ? itemData(currentIndex()) : QVariant(); }

void TDBLookupComboBox::UpdateReadOnly() {}

void TDBLookupComboBox::DataChange()
{
    if (FLoading) return;
    const TField *f = Field();
    int index = -1;
    if (f && !f->IsNull()) {
        const QVariant v = f->Value();
        for (int i = 0; i < count() && index < 0; ++i)
            if (SameStored(*f, v, itemData(i))) index = i;
    }
    if (currentIndex() != index) {
        FLoading = true;
        setCurrentIndex(index);
        FLoading = false;
    }
}

void TDBLookupComboBox::UserChose(int index)
{
    if (FLoading || index < 0) return;
    const QVariant value = itemData(index);
    if (!FLink.WriteValue(value)) DataChange();
}

void TDBLookupComboBox::keyPressEvent(QKeyEvent *event)
{
    const TField *f = Field();
    if (!FLink.CanModify()) {
        if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) QComboBox::keyPressEvent(event);
        else event->ignore();
        return;
    }
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && event->modifiers() == Qt::NoModifier
        && f && !f->Required) {
        if (FLink.WriteValue(QVariant())) DataChange();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void TDBLookupComboBox::showPopup()
{
    if (FLink.CanModify()) QComboBox::showPopup();
}

void TDBLookupComboBox::wheelEvent(QWheelEvent *event)
{
    // Scrolling the window over a list must not change the record.
    if (hasFocus() && FLink.CanModify()) QComboBox::wheelEvent(event);
    else event->ignore();
}

// ---- TDBMaskEdit

TDBMaskEdit::TDBMaskEdit(const QString &mask, QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, &TDBMaskEdit::UserEdited);
    SetEditMask(mask);
}

void TDBMaskEdit::SetEditMask(const QString &mask)
{
    setInputMask(mask.isEmpty() || mask.contains(';') ? mask : mask + ";_");
    const TMaskShape shape = ParseMask(inputMask());
    FInputPositions = shape.Input;
    FBlank = shape.Blank;
    DataChange();
}

QString TDBMaskEdit::StoredText() const
{
    if (inputMask().isEmpty()) return text();
    const QString typed = StripMaskLiterals(inputMask(), displayText());
    if (typed.isEmpty()) return {};
    return FSaveLiterals ? text() : typed;
}

void TDBMaskEdit::UpdateReadOnly() { QLineEdit::setReadOnly(!FLink.CanModify()); }

void TDBMaskEdit::DataChange()
{
    const TField *f = Field();
    const QString stored = f ? f->AsString() : QString();
    if (StoredText() != stored) {
        if (stored.isEmpty()) clear();
        else setText(stored);
    }
    UpdateReadOnly();
}

void TDBMaskEdit::UserEdited()
{
    const QString stored = StoredText();
    FLink.WriteValue(stored.isEmpty() ? QVariant() : QVariant(stored));
}
