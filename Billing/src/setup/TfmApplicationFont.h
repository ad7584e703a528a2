#pragma once
// "Application Font": the font size every window takes when it is created, kept in the user's preference
// "AllForms"/"FontSize". Open windows keep their size; the user is told so when the value changed.

#include "TfmBaseModalForm.h"

class QLabel;
class QSpinBox;

class TfmApplicationFont : public TfmBaseModalForm
{
    Q_OBJECT
public:
    explicit TfmApplicationFont(QWidget *AOwner = nullptr);

    QLabel *lbFontSize;
    QSpinBox *speFont;   // 8 to 16

    bool ValueChanged() const { return FValueChanged; }
    bool ValidateAndSave() override;

private:
    bool FValueChanged = false;
};
