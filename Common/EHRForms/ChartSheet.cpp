#include "ChartSheet.h"

void ConfigureRules(const TChartSheet &ASheet, TChartFormState &AState)
{
    for (const auto &group : ASheet.Groups)
        for (const auto &line : group.Lines)
            for (const auto &item : line) {
                if (item.Kind == TChartItemKind::Outcome) AState.AddExclusivePair(item.Column + "Met", item.Column + "NotMet");
                if (item.Kind == TChartItemKind::Other) AState.AddOtherText(item.Column, item.Column + "Text");
            }
}

QStringList SheetColumns(const TChartSheet &ASheet)
{
    QStringList columns;
    for (const auto &group : ASheet.Groups)
        for (const auto &line : group.Lines)
            for (const auto &item : line) {
                switch (item.Kind) {
                case TChartItemKind::Outcome: columns << item.Column + "Met" << item.Column + "NotMet"; break;
                case TChartItemKind::Other: columns << item.Column << item.Column + "Text"; break;
                case TChartItemKind::Check:
                case TChartItemKind::Edit:
                case TChartItemKind::Memo:
                case TChartItemKind::Number: columns << item.Column; break;
                default: break;
                }
            }
    return columns;
}

QString ControlName(const TChartItem &AItem)
{
    if (!AItem.Control.isEmpty()) return AItem.Control;
    switch (AItem.Kind) {
    case TChartItemKind::Outcome: return "ckb" + AItem.Column + "Met";
    case TChartItemKind::Edit:
    case TChartItemKind::Number: return "eb" + AItem.Column;
    case TChartItemKind::Memo: return "mem" + AItem.Column;
    default: return "ckb" + AItem.Column;
    }
}

QString TextControlName(const TChartItem &AItem)
{
    return AItem.TextControl.isEmpty() ? "eb" + AItem.Column + "Text" : AItem.TextControl;
}

TChartSheet WithGroupsBeside(TChartSheet ASheet, const QStringList &AGroups)
{
    for (auto &g : ASheet.Groups) g.Beside = AGroups.contains(g.Name);
    return ASheet;
}
