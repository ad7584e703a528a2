#pragma once
// RTF files of the rich-text editor, read into and written from a QTextDocument. What the editor can express
// travels both ways: font names and sizes, bold, italic, underline, strike-through, superscript and subscript,
// text colours and highlight, hidden text (kept, not shown), paragraph alignment, left, right and first-line
// indents, bullet, numbered and lettered lists, tables, pictures, tabs, line breaks and any Unicode text. Text
// in a Windows code page (the file's or a font's character set) reads as the characters it means.
// A picture Qt cannot draw (a metafile) shows as a placeholder that keeps the picture's bytes for the next save.
//
//   QTextDocument doc;
//   const TRtfReadResult r = ReadRtf(bytes, doc);   // throws ERtfError when the bytes are no RTF at all
//   if (!r.Complete) tellTheUser(r.Message);          // the readable part is in doc
//   file.write(WriteRtf(doc));
//
// The reader takes its input as untrusted: groups it does not know are skipped whole, numbers are clamped,
// nesting is bounded and a file that ends early gives what was read. It never recurses.

#include <QByteArray>
#include <QString>
#include <stdexcept>

class QTextDocument;

class ERtfError : public std::runtime_error
{
public:
    explicit ERtfError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

struct TRtfReadResult
{
    bool Complete = true;   // false: the document holds the part read before the fault
    QString Message;        // why it is incomplete; empty when complete
    QString NotKept;        // what the file has that the document cannot keep, as one line; empty when none
};

// Properties of the document's formats that carry what Qt does not show.
enum TRtfProperty {
    RtfHiddenText = 0x100100,    // an invisible object's char format: the hidden text it stands for
    RtfPictureData,              // an image format: the picture's bytes as the file had them
    RtfPictureKind,              // an image format: the picture's kind ("pngblip", "emfblip", "wmetafile8", ...)
    RtfListStart,                // a list format: the number of its first item
};
// The object type of hidden text in the document: an object of no size.
constexpr int RtfHiddenObject = 0x1100;

// Deepest group nesting read; deeper files are cut there.
constexpr int MaxRtfGroupDepth = 256;

// Replaces the document's content with the file's. Throws ERtfError when the bytes do not start as RTF.
TRtfReadResult ReadRtf(const QByteArray &AData, QTextDocument &ADocument);
// The document as an RTF file (7-bit ASCII, Unicode as \u escapes).
QByteArray WriteRtf(const QTextDocument &ADocument);
// True when the bytes start as an RTF file ("{\rtf", after blanks).
bool LooksLikeRtf(const QByteArray &AData);

extern const char *const RtfNotRichTextText;   // "The file is not a rich-text (RTF) file."
extern const char *const RtfTruncatedText;     // "The file ends before its last group closes; the part that could be read is shown."
extern const char *const RtfTooDeepText;       // "The file nests its groups too deeply; the part before that is shown."
extern const char *const RtfNotKeptText;       // "Not kept from the file: %1."
