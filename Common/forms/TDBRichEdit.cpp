#include "TDBRichEdit.h"

TDBRichEdit::TDBRichEdit(QWidget *parent) : QTextEdit(parent)
{
    setTabChangesFocus(true);
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (FLoading) return;
        const bool empty = document()->isEmpty();
        FLink.Write([&](TField &f) {
            if (empty) f.Clear();
            else if (f.DataType() == ftBlob) f.SetAsBytes(toHtml().toUtf8());
            else f.SetAsString(toHtml());
        });
    });
    DataChange();
}

void TDBRichEdit::UpdateReadOnly() { QTextEdit::setReadOnly(!FLink.CanModify()); }

void TDBRichEdit::DataChange()
{
    const TField *f = Field();
    const QString note = f ? QString::fromUtf8(f->AsBytes()) : QString();
    FLoading = true;
    if (Qt::mightBeRichText(note)) setHtml(note);
    else setPlainText(note);
    FLoading = false;
    UpdateReadOnly();
}
