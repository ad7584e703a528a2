#pragma once
// A text box with a button beside it that opens a look-up ("button edit"). Shift+F1 in the box clicks the
// button; the box itself is read-only unless the window makes it editable.
//
//   beDiagnosis = new TButtonEdit(gbDetail);
//   connect(beDiagnosis, &TButtonEdit::ButtonClicked, this, [this] { PickDiagnosis(); });
//   beDiagnosis->SetText("250.00");

#include <QWidget>

class QLineEdit;
class QToolButton;

class TButtonEdit : public QWidget
{
    Q_OBJECT
public:
    explicit TButtonEdit(QWidget *parent = nullptr);

    QLineEdit *Edit() const { return FEdit; }
    QToolButton *Button() const { return FButton; }
    QString Text() const;
    void SetText(const QString &text);
    void SetHint(const QString &hint);
    QString Hint() const;
    void Click();   // as the button does

signals:
    void ButtonClicked();
    void TextChanged(const QString &text);
    // Delete pressed in the read-only box (a window may clear the value behind it).
    void DeletePressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *FEdit;
    QToolButton *FButton;
};
