#pragma once
// What every save, OK and Ctrl+S calls first: the grid cell or the edit still being typed is committed, so the
// save writes what the window shows. A value that does not read stops the save: its message is shown, the text
// stays on screen with the focus in it, and the function answers false.
//
//   void TfmSomething::btnSaveClick()
//   {
//       if (!CommitPendingEdits(this)) return;
//       ...

#include <QString>
#include <QValidator>
#include <functional>

class QWidget;

bool CommitPendingEdits(QWidget *AWindow);

// A grid editor's check: the text is acceptable when empty or when the reader takes it; otherwise it is still
// being typed and CommitPendingEdits refuses it with "'<text>' is not a valid <what>".
class TReadableTextValidator : public QValidator
{
public:
    TReadableTextValidator(std::function<bool(const QString &)> AReads, QString AWhat, QObject *AParent)
        : QValidator(AParent), FReads(std::move(AReads)), FWhat(std::move(AWhat))
    {
    }
    State validate(QString &AInput, int &) const override
    {
        return AInput.trimmed().isEmpty() || FReads(AInput) ? Acceptable : Intermediate;
    }
    QString What() const { return FWhat; }

private:
    std::function<bool(const QString &)> FReads;
    QString FWhat;
};
