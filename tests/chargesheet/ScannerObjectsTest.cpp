// The scanner service's texts read into objects: dates of manufacture, labels, the scanner list and barcode
// events, malformed and oversized texts included; and the charge sheet's wrapper around the simulated service.

#include "ScannerBackends.h"
#include "ScannerObjects.h"
#include "TRegistry.h"
#include "TScannerInterface.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

TEST(TScannerTest, DatesOfManufacture)
{
    const struct
    {
        const char *text;
        TDateTime expected;
    } cases[] = {
        {"3JAN05", EncodeDate(2005, 1, 3)},   {"15AUG99", EncodeDate(1999, 8, 15)}, {"15AUG59", EncodeDate(2059, 8, 15)},
        {"15aug60", EncodeDate(1960, 8, 15)}, {"29FEB24", EncodeDate(2024, 2, 29)}, {"31FEB10", Date()},
        {"15XYZ10", Date()},                  {"AAUG10", Date()},                   {"15AUGxx", Date()},
        {"", Date()},                         {"1", Date()},
    };
    for (const auto &c : cases) EXPECT_EQ(TScanner::TranslateDOM(c.text), c.expected) << c.text;
}

TEST(TBarcodeEventDataTest, LabelsOfEveryForm)
{
    const struct
    {
        const char *label;
        const char *expected;
    } readable[] = {
        {"0x41 0x42 0x43", "ABC"}, {"65 66", "AB"},          {"0X61  0x62\t0x0063", "abc"},
        {"", ""},                  {"   ", ""},             {"0x30 0x38 0x31 0x32", "0812"},
        {"0xe9", "\xc3\xa9"},       {"0x1F600", "\xf0\x9f\x98\x80"},
    };
    for (const auto &c : readable) {
        TBarcodeEventData event;
        event.DataLabelString = c.label;
        EXPECT_EQ(event.GetLabel(), QString::fromUtf8(c.expected)) << c.label;
    }
    for (const char *bad : {"0x41 zz", "0x", "-65", "0", "0x110000", "0xD800", "65.5", "99999999999"}) {
        TBarcodeEventData event;
        event.DataLabelString = bad;
        EXPECT_THROW(event.GetLabel(), EScannerDataError) << bad;
    }
}

TEST(ScannerXmlTest, ScannerListTexts)
{
    const auto list = ReadScannerList(
        "<?xml version=\"1.0\"?><scanners><scanner type=\"SNAPI\"><scannerID>1</scannerID><serialnumber>S1 </serialnumber>"
        "<GUID>AB12</GUID><VID>1504</VID><PID>6400</PID><modelnumber>M-1</modelnumber><DoM>10MAR18</DoM>"
        "<firmware>F1</firmware></scanner><scanner><scannerID> 2 </scannerID></scanner></scanners>");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Count(), 2);
    const TScanner &first = *list->GetScanner(0);
    EXPECT_EQ(first.ScannerID, 1);
    EXPECT_EQ(first.SerialNumber, "S1 ");
    EXPECT_EQ(first.GUID, "AB12");
    EXPECT_EQ(first.VID, 1504);
    EXPECT_EQ(first.PID, 6400);
    EXPECT_EQ(first.ModelNumber, "M-1");
    EXPECT_EQ(first.DateOfManufacture, EncodeDate(2018, 3, 10));
    EXPECT_EQ(first.Firmware, "F1");
    EXPECT_EQ(list->GetScanner(1)->ScannerID, 2);
    EXPECT_EQ(list->GetScanner(1)->VID, 0);   // missing: left as it was
    list->Clear();
    EXPECT_EQ(list->Count(), 0);

    EXPECT_EQ(ReadScannerList("<scanners/>"), nullptr);
    EXPECT_EQ(ReadScannerList("<other><scanner/></other>"), nullptr);
    for (const QString bad : {QString("<scanners><scanner><VID>x</VID></scanner></scanners>"), QString("<scanners><scanner>"),
                              QString("not xml"), QString("<scanners>") + QString(MaxScannerListText, ' ') + "</scanners>"})
        EXPECT_THROW(ReadScannerList(bad), EScannerDataError) << bad.left(60).toStdString();
}

TEST(ScannerXmlTest, BarcodeEventTexts)
{
    const auto event = ReadBarcodeEvent(
        "<outArgs><scannerID>1</scannerID><arg-xml><scandata><modelnumber>M-1  </modelnumber><serialnumber> S1 "
        "</serialnumber><GUID> G </GUID><datatype> 8 </datatype><datalabel> 0x41 0x42 </datalabel><rawdata> 0x41 "
        "</rawdata><unknown>x</unknown></scandata></arg-xml></outArgs>");
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->ScannerID, "1");
    EXPECT_EQ(event->ModelNumber, "M-1  ");
    EXPECT_EQ(event->SerialNumber, "S1");
    EXPECT_EQ(event->GUID, "G");
    EXPECT_EQ(event->DataType, "8");
    EXPECT_EQ(event->DataLabelString, "0x41 0x42");
    EXPECT_EQ(event->RawDataString, "0x41");
    EXPECT_EQ(event->GetLabel(), "AB");

    // The service's own text reads back.
    const auto own = ReadBarcodeEvent(BarcodeEventXml(TSimulatedScannerServer::Identity(), "3", "0812345014001"));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetLabel(), "0812345014001");

    // Without "outArgs" or "scannerID" it is no barcode event; without "datalabel" the label is empty.
    EXPECT_EQ(ReadBarcodeEvent("<inArgs><scannerID>1</scannerID></inArgs>"), nullptr);
    EXPECT_EQ(ReadBarcodeEvent("<outArgs><arg-xml/></outArgs>"), nullptr);
    EXPECT_EQ(ReadBarcodeEvent("<outArgs><scannerID>1</scannerID><arg-xml><scandata/></arg-xml></outArgs>")->GetLabel(), "");

    QString deep;
    for (int i = 0; i < 100; ++i) deep += "<a>";
    for (const QString bad : {QString("<outArgs><scannerID>1</scannerID>"), QString(""), QString("<outArgs>&bogus;</outArgs>"),
                              QString("<!DOCTYPE outArgs [<!ENTITY x \"y\">]><outArgs><scannerID>&x;</scannerID></outArgs>"),
                              "<outArgs>" + deep, "<outArgs><scannerID>1</scannerID>" + QString(MaxBarcodeEventText, 'x') + "</outArgs>"})
        EXPECT_THROW(ReadBarcodeEvent(bad), EScannerDataError) << bad.left(60).toStdString();
}

TEST(TScannerInterfaceTest, ConnectsToTheSimulatedServiceAndPassesOnlyBarcodes)
{
    EXPECT_FALSE(TScannerInterface::ScannerClassRegistered());
    TRegistry reg;
    reg.RootKey = HKEY_LOCAL_MACHINE;
    ASSERT_TRUE(reg.OpenKey(ScannerSettingsKey, true));
    reg.WriteString("Backend", "Simulated");
    reg.CloseKey();
    ASSERT_TRUE(TScannerInterface::ScannerClassRegistered());

    TScannerInterface scanner;
    EXPECT_EQ(scanner.ScannerList(), nullptr);
    std::vector<std::pair<qint16, QString>> barcodes;
    scanner.BarcodeEvent = [&](QObject *, qint16 type, const QString &xml) { barcodes.emplace_back(type, xml); };
    scanner.SetConnected(true);
    EXPECT_TRUE(scanner.Connected());
    ASSERT_NE(scanner.ScannerList(), nullptr);
    ASSERT_EQ(scanner.ScannerList()->Count(), 1);
    EXPECT_EQ(scanner.ScannerList()->GetScanner(0)->ModelNumber, "VSIM-100");
    EXPECT_EQ(scanner.ScannerList()->GetScanner(0)->DateOfManufacture, EncodeDate(2019, 8, 15));

    auto &device = dynamic_cast<TSimulatedScannerServer &>(*scanner.ScannerServer());
    device.Scan("42");
    for (int id : {int(diImageEvent), int(diVideoEvent), int(diPNPEvent), int(diScanRMDEvent), int(diCommandResponseEvent)})
        device.SendEvent(id, {"<x/>", 1});
    ASSERT_EQ(barcodes.size(), 1u);
    EXPECT_EQ(barcodes[0].first, 1);
    EXPECT_EQ(ReadBarcodeEvent(barcodes[0].second)->GetLabel(), "42");

    scanner.SetConnected(false);
    EXPECT_FALSE(scanner.Connected());
    device.Scan("43");
    EXPECT_EQ(barcodes.size(), 1u);
}
