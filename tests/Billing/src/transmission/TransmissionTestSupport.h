#pragma once
// What the transmission tests share: the folder that keeps every interchange file they build, a transmission
// row made from a build, and a check of the counts of stored sets made from their text alone.

#include "TInterchangeFile.h"
#include "TTransmissionBuilder.h"

#include "TestSupport.h"
#include "X12GuideCheck.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace transmissiontest {

// test-output/837 of the build tree: one file per case, for a look with outside tools.
inline QString OutputDir()
{
#ifdef VELMORA_837_OUTPUT_DIR
    const QString dir = VELMORA_837_OUTPUT_DIR;
#else
    const QString dir = testsupport::TempDir() + "/837";
#endif
    QDir().mkpath(dir);
    return dir;
}

inline QString OutputFile(const QString &caseName) { return OutputDir() + "/" + caseName + ".txt"; }

// Stores a build as a transmission (key and control numbers given) and reads it back as the list reads it.
inline TDataRow StoreTransmission(TSQLConnection &conn, const TTransmissionBuilder &builder, int key, int unitPK,
                                  const QString &isaVersion, const QString &versionCode, TDateTime when)
{
    conn.ExecSQL("INSERT INTO TRANSMISSION (TRANSMISSIONPK, RECEIVERUNITPK, AUTHINFOQUALIFIER, SECURITYINFOQUALIFIER, "
                 "SECURITYINFO, SENDERIDQUALIFIER, SENDERID, RECEIVERIDQUALIFIER, RECEIVERID, ISAVERSION, "
                 "INT_GROUP_TIME, CONTROLSTANDARDSID, TRANSCONTROLNO, ACKREQUESTED, USAGE, ELEMENTSEPARATOR, "
                 "SEGMENTTERMINATOR, DELIMITER, GROUPCONTROLNO, FIDCODE, SENDERUNITCODE, RESPONSIBLEAGENCY, "
                 "VERSIONCODE, SEGMENTCOUNT, TRANSCONTENT, USENPI, ADDSSN) "
                 "SELECT :K, :U, RECEIVER.AUTHINFOQUALIFIER, RECEIVER.SECURITYINFOQUALIFIER, RECEIVER.SECURITYINFO, "
                 "RECEIVER.SENDERIDQUALIFIER, RECEIVER.SENDERID, RECEIVER.RECEIVERIDQUALIFIER, RECEIVER.RECEIVERID, "
                 ":V, :T, RECEIVER.STANDARDSID, :C, '0', 'P', RECEIVER.ELEMENTSEPARATOR, RECEIVER.SEGMENTTERMINATOR, "
                 "RECEIVER.DELIMITER, '1', RECEIVERUNIT.FIDCODE, RECEIVERUNIT.SENDERUNITCODE, "
                 "RECEIVERUNIT.RESPONSIBLEAGENCY, :G, :N, :B, 'T', 'F' FROM RECEIVERUNIT, RECEIVER "
                 "WHERE RECEIVERUNIT.RECEIVERPK=RECEIVER.RECEIVERPK AND RECEIVERUNIT.RECEIVERUNITPK=:U",
                 {{"K", key}, {"U", unitPK}, {"V", isaVersion}, {"T", DateTimeValue(when)},
                  {"C", QString::number(key).rightJustified(9, '0')}, {"G", versionCode}, {"N", builder.SetCount()},
                  {"B", builder.Content()}});
    return ReadTransmission(conn, key);
}

// The guide of an 837 version code.
inline guidecheck::TGuide GuideOf(const QString &version)
{
    using guidecheck::TGuide;
    if (version.startsWith("004010X098")) return TGuide::Professional4010;
    if (version.startsWith("005010X222")) return TGuide::Professional5010;
    if (version.startsWith("004010X096")) return TGuide::Institutional4010;
    return TGuide::Institutional5010;
}

// Writes the interchange file of a stored transmission to the output folder, with line breaks; every file kept
// there follows the guide of its version.
inline QByteArray KeepFile(const QString &caseName, const TDataRow &transmission)
{
    TInterchangeFile file(transmission);
    EXPECT_TRUE(file.Write(OutputFile(caseName), true)) << file.Error().toStdString();
    QFile written(OutputFile(caseName));
    written.open(QIODevice::ReadOnly);
    const QByteArray bytes = written.readAll();
    const QString terminator = transmission.Text("SEGMENTTERMINATOR");
    QStringList segments = QString::fromLatin1(bytes).split("\r\n", Qt::SkipEmptyParts);
    const QStringList errors = guidecheck::Check(segments, GuideOf(transmission.Text("VERSIONCODE")),
                                                 transmission.Text("ELEMENTSEPARATOR"), transmission.Text("DELIMITER"));
    EXPECT_TRUE(errors.isEmpty()) << caseName.toStdString() << " (" << terminator.toStdString() << ")\n"
                                  << errors.join('\n').toStdString();
    return bytes;
}

// The counts of stored sets, checked from the text alone: SE01 counts ST to SE, SE02 repeats ST02, HL ids run
// 1, 2, 3 ... in a set and name an earlier level as parent, LX numbers run 1, 2, 3 ... in each claim.
inline void ExpectConsistentCounts(const QStringList &segments)
{
    int inSet = 0, hl = 0, lx = 0;
    QString setNumber;
    for (const QString &s : segments) {
        const QStringList e = s.chopped(1).split('*');
        ++inSet;
        if (e[0] == "ST") {
            EXPECT_EQ(inSet, 1) << "ST inside a set";
            setNumber = e[2];
            hl = 0;
        } else if (e[0] == "HL") {
            EXPECT_EQ(e[1].toInt(), ++hl) << s.toStdString();
            if (!e[2].isEmpty()) {
                EXPECT_LT(e[2].toInt(), hl) << s.toStdString();
            }
        } else if (e[0] == "CLM") {
            lx = 0;
        } else if (e[0] == "LX") {
            EXPECT_EQ(e[1].toInt(), ++lx) << s.toStdString();
        } else if (e[0] == "SE") {
            EXPECT_EQ(e[1].toInt(), inSet) << s.toStdString();
            EXPECT_EQ(e[2], setNumber);
            inSet = 0;
        }
    }
    EXPECT_EQ(inSet, 0) << "the last set has no SE";
}

// The sets of stored segments, each from ST to SE.
inline std::vector<QStringList> Sets(const QStringList &segments)
{
    std::vector<QStringList> sets;
    for (const QString &s : segments) {
        if (s.startsWith("ST*")) sets.emplace_back();
        sets.back() << s;
    }
    return sets;
}

} // namespace transmissiontest
