#include "TfmApplicationFont.h"

#include "Dialogs.h"
#include "Preferences.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

TfmApplicationFont::TfmApplicationFont(QWidget *AOwner) : TfmBaseModalForm(AOwner)
{
    setWindowTitle("Application Font");
    gbModal->setTitle("Font");
    lbFontSize = new QLabel("Select Default Font Size:", gbModal);
    speFont = new QSpinBox(gbModal);
    speFont->setObjectName("speFont");
    speFont->setRange(8, 16);
    auto *layout = new QHBoxLayout(gbModal);
    layout->addWidget(lbFontSize);
    layout->addWidget(speFont);
    layout->addStretch(1);

    bool ok = false;
    const int size = ReadSetting("AllForms", "FontSize").trimmed().toInt(&ok);
    speFont->setValue(ok ? size : font().pointSize());
    connect(speFont, &QSpinBox::valueChanged, this, [this] { FValueChanged = true; });
}

bool TfmApplicationFont::ValidateAndSave()
{
    WriteSetting("AllForms", "FontSize", QString::number(speFont->value()));
    if (FValueChanged) MessageDlg("Changes will take effect the next time the application is run.", mtInformation, mbOK, this);
    return true;
}
