#pragma once
// A rich-text edit of a note kept as Qt rich-text HTML in a blob (or memo) column: the encounter notes.
// An empty note is stored as NULL; a stored note that is plain text shows as plain text.

#include "DBControls.h"

#include <QTextEdit>

class TDBRichEdit : public QTextEdit, public TDataAwareControl
{
    Q_OBJECT
public:
    explicit TDBRichEdit(QWidget *parent = nullptr);

protected:
    void DataChange() override;
    void UpdateReadOnly() override;

private:
    bool FLoading = false;
};
