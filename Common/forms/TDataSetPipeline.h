#pragma once
// A report pipeline over a client dataset's visible rows, one pipeline field per dataset field (calculated
// fields included), so templates address the dataset's fields by name:
//
//   rptReport.SetDataPipeline("MainReportData", std::make_shared<TDataSetPipeline>(*cdsClaim));
//
// The dataset must outlive the pipeline; the engine reads it in its current order and filter.

#include "ReportPipeline.h"

class TClientDataSet;

class TDataSetPipeline : public TReportPipeline
{
public:
    explicit TDataSetPipeline(TClientDataSet &ADataSet) : FDataSet(ADataSet) {}

    void Open() override { FRow = 0; }
    QList<TPipelineField> Fields() const override;
    void First() override { FRow = 0; }
    void Next() override;
    bool Eof() const override;
    QVariant Value(int field) const override;

private:
    TClientDataSet &FDataSet;
    int FRow = 0;
};
