#pragma once
// "Admission Statuses": the font and background colours with which the account workspace marks visits by their
// account status, kept in the user's preferences (AccountRowColours.h). OK writes all sixteen.
//
//   if (EditAdmissionStatuses()) reload the workspace's colours;

#include "AccountRowColours.h"
#include "TfmBaseModalForm.h"

#include <QColor>
#include <vector>

class QPushButton;

class TfmAdmissionStatuses : public TfmBaseModalForm
{
    Q_OBJECT
public:
    explicit TfmAdmissionStatuses(QWidget *AOwner);

    // One status group of the window: its caption, the status and its two pickers.
    struct TStatusColours
    {
        QString Caption;
        TAccountRowStatus Status;
        QColor Font;         // invalid: the system's window-text colour
        QColor Background;   // invalid: the system's window colour
        QPushButton *btnFont = nullptr;
        QPushButton *btnBackground = nullptr;
    };
    std::vector<TStatusColours> Statuses;

    // The colour a picker shows, and setting it (as the colour dialog does).
    QColor ShownColour(int AIndex, bool ABackground) const;
    void SetColour(int AIndex, bool ABackground, const QColor &AColour);

protected:
    // Writes every colour.
    bool ValidateAndSave() override;

private:
    void PickColour(int AIndex, bool ABackground);
    void Paint(int AIndex);
};

// Shows the dialog modally; true when OK wrote the colours.
bool EditAdmissionStatuses();
