#include "TSpellChecker.h"

#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QSyntaxHighlighter>
#include <QTextCursor>
#include <QTemporaryFile>
#include <hunspell/hunspell.hxx>

namespace {

const QRegularExpression &WordPattern()
{
    static const QRegularExpression pattern("[\\p{L}']+");
    return pattern;
}

class TSpellHighlighter : public QSyntaxHighlighter
{
public:
    TSpellHighlighter(QTextDocument *document, const TSpellChecker &checker)
        : QSyntaxHighlighter(document), FChecker(checker)
    {
        FFormat.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
        FFormat.setUnderlineColor(Qt::red);
    }

protected:
    void highlightBlock(const QString &text) override
    {
        for (auto it = WordPattern().globalMatch(text); it.hasNext();) {
            const auto match = it.next();
            if (!FChecker.IsCorrect(match.captured())) setFormat(int(match.capturedStart()), int(match.capturedLength()), FFormat);
        }
    }

private:
    const TSpellChecker &FChecker;
    QTextCharFormat FFormat;
};

} // namespace

struct TSpellChecker::TDictionary
{
    std::unique_ptr<Hunspell> Speller;
    bool Utf8 = true;
    std::string Encode(const QString &AWord) const { return (Utf8 ? AWord.toUtf8() : AWord.toLatin1()).toStdString(); }
    QString Decode(const std::string &AWord) const
    {
        return Utf8 ? QString::fromStdString(AWord) : QString::fromLatin1(AWord.data(), qsizetype(AWord.size()));
    }
};

TSpellChecker::TSpellChecker(QObject *parent) : QObject(parent) {}
TSpellChecker::~TSpellChecker() = default;

bool TSpellChecker::AddHunspellDictionary(const QString &ASpellingFile, const QString &AGrammarFile)
{
    if (!QFileInfo(ASpellingFile).isReadable()) return false;
    // A word list without an affix file is read with an empty one.
    QString grammar = AGrammarFile;
    QTemporaryFile emptyAffix;
    if (grammar.isEmpty() || !QFileInfo(grammar).isReadable()) {
        if (!emptyAffix.open()) return false;
        emptyAffix.write("SET UTF-8\n");
        emptyAffix.flush();
        grammar = emptyAffix.fileName();
    }
    auto dictionary = std::make_unique<TDictionary>();
    dictionary->Speller = std::make_unique<Hunspell>(QFile::encodeName(grammar).constData(),
                                                     QFile::encodeName(ASpellingFile).constData());
    dictionary->Utf8 = QString::fromStdString(dictionary->Speller->get_dict_encoding()).toUpper() == "UTF-8";
    FDictionaries.push_back(std::move(dictionary));
    emit IgnoredChanged();
    return true;
}

bool TSpellChecker::IsCorrect(const QString &AWord) const
{
    if (FDictionaries.empty() || FIgnored.contains(AWord.toLower())) return true;
    for (const auto &d : FDictionaries)
        if (d->Speller->spell(d->Encode(AWord))) return true;
    return false;
}

QStringList TSpellChecker::Suggestions(const QString &AWord) const
{
    QStringList words;
    for (const auto &d : FDictionaries)
        for (const std::string &s : d->Speller->suggest(d->Encode(AWord)))
            if (!words.contains(d->Decode(s))) words << d->Decode(s);
    return words;
}

void TSpellChecker::IgnoreAll(const QString &AWord)
{
    FIgnored.insert(AWord.toLower());
    emit IgnoredChanged();
}

QStringList TSpellChecker::Misspelt(const QString &AText) const
{
    QStringList words;
    for (auto it = WordPattern().globalMatch(AText); it.hasNext();) {
        const QString word = it.next().captured();
        if (!IsCorrect(word)) words << word;
    }
    return words;
}

QTextCursor TSpellChecker::WordAt(QPlainTextEdit *AEdit, const QPoint &APosition)
{
    QTextCursor cursor = AEdit->cursorForPosition(APosition);
    cursor.select(QTextCursor::WordUnderCursor);
    return cursor;
}

void TSpellChecker::CheckAsYouType(QPlainTextEdit *AEdit)
{
    auto *highlighter = new TSpellHighlighter(AEdit->document(), *this);
    connect(this, &TSpellChecker::IgnoredChanged, highlighter, &QSyntaxHighlighter::rehighlight);
    AEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(AEdit, &QWidget::customContextMenuRequested, this, [this, AEdit](const QPoint &APosition) {
        QMenu *menu = CreateMenu(AEdit, APosition);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(AEdit->viewport()->mapToGlobal(APosition));
    });
}

QMenu *TSpellChecker::CreateMenu(QPlainTextEdit *AEdit, const QPoint &APosition)
{
    QMenu *standard = AEdit->createStandardContextMenu(APosition);
    QTextCursor cursor = WordAt(AEdit, APosition);
    const QString word = cursor.selectedText();
    if (word.isEmpty() || IsCorrect(word) || AEdit->isReadOnly()) return standard;
    QAction *first = standard->actions().value(0);
    const auto insert = [&](const QString &ACaption, const std::function<void()> &AAction) {
        auto *action = new QAction(ACaption, standard);
        connect(action, &QAction::triggered, this, AAction);
        standard->insertAction(first, action);
        return action;
    };
    const QStringList suggestions = Suggestions(word);
    for (const QString &s : suggestions.mid(0, 8))
        insert(s, [cursor, s]() mutable { cursor.insertText(s); });
    if (suggestions.isEmpty()) insert("(no suggestions)", [] {})->setEnabled(false);
    insert("Ignore All", [this, word] { IgnoreAll(word); });
    insert("Delete", [cursor]() mutable { cursor.removeSelectedText(); });
    standard->insertSeparator(first);
    return standard;
}
