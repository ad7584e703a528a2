#pragma once
// "Relationship": the RELATIONSHIP table, listed, ordered and searched by code or description. The window
// changes nothing: New, Edit and Delete have no action, and its keys act only while the closing button has the
// focus.

#include "TfmCodeTableLookup.h"

class TfmRelationship : public TfmCodeTableLookup
{
    Q_OBJECT
public:
    TfmRelationship(QWidget *AOwner, int AFormMode);

protected:
    void NewRecord() override {}
    void EditRecord() override {}
    void DeleteRecord() override {}
};

// The list opener: the picked RELATIONSHIPPK or -1.
int ShowRelationships(int AFormMode);
