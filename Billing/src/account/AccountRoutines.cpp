#include "AccountRoutines.h"

#include "AccountEntryRoutines.h"
#include "ClientDataSet.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "DbError.h"
#include "Dialogs.h"
#include "TDataServices.h"
#include "TdmMain.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QLocale>

const TSecurityControl &UserRights()
{
    static const TSecurityControl none{};
    return dmMain ? dmMain->MySecurity : none;
}

QString ItemCodeText(int ALineItemType, const QString &ACodeID, const QStringList &AModifiers, const QString &AModSeparator)
{
    const QString code = ACodeID.trimmed();
    QString text;
    switch (ALineItemType) {
    case 0:
        text = code;
        for (const QString &modifier : AModifiers)
            if (!modifier.trimmed().isEmpty()) text += AModSeparator.trimmed() + modifier.trimmed();
        break;
    case 1:
        text = code;
        break;
    case 2:
        text = code.mid(0, 5) + "-" + code.mid(5, 4) + "-" + code.mid(9, 2);
        break;
    default:
        break;
    }
    return text;
}

QString ServiceDisplayCode(int ALineItemType, const QString &ACodeID, const QStringList &AModifiers,
                           const QString &AModSeparator, const QString &AShortDesc)
{
    return ItemCodeText(ALineItemType, ACodeID, AModifiers, AModSeparator) + ":" + AShortDesc.trimmed();
}

bool TryParseMoney(const QString &AText, Currency &AValue)
{
    const QLocale locale;
    QString text = AText.trimmed();
    if (text.isEmpty()) return false;
    if (!locale.groupSeparator().isEmpty()) text.remove(locale.groupSeparator());
    if (locale.decimalPoint() != ".") {
        if (text.contains('.')) return false;
        text.replace(locale.decimalPoint(), ".");
    }
    for (QChar c : text)
        if (!c.isDigit() && c != '.' && c != '-' && c != '+') return false;
    return Currency::TryParse(text, AValue);
}

void CopyFieldValue(TField &ADest, const TField &ASource) { ADest.SetValue(TValue(ASource.DataType(), ASource.Value())); }

QVariantList RowSnapshot(const TClientDataSet &ADataSet)
{
    QVariantList values;
    if (!ADataSet.Active() || ADataSet.IsEmpty()) return values;
    for (int i = 0; i < ADataSet.FieldCount(); ++i)
        if (!ADataSet.Fields(i).Calculated()) values << ADataSet.Fields(i).Value();
    return values;
}

bool KeepOpenForUnsaved(TClientDataSet &AHeader, const QVariantList &AOpenedHeader, TClientDataSet &ALines)
{
    bool changed = RowSnapshot(AHeader) != AOpenedHeader;
    if (ALines.Active()) {
        try {
            ALines.CheckBrowseMode();
        } catch (const EDatabaseError &) {
            changed = true;   // a line that cannot even be posted is an unsaved change
        }
        changed = changed || ALines.ChangeCount() > 0;
    }
    if (changed && MessageDlg(DiscardChangesText, mtConfirmation, mbYesNo) == mrNo) return true;
    for (TClientDataSet *ds : {&AHeader, &ALines}) {
        if (!ds->Active()) continue;
        ds->Cancel();
        ds->CancelUpdates();
    }
    return false;
}

bool WriteInOneTransaction(const std::function<bool()> &AWrite)
{
    CheckConnection();
    try {
        TDBTransaction transaction(*MainConnection);
        if (!AWrite()) return false;
        transaction.Commit();
        return true;
    } catch (const EDatabaseError &e) {
        MessageDlg(e.Message(), mtError, mbOK);
        return false;
    }
}

void ApplyOrThrow(TClientDataSet &ADataSet)
{
    if (ADataSet.ApplyUpdates(0) != 0) throw EDatabaseError(ADataSet.ApplyErrors().front().Message);
}

bool SaveHeaderAndLines(TClientDataSet &AHeader, TClientDataSet &ALines, const std::function<bool()> &AStampLine,
                        const std::function<bool()> &AWrite)
{
    AHeader.Post();
    ALines.DisableControls();
    try {
        for (int r = 0; r < ALines.RecordCount();) {
            ALines.SetRecNo(r + 1);
            ALines.Edit();
            if (!AStampLine()) {
                ALines.Delete();
                continue;
            }
            ALines.Post();
            ++r;
        }
    } catch (...) {
        ALines.EnableControls();
        AHeader.Edit();
        throw;
    }
    ALines.EnableControls();
    const bool changed = AHeader.ChangeCount() > 0 || ALines.ChangeCount() > 0;
    if ((changed && MessageDlg(ApplyUpdatesText, mtConfirmation, mbYesNo) != mrYes) || !WriteInOneTransaction(AWrite)) {
        AHeader.Edit();
        return false;
    }
    return true;
}

void ShowOnlyFields(TClientDataSet &ADataSet, const QStringList &AFields)
{
    ADataSet.AfterOpen = [AFields](TClientDataSet &ds) {
        for (int i = 0; i < ds.FieldCount(); ++i)
            ds.Fields(i).Visible = AFields.contains(ds.Fields(i).FieldName(), Qt::CaseInsensitive);
    };
}

TField &AddDateField(TClientDataSet &ADataSet, const QString &AName, const QString &ALabel)
{
    TField &field = ADataSet.AddField(AName, ftDateTime);
    field.DisplayLabel = ALabel;
    field.DisplayFormat = "mm/dd/yyyy";
    return field;
}

TField &AddMoneyField(TClientDataSet &ADataSet, const QString &AName, const QString &ALabel, bool ACalculated)
{
    TField &field = ACalculated ? ADataSet.AddCalcField(AName, ftCurrency) : ADataSet.AddField(AName, ftCurrency);
    field.DisplayLabel = ALabel;
    field.DisplayFormat = "#,##0.00";
    return field;
}

TClientDataSet *NewScreenDataSet(QObject *AOwner, const QString &ASql)
{
    auto *ds = new TClientDataSet(MainConnection, AOwner);
    ds->SetCommandText(ASql);
    return ds;
}

TDBLookupComboBox *NewLookupCombo(QWidget *AParent, const char *AName, TClientDataSet *AList, const QString &AKeyField,
                                  const QString &AListField, TClientDataSet *ADataSet, const QString &AField)
{
    auto *combo = ListCombo(AName, ADataSet, AField, AList, AKeyField, AListField, AParent);
    combo->setMinimumWidth(220);
    return combo;
}

TDBEdit *NewDBEdit(QWidget *AParent, const char *AName, TClientDataSet *ADataSet, const QString &AField, bool AReadOnly)
{
    auto *edit = new TDBEdit(AParent);
    edit->setObjectName(AName);
    edit->Bind(ADataSet, AField);
    edit->SetReadOnly(AReadOnly);
    return edit;
}

void AddFormRow(QGridLayout *AGrid, int ARow, int AColumn, const QString &ACaption, QWidget *AControl, QWidget *AButton)
{
    AGrid->addWidget(new QLabel(ACaption, AControl->parentWidget()), ARow, AColumn * 3);
    AGrid->addWidget(AControl, ARow, AColumn * 3 + 1);
    if (AButton) AGrid->addWidget(AButton, ARow, AColumn * 3 + 2);
}

QPushButton *NewFieldButton(QWidget *AParent, const char *AName, const QString &ACaption)
{
    auto *button = PlusButton(AName, AParent);
    button->setText(ACaption);
    return button;
}

namespace {
class TClearOnDelete : public QObject
{
public:
    TClearOnDelete(QComboBox *combo, Qt::KeyboardModifiers modifiers) : QObject(combo), FModifiers(modifiers) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Delete || key->modifiers() != FModifiers) return false;
        auto *control = dynamic_cast<TDataAwareControl *>(watched);
        if (control && control->DataLink().CanModify()) control->DataLink().WriteValue(QVariant());
        return true;
    }

private:
    Qt::KeyboardModifiers FModifiers;
};
} // namespace

void ClearFieldOnDelete(QComboBox *ACombo, Qt::KeyboardModifiers AModifiers)
{
    ACombo->installEventFilter(new TClearOnDelete(ACombo, AModifiers));
}
