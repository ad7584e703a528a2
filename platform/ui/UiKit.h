#pragma once
// The suite's window kit in one include. How a window is put together:
//
//   Dialogs.h       every message box and modal dialog goes through MessageDlg / ShowMessage / ShowModal, so
//                   tests answer them (testsupport::Answer, OnModal); ShowPermissionDenied for rights refusals.
//   DBControls.h    data-aware controls bound to a field of a TClientDataSet: TDBEdit, TDBMemo, TDBDateEdit,
//                   TDBCheckBox, TDBLookupComboBox, TDBMaskEdit. They write each change into the row at once;
//                   the window posts, applies or cancels.
//   TDBGrid.h       the grid over a row set or an unbound model: sorting, search as you type, check-box columns,
//                   row colours, footer sums, grouping, empty-grid text.
//   TFormKeys.h     Enter, Esc, Insert, Delete and F2 clicking the window's buttons from any control.
//   TRadioGroup.h   a captioned group of radio buttons read by position.
//   MDIFrame.h      child windows of the multiple-document main windows.
//
// The base dialogs every window derives from (TfmBaseModalForm, TfmSingleRecordEdit, TfmSingleRecordSelect,
// TfmSingleRecordLookupUnbound, TfmSingleTableLookup) live in Common/forms with the shared look and rules
// (font, centring, closing questions) in FormRoutines.h.
//
// House rules for windows built on the kit:
// - Keep the window's behaviour in named methods (validation, loading, saving) so tests call them on an unshown
//   window; never open a message box or dialog except through Dialogs.h.
// - Run handlers guarded (Guard.h: Guarded, RunGuarded): an exception must not leave a Qt slot. The programs'
//   TApplication catches what slips through all the same.
// - Ctrl+X, Ctrl+C and Ctrl+V belong to text fields: bind no window command to them.

#include "DBControls.h"
#include "Dialogs.h"
#include "Guard.h"
#include "MDIFrame.h"
#include "TDBGrid.h"
#include "TFormKeys.h"
#include "TDBRadioGroup.h"
#include "TRadioGroup.h"
