#pragma once
// A report pipeline over a window's row set: the rows as the row set shows them (its order and filter), its
// calculated fields included, so a report prints what the window lists.
//
//   rptClaims.SetDataPipeline("pipeClaims", std::make_shared<TDataSetPipeline>(*cdsClaim));

#include "ReportPipeline.h"

class TClientDataSet;

class TDataSetPipeline : public TReportPipeline
{
public:
    explicit TDataSetPipeline(TClientDataSet &ADataSet);

    void Open() override;
    QList<TPipelineField> Fields() const override;
    void First() override { FRow = 0; }
    void Next() override;
    bool Eof() const override;
    QVariant Value(int field) const override;

private:
    TClientDataSet &FDataSet;
    int FRow = 0;
};
