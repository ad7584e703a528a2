#include "TfmChartSheetForm.h"

#include "ChartRecordStore.h"
#include "DatasetRoutines.h"
#include "DbError.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "PendingEdits.h"
#include "TFileLogger.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QLabel *BoldLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// The observation hours: thousands separators, a negative value in parentheses (",0;(,0)").
class TWholeNumberEdit : public QSpinBox
{
public:
    using QSpinBox::QSpinBox;

protected:
    QString textFromValue(int value) const override
    {
        const QString digits = QLocale().toString(qAbs(value));
        return value < 0 ? "(" + digits + ")" : digits;
    }
    int valueFromText(const QString &text) const override
    {
        QString t = text;
        const bool negative = t.startsWith('(') || t.startsWith('-');
        t.remove('(').remove(')').remove('-').remove(QLocale().groupSeparator());
        return negative ? -t.toInt() : t.toInt();
    }
    QValidator::State validate(QString &text, int &) const override
    {
        static const QRegularExpression allowed(R"(^[-(]?[\d\s.,']*\)?$)");
        return allowed.match(text).hasMatch() ? QValidator::Acceptable : QValidator::Invalid;
    }
};

} // namespace

// The window's error text ("... for %s: %s") filled with the account number and the error's own message.
QString FillChartErrorText(const QString &format, const QString &accountNumber, const std::exception &e)
{
    const auto *db = dynamic_cast<const EDatabaseError *>(&e);
    QString text = format;
    const int first = text.indexOf("%s");
    if (first >= 0) text.replace(first, 2, accountNumber);
    const int second = text.indexOf("%s", first < 0 ? 0 : first + int(accountNumber.size()));
    if (second >= 0) text.replace(second, 2, db ? db->Message() : QString::fromUtf8(e.what()));
    return text;
}

TfmChartSheetForm::TfmChartSheetForm(QWidget *AOwner, const TAdmission &AAdmission, const TChartSheet &ASheet,
                                     const QString &ASuccessText, const QString &AErrorText)
    : TfmBaseChartForm(AOwner, AAdmission), FSuccessText(ASuccessText), FErrorText(AErrorText)
{
    setWindowTitle(ASheet.Caption);
    FColumns = SheetColumns(ASheet);
    ConfigureRules(ASheet, FState);
    Build(ASheet);
    FState.OnChanged = [this](const QString &name) { Refresh(name); };
    for (const QString &c : FColumns) Refresh(c);
}

void TfmChartSheetForm::Build(const TChartSheet &ASheet)
{
    auto *scroll = new QScrollArea(pnChartData);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    auto *groups = new QVBoxLayout(content);
    QHBoxLayout *band = nullptr;
    for (const auto &g : ASheet.Groups) {
        auto *box = new QGroupBox(g.Caption, content);
        if (!g.Beside || !band) {
            band = new QHBoxLayout;
            groups->addLayout(band);
        }
        band->addWidget(box, 1);
        box->setObjectName(g.Name);
        // The caption alone is bold: a bold group font would reach every box inside.
        if (g.Bold) box->setStyleSheet("QGroupBox { font-weight: bold; }");
        auto *lines = new QVBoxLayout(box);
        for (const auto &line : g.Lines) {
            auto *row = new QHBoxLayout;
            for (const auto &item : line) {
                auto check = [&](const QString &column, const QString &caption, const QString &name) {
                    auto *b = new QCheckBox(caption, box);
                    b->setObjectName(name);
                    connect(b, &QCheckBox::toggled, this, [this, column](bool on) {
                        if (!FRefreshing) FState.SetChecked(column, on);
                    });
                    FControls.insert(column, b);
                    row->addWidget(b);
                };
                auto edit = [&](const QString &column, const QString &name) {
                    auto *e = new QLineEdit(box);
                    e->setObjectName(name);
                    e->setMinimumWidth(260);
                    connect(e, &QLineEdit::textChanged, this, [this, column](const QString &text) {
                        if (!FRefreshing) FState.SetText(column, text);
                    });
                    FControls.insert(column, e);
                    row->addWidget(e, 1);
                };
                switch (item.Kind) {
                case TChartItemKind::Heading: row->addWidget(BoldLabel(item.Caption, box)); break;
                case TChartItemKind::Label: {
                    auto *l = new QLabel(item.Caption, box);
                    l->setWordWrap(item.Caption.size() > 40);   // the long notes of the orders
                    if (!item.Column.isEmpty()) {
                        l->setObjectName(item.Column);
                        FControls.insert(item.Column, l);
                    }
                    row->addWidget(l);
                    break;
                }
                case TChartItemKind::Memo: {
                    auto *m = new QPlainTextEdit(box);
                    m->setObjectName(ControlName(item));
                    const QString column = item.Column;
                    connect(m, &QPlainTextEdit::textChanged, this, [this, m, column] {
                        if (!FRefreshing) FState.SetText(column, m->toPlainText());
                    });
                    FControls.insert(column, m);
                    row->addWidget(m, 1);
                    break;
                }
                case TChartItemKind::Outcome: {
                    auto *l = new QLabel("Goal/Outcome:", box);
                    row->addWidget(l);
                    row->addWidget(BoldLabel(item.Caption, box));
                    row->addSpacing(24);
                    check(item.Column + "Met", "Met", ControlName(item));
                    check(item.Column + "NotMet", "Not Met", "ckb" + item.Column + "NotMet");
                    break;
                }
                case TChartItemKind::Check: check(item.Column, item.Caption, ControlName(item)); break;
                case TChartItemKind::Other:
                    check(item.Column, item.Caption, ControlName(item));
                    edit(item.Column + "Text", TextControlName(item));
                    break;
                case TChartItemKind::Edit: edit(item.Column, ControlName(item)); break;
                case TChartItemKind::Number: {
                    auto *n = new TWholeNumberEdit(box);
                    n->setObjectName(ControlName(item));
                    n->setRange(-1000000, 1000000);
                    n->setButtonSymbols(QAbstractSpinBox::NoButtons);
                    n->setMinimumWidth(80);
                    const QString column = item.Column;
                    connect(n, &QSpinBox::valueChanged, this, [this, column](int v) {
                        if (!FRefreshing) FState.SetNumber(column, v);
                    });
                    FControls.insert(column, n);
                    row->addWidget(n);
                    break;
                }
                }
            }
            row->addStretch();
            lines->addLayout(row);
        }
        lines->addStretch();
    }
    groups->addStretch();
    scroll->setWidget(content);

    btnSave = DialogButton("Save", pnChartData);
    btnSave->setObjectName("btnSave");
    ConnectGuarded(btnSave, [this] { btnSaveClick(); });
    auto *layout = new QVBoxLayout(pnChartData);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll, 1);
    layout->addLayout(ButtonRow({}, {btnSave}));
}

void TfmChartSheetForm::Refresh(const QString &AName)
{
    QWidget *w = FControls.value(AName);
    if (!w) return;
    FRefreshing = true;
    w->setEnabled(FState.Enabled(AName));
    if (auto *b = qobject_cast<QCheckBox *>(w)) b->setChecked(FState.Checked(AName));
    else if (auto *m = qobject_cast<QPlainTextEdit *>(w)) {
        if (m->toPlainText() != FState.Text(AName)) m->setPlainText(FState.Text(AName));
    } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
        if (e->text() != FState.Text(AName)) e->setText(FState.Text(AName));
    } else if (auto *n = qobject_cast<QSpinBox *>(w)) {
        n->setValue(FState.Number(AName));
    } else if (auto *l = qobject_cast<QLabel *>(w); l && FState.HasText(AName)) {
        l->setText(FState.Text(AName));
    }
    FRefreshing = false;
}

void TfmChartSheetForm::RefreshAll()
{
    for (const QString &name : FControls.keys()) Refresh(name);
}

void TfmChartSheetForm::SetControlsReadOnly()
{
    for (QWidget *w : std::as_const(FControls)) {
        if (auto *b = qobject_cast<QCheckBox *>(w)) {
            b->setAttribute(Qt::WA_TransparentForMouseEvents);
            b->setFocusPolicy(Qt::NoFocus);
        } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
            e->setReadOnly(true);
        } else if (auto *m = qobject_cast<QPlainTextEdit *>(w)) {
            m->setReadOnly(true);
        }
    }
}

QCheckBox *TfmChartSheetForm::CheckBox(const QString &AColumn) const { return qobject_cast<QCheckBox *>(FControls.value(AColumn)); }
QLineEdit *TfmChartSheetForm::TextEdit(const QString &AColumn) const { return qobject_cast<QLineEdit *>(FControls.value(AColumn)); }
QSpinBox *TfmChartSheetForm::NumberEdit(const QString &AColumn) const { return qobject_cast<QSpinBox *>(FControls.value(AColumn)); }

void TfmChartSheetForm::btnSaveClick()
{
    if (!btnSave->isEnabled()) return;   // a record that takes no more edits
    if (!CommitPendingEdits(this)) return;
    try {
        // One transaction for all the save writes; the stored record is read again outside a failed one.
        InChartTransaction([this] {
            BeforeSave();
            SaveToRecord();
            SaveRecord();
        });
    } catch (const ERecordChanged &e) {
        TFileLogger::Error(FillChartErrorText(FErrorText, FAdmission->AccountNumber(), e));
        if (AskReloadChanged(e.Message(), this)) {
            ReloadRecord();
            FState.SetModified(false);
        }
        return;
    } catch (const std::exception &e) {
        TFileLogger::Error(FillChartErrorText(FErrorText, FAdmission->AccountNumber(), e));
        throw;
    }
    FState.SetModified(false);
    MessageDlg(FSuccessText, mtInformation, mbOK, this);
}

void TfmChartSheetForm::closeEvent(QCloseEvent *AEvent)
{
    if (FState.Modified() && MessageDlg("Discard changes to record?", mtConfirmation, mbYesNo, this) != mrYes) {
        AEvent->ignore();
        return;
    }
    AEvent->accept();
}
