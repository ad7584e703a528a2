#include "TfmAdmissionStatuses.h"

#include "Dialogs.h"
#include "FormRoutines.h"

#include <QApplication>
#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

TfmAdmissionStatuses::TfmAdmissionStatuses(QWidget *AOwner) : TfmBaseModalForm(AOwner)
{
    setWindowTitle("Admission Statuses");
    gbModal->setTitle("Admission Statuses");
    Statuses = {{"Collections", arCollections, {}, {}},   {"Attorney", arAttorney, {}, {}},
                {"Paid In Full", arPaidInFull, {}, {}},   {"Appeals", arAppeals, {}, {}},
                {"Written Off", arWrittenOff, {}, {}},    {"Takeback", arTakeback, {}, {}},
                {"Payment Plan", arPaymentPlan, {}, {}},  {"Void", arVoided, {}, {}}};
    const TAccountRowStyles stored = LoadAccountRowStyles();
    auto *grid = new QGridLayout(gbModal);
    for (int i = 0; i < int(Statuses.size()); ++i) {
        TStatusColours &s = Statuses[i];
        s.Font = stored[s.Status].Text;
        s.Background = stored[s.Status].Background;
        auto *group = new QGroupBox(s.Caption, gbModal);
        auto *layout = new QGridLayout(group);
        s.btnFont = new QPushButton(group);
        s.btnBackground = new QPushButton(group);
        for (QPushButton *b : {s.btnFont, s.btnBackground}) {
            b->setAutoDefault(false);
            b->setFixedSize(48, 22);
        }
        layout->addWidget(new QLabel("Font Colour", group), 0, 0);
        layout->addWidget(s.btnFont, 0, 1);
        layout->addWidget(new QLabel("Background Colour", group), 1, 0);
        layout->addWidget(s.btnBackground, 1, 1);
        grid->addWidget(group, i / 2, i % 2);
        connect(s.btnFont, &QPushButton::clicked, this, [this, i] { PickColour(i, false); });
        connect(s.btnBackground, &QPushButton::clicked, this, [this, i] { PickColour(i, true); });
        Paint(i);
    }
}

QColor TfmAdmissionStatuses::ShownColour(int AIndex, bool ABackground) const
{
    const TStatusColours &s = Statuses[AIndex];
    const QColor colour = ABackground ? s.Background : s.Font;
    if (colour.isValid()) return colour;
    return QApplication::palette().color(ABackground ? QPalette::Base : QPalette::Text);
}

void TfmAdmissionStatuses::SetColour(int AIndex, bool ABackground, const QColor &AColour)
{
    (ABackground ? Statuses[AIndex].Background : Statuses[AIndex].Font) = AColour;
    Paint(AIndex);
}

void TfmAdmissionStatuses::PickColour(int AIndex, bool ABackground)
{
    QColorDialog dialog(ShownColour(AIndex, ABackground), this);
    if (ShowModal(dialog) == mrOk) SetColour(AIndex, ABackground, dialog.selectedColor());
}

void TfmAdmissionStatuses::Paint(int AIndex)
{
    const TStatusColours &s = Statuses[AIndex];
    for (bool background : {false, true}) {
        QPushButton *b = background ? s.btnBackground : s.btnFont;
        b->setStyleSheet(QString("background-color: %1; border: 1px solid palette(mid);").arg(ShownColour(AIndex, background).name()));
    }
}

bool TfmAdmissionStatuses::ValidateAndSave()
{
    for (const TStatusColours &s : Statuses) WriteAccountRowColour(s.Status, s.Font, s.Background);
    return true;
}

bool EditAdmissionStatuses()
{
    TfmAdmissionStatuses dialog(nullptr);
    return ShowModal(dialog) == mrOk;
}
