#pragma once
// The button row of the suite's dialogs.

class QDialog;
class QHBoxLayout;
class QPushButton;

// "&OK" and "&Cancel" at the right of a new row; Cancel closes the dialog with mrCancel, OK is the caller's.
QHBoxLayout *AddOkCancelButtons(QDialog &ADialog, QPushButton *&AOk, QPushButton *&ACancel);
