#pragma once
// Row sets whose grid columns are laid out once they are open (fields read from the query are made at Open, so
// their captions and visibility are set in AfterOpen).

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class TClientDataSet;

// Opens the set so that its grids see the layout AfterOpen gave it.
void OpenLaidOut(TClientDataSet &ADataSet);
// An AfterOpen layout: only these fields are shown, in the set's field order, with these captions; date-time
// fields among them show the short date.
void ShowOnlyFields(TClientDataSet &ADataSet, const std::vector<std::pair<QString, QString>> &AFieldsAndCaptions);
