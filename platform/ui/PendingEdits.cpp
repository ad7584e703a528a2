#include "PendingEdits.h"

#include "DBControls.h"
#include "Dialogs.h"

#include <QAbstractItemView>
#include <QDateTimeEdit>
#include <QLineEdit>

namespace {
QString NotValid(const QString &AText, const QString &AWhat) { return QString("'%1' is not a valid %2").arg(AText, AWhat); }

QString WhatOf(const QDateTimeEdit *AEdit)
{
    const auto sections = AEdit->displayedSections();
    const bool date = sections & QDateTimeEdit::DateSections_Mask;
    const bool time = sections & QDateTimeEdit::TimeSections_Mask;
    return date && time ? "date and time" : time ? "time" : "date";
}

// The text of an edit that does not read, with what it should have been; empty when it reads.
QString Unreadable(QWidget *AEditor)
{
    if (auto *dt = qobject_cast<QDateTimeEdit *>(AEditor))
        return dt->hasAcceptableInput() ? QString() : NotValid(dt->text(), WhatOf(dt));
    if (auto *line = qobject_cast<QLineEdit *>(AEditor)) {
        if (line->hasAcceptableInput()) return {};
        const auto *readable = dynamic_cast<const TReadableTextValidator *>(line->validator());
        return NotValid(line->text(), readable ? readable->What() : QString("value"));
    }
    return {};
}

bool Refuse(QWidget *AEditor, const QString &AMessage)
{
    MessageDlg(AMessage, mtError, mbOK, AEditor->window());
    AEditor->setFocus();
    return false;
}
} // namespace

bool CommitPendingEdits(QWidget *AWindow)
{
    if (!AWindow) return true;
    // The cell being typed has the focus: its editor is a child of a grid's viewport.
    QWidget *focused = AWindow->window()->focusWidget();
    for (QWidget *editor = focused; editor && editor != AWindow->window(); editor = editor->parentWidget()) {
        QWidget *viewport = editor->parentWidget();
        auto *view = viewport ? qobject_cast<QAbstractItemView *>(viewport->parentWidget()) : nullptr;
        if (!view || view->viewport() != viewport || (view != AWindow && !AWindow->isAncestorOf(view))) continue;
        const QString failure = Unreadable(editor);
        if (!failure.isEmpty()) return Refuse(editor, failure);
        if (auto *spin = qobject_cast<QAbstractSpinBox *>(editor)) spin->interpretText();
        QMetaObject::invokeMethod(view, "commitData", Qt::DirectConnection, Q_ARG(QWidget *, editor));
        break;
    }
    for (QDateTimeEdit *edit : AWindow->findChildren<QDateTimeEdit *>()) {
        if (!edit->isEnabled() || edit->isReadOnly()) continue;
        const QString failure = Unreadable(edit);
        if (!failure.isEmpty()) return Refuse(edit, failure);
        // Text that reads but was not taken yet (the focus is still in it) becomes the value now.
        edit->interpretText();
    }
    for (TDBDateEdit *edit : AWindow->findChildren<TDBDateEdit *>()) {
        TDateTime date = 0;
        if (!edit->Text().isEmpty() && !edit->TryGetDate(date) && !edit->ReadOnly())
            return Refuse(edit->Editor(), NotValid(edit->Editor()->text(), "date"));
    }
    return true;
}
