#pragma once
// The interchange file of one stored transmission: the ISA and GS headers built from the TRANSMISSION row, the
// stored transaction sets copied as they are, and the GE and IEA trailers. The envelope is built afresh from the
// row each time, so writing a transmission twice gives the same bytes (control numbers and ISA09/ISA10, GS04/GS05
// come from the row, not from the moment of writing).
//
//   TInterchangeFile file(TDataRow::Current(cdsTransmission), conn);   // the row with its unit's RECEIVERUNITCODE
//   if (!file.Write(path, lineBreaks)) MessageDlg(file.Error(), mtError, mbOK);
//   else ShowMessage(QString("%1 bytes written to %2").arg(file.BytesWritten()).arg(path));
//
// The file is single-byte text. With line breaks, CR LF follows each envelope segment and every body character
// equal to the segment terminator; without, the file holds no CR or LF at all. The body is read and written one
// stored piece at a time (TRANSCONTENT, then the TRANSMISSIONCONTENT pieces read over the connection given).

#include "TTransmissionBuilder.h"

#include <QByteArray>
#include <QString>

class TInterchangeFile
{
public:
    // Without a connection only the row's TRANSCONTENT is the body (a transmission of one piece).
    explicit TInterchangeFile(TDataRow ATransmission, TSQLConnection *AConnection = nullptr);

    // The envelope segments. GetISASegment decrypts the stored ISA04 security information; it throws
    // ETransmissionError when that cannot be decrypted.
    QString GetISASegment() const;
    QString GetGSSegment() const;
    QString GetGESegment() const;
    QString GetIEASegment() const;

    // The whole file; throws ETransmissionError as GetISASegment.
    QByteArray Contents(bool ALineBreaks) const;
    // Why no payer would accept the interchange (an empty ISA05 to ISA08 or control number, no claim); empty when
    // it can be written.
    QString Refusal() const;
    // Replaces the file (written whole, then moved into place). False with Error() set when it cannot be written
    // or is refused; nothing is written then.
    bool Write(const QString &AFileName, bool ALineBreaks);
    qint64 BytesWritten() const { return FBytesWritten; }
    QString Error() const { return FError; }

private:
    // The file's bytes in order: the envelope's, then the body's piece by piece, then the trailers'.
    void Produce(bool ALineBreaks, const std::function<void(const QByteArray &)> &AOut) const;
    QString Separator() const;
    QString Terminator() const;
    QString Delimiter() const;
    // TRANSCONTROLNO as ISA13 and IEA02 want it: nine characters, zeros in front.
    QString ControlNumber() const;
    // ISA11: "U" up to 4010; from 5010 on the repetition separator, a character apart from the other three
    // (the stored one when it is such, else "^").
    QString StandardsIdentifier() const;

    TDataRow FRow;
    TSQLConnection *FConnection;
    qint64 FBytesWritten = 0;
    QString FError;
};

// The transmissions list's query: every TRANSMISSION column with its unit's RECEIVERUNITCODE and its receiver's
// RECEIVERNAME, for the receiver :RECEIVERPK, stamped after :STARTFILTERDATE up to :ENDFILTERDATE, newest first.
QStringList TransmissionListQueryText();
// One transmission read as the list reads it; empty when there is none.
TDataRow ReadTransmission(TSQLConnection &AConnection, int ATransmissionPK);

extern const char *const CreateFileErrorText;   // "Error creating file for exclusive use."
extern const char *const RepetitionSeparatorDefault;   // "^", ISA11 of a 5010 interchange
