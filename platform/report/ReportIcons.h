#pragma once
// The pictures of the preview's commands, drawn here so that each shows its own command on every desktop
// (a style's stock pictures stand for other things: a floppy disk for printing, a drive for a PDF file).

#include <QIcon>

enum class TReportIcon { First, Prior, Next, Last, WholePage, PageWidth, ActualSize, Print, Pdf, Workbook, Find, Close };

QIcon ReportIcon(TReportIcon icon);
