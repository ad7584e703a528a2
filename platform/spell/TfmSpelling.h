#pragma once
// "Spelling": one misspelt word of a text with the dictionary's suggestions; the user changes it, ignores it
// once or everywhere, or ends the check. Result: mrOk change to ChangeTo(), mrIgnore, mrAll ignore all, mrCancel.

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

class TfmSpelling : public QDialog
{
    Q_OBJECT
public:
    TfmSpelling(QWidget *AOwner, const QString &AWord, const QStringList &ASuggestions);

    QLineEdit *ebWord;          // "Not in Dictionary:"
    QLineEdit *ebChangeTo;      // "Change To:"
    QListWidget *lbSuggestions;
    QPushButton *btnIgnore;
    QPushButton *btnIgnoreAll;
    QPushButton *btnChange;
    QPushButton *btnCancel;

    QString ChangeTo() const;
};
