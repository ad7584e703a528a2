// Outputs: PDF (read back with pdftotext), the printer through its dialog, the spreadsheet export.
#include "ReportFixtures.h"

#include <QDir>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <zlib.h>

using namespace fixtures;

namespace {

QString RunTool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << QString::fromUtf8(p.readAllStandardError()).toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of each page of a PDF file.
QStringList PdfPages(const QString &file)
{
    QStringList pages = RunTool("pdftotext", {"-layout", file, "-"}).split('\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

// A claims list of three payers, 40 claims each, on several pages.
TReport ClaimsReport()
{
    TReport r;
    r.SetFormatSettings(InvariantFormatSettings());
    r.Template.DocumentName = "Transmission Report";
    r.Template.PageHeader = Band("Header", 12, {Label("lblTitle", "Transmission Report", 0, 0, 80)});
    r.Template.PageHeader.Components.back().Font.Size = 14;
    r.Template.PageHeader.Components.back().Font.Bold = true;
    r.Template.Body.Pipeline = "MainReportData";
    TReportGroup g;
    g.Name = "grpPayer";
    g.BreakField = "GRP";
    g.KeepTogether = true;
    g.NewPageThreshold = 25.4;
    g.Header = Band("PayerHeader", 8, {Field("dbPayer", "GRP", 0, 1)});
    g.Footer = Band("PayerFooter", 8, {Label("lblTotalFor", "Totoal For", 0, 1, 25), Field("dbPayer2", "GRP", 30, 1),
                                        Calc("calcPayer", "AMOUNT", TCalcType::Sum, TResetOn::Group, "grpPayer", 120, 1,
                                             "$#,0.00;($#,0.00)")});
    r.Template.Body.Groups.push_back(g);
    r.Template.Body.Detail = Band("Detail", 5, {Field("dbName", "NAME", 10, 0), Field("dbAmount", "AMOUNT", 120, 0)});
    r.Template.Body.Detail.Components.back().DisplayFormat = "$#,0.00;($#,0.00)";
    r.Template.Body.Detail.Components.back().Align = THAlign::Right;
    r.Template.Body.Summary = Band("Summary", 8, {Label("lblGrand", "Transmission Total", 0, 1),
                                                  Calc("calcAll", "AMOUNT", TCalcType::Sum, TResetOn::Report, {}, 120, 1,
                                                       "$#,0.00;($#,0.00)")});
    r.Template.PageFooter = Band("Footer", 8, {SysVar("sysPage", TSystemVar::PageNofM, 150, 2)});
    r.SetDataPipeline("MainReportData", GroupedRows({"Acme Health", "Blue Plan", "Care Mutual"}, 40));
    return r;
}

TEST(ReportOutput, AMultiPageGroupedReportAsPdf)
{
    TReport r = ClaimsReport();
    const auto doc = r.Generate();
    ASSERT_EQ(doc->PageCount(), 3);
    const QString file = QDir(testsupport::TempDir()).filePath("claims.pdf");
    doc->ExportToPdf(file);
    const QStringList pages = PdfPages(file);
    ASSERT_EQ(pages.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(pages[i].contains("Transmission Report")) << i;
        EXPECT_TRUE(pages[i].contains(QString("Page %1 of 3").arg(i + 1))) << pages[i].toStdString();
    }
    // One payer per page: each group of 40 claims (216 mm) is kept together.
    EXPECT_TRUE(pages[0].contains("Acme Health-40"));
    EXPECT_FALSE(pages[0].contains("Blue Plan"));
    EXPECT_TRUE(pages[1].contains("Blue Plan-1"));
    EXPECT_TRUE(pages[2].contains("Care Mutual-40"));
    EXPECT_TRUE(pages[0].contains(QRegularExpression("Totoal For\\s+Acme Health\\s+\\$820\\.00")));
    EXPECT_TRUE(pages[2].contains(QRegularExpression("Transmission Total\\s+\\$2,460\\.00")));
    const QString info = RunTool("pdfinfo", {file});
    EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+Transmission Report"))) << info.toStdString();
}

TEST(ReportOutput, PdfPagesKeepTheTemplatesPaper)
{
    TReport r = ClaimsReport();
    r.Template.Page.Landscape = true;
    r.Template.Device = TDeviceType::Pdf;
    r.Template.OutputFileName = QDir(testsupport::TempDir()).filePath("wide.pdf");
    EXPECT_TRUE(r.Print());
    const QString info = RunTool("pdfinfo", {r.Template.OutputFileName});
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+792 x 612 pts"))) << info.toStdString();
}

TEST(ReportOutput, PrintsThroughThePrintDialog)
{
    TReport r = ClaimsReport();
    const QString file = QDir(testsupport::TempDir()).filePath("printed.pdf");
    testsupport::OnModal([&](QDialog &d) {
        auto &dialog = dynamic_cast<QPrintDialog &>(d);
        EXPECT_EQ(dialog.printer()->docName(), "Transmission Report");
        dialog.printer()->setOutputFileName(file);
        dialog.printer()->setFromTo(2, 3);
        return int(mrOk);
    });
    ASSERT_TRUE(r.PrintToPrinter(true));
    const QStringList pages = PdfPages(file);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("Page 2 of 3"));
    EXPECT_TRUE(pages[0].contains("Blue Plan-1"));

    testsupport::OnModal([](QDialog &) { return int(mrCancel); });
    EXPECT_FALSE(r.PrintToPrinter(true));
}

// The entries of a zip file (an .xlsx), inflated.
QMap<QString, QByteArray> Unzip(const QString &file)
{
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray z = f.readAll();
    auto u16 = [&](qsizetype at) { return quint16(uchar(z[at]) | uchar(z[at + 1]) << 8); };
    auto u32 = [&](qsizetype at) { return quint32(u16(at) | quint32(u16(at + 2)) << 16); };
    QMap<QString, QByteArray> entries;
    const qsizetype end = z.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0) return entries;
    qsizetype at = u32(end + 16);
    for (int i = 0; i < u16(end + 10); ++i) {
        const quint16 method = u16(at + 10);
        const quint32 csize = u32(at + 20), usize = u32(at + 24);
        const quint16 nlen = u16(at + 28), xlen = u16(at + 30), clen = u16(at + 32);
        const QString name = QString::fromUtf8(z.mid(at + 46, nlen));
        const qsizetype local = u32(at + 42);
        const qsizetype data = local + 30 + u16(local + 26) + u16(local + 28);
        QByteArray out(qsizetype(usize), '\0');
        if (method == 0) {
            out = z.mid(data, csize);
        } else {
            z_stream s{};
            inflateInit2(&s, -MAX_WBITS);
            s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(z.constData() + data));
            s.avail_in = csize;
            s.next_out = reinterpret_cast<Bytef *>(out.data());
            s.avail_out = usize;
            inflate(&s, Z_FINISH);
            inflateEnd(&s);
        }
        entries[name] = out;
        at += 46 + nlen + xlen + clen;
    }
    return entries;
}

TEST(ReportOutput, SpreadsheetExportPlacesTextsAndValues)
{
    TReport r = ClaimsReport();
    const QString file = QDir(testsupport::TempDir()).filePath("claims.xlsx");
    r.ExportToXlsx(file);
    const auto entries = Unzip(file);
    ASSERT_TRUE(entries.contains("xl/worksheets/sheet1.xml")) << entries.keys().join(",").toStdString();
    const QString sheet = QString::fromUtf8(entries["xl/worksheets/sheet1.xml"]);
    const QString strings = QString::fromUtf8(entries["xl/sharedStrings.xml"]);
    EXPECT_TRUE(strings.contains("<t>Acme Health-1</t>"));
    EXPECT_TRUE(strings.contains("<t>Totoal For</t>"));
    EXPECT_TRUE(sheet.contains("<v>2460</v>")) << "the grand total is a number";
    EXPECT_TRUE(sheet.contains("<paperSize") || sheet.contains("paperSize=\"9\"")) << "A4 paper";
    // Amounts stand in one column, below each other.
    const QRegularExpression amount("<c r=\"([A-Z]+)\\d+\"(?![^>]*t=)[^>]*><v>40</v>");   // numbers, not shared strings
    QStringList columns;
    for (auto it = amount.globalMatch(sheet); it.hasNext();) columns << it.next().captured(1);
    ASSERT_EQ(columns.size(), 3);
    EXPECT_EQ(columns.count(columns[0]), 3);
}

} // namespace
