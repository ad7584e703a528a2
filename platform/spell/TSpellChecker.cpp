/*
 * Checks the words of a text edit against one or more Hunspell dictionaries and offers ways to
 * correct them. Attach gives an edit a highlighter, the auto-correction of typed words and a
 * pop-up menu, while Check walks through the whole text with a dialog. Both rest on IsCorrect,
 * which looks at the ignored words first and then at the dictionaries. IgnoredChanged is sent when
 * a dictionary or an ignored word is added, so that every attached edit is underlined afresh. The
 * Hunspell functions are loaded on first use, and a dictionary can only exist once that has
 * succeeded.
 */
#include "TSpellChecker.h"

#include "Dialogs.h"
#include "RuntimeLibrary.h"
#include "TfmSpelling.h"

#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTemporaryFile>
#include <hunspell/hunspell.h>

namespace {

// A run of letters and straight apostrophes is one word: "don't" stays whole, while "abc12def"
// gives "abc" and "def". The pattern is compiled once and shared by all callers.
const QRegularExpression &WordPattern()
{
    static const QRegularExpression pattern("[\\p{L}']+");
    return pattern;
}

// Must accept the same characters as WordPattern, or auto-correction would cut words at other
// places than the checks do.
bool IsWordCharacter(QChar c) { return c.isLetter() || c == '\''; }

// The spelling library is opened when the first dictionary is added, not at every program's start.
#define VELMORA_HUNSPELL_FUNCTIONS(X)                                                                                \
    X(Hunspell_create) X(Hunspell_destroy) X(Hunspell_spell) X(Hunspell_suggest) X(Hunspell_free_list)             \
    X(Hunspell_get_dic_encoding)

struct THunspellApi
{
    VELMORA_HUNSPELL_FUNCTIONS(VELMORA_RUNTIME_MEMBER)
};

const THunspellApi &HunspellApi()
{
    // Runs once, on the first call. A failed load is remembered too, so it is not tried again
    // while the program runs, and the null Hunspell_create is what AddHunspellDictionary tests.
    static const THunspellApi loaded = [] {
        THunspellApi api;
        QString error;
        if (!OpenRuntimeLibrary("libhunspell-1.7.so.0", {VELMORA_HUNSPELL_FUNCTIONS(VELMORA_RUNTIME_ENTRY)}, error))
            api.Hunspell_create = nullptr;   // no dictionary can be added
        return api;
    }();
    return loaded;
}

class TSpellHighlighter : public QSyntaxHighlighter
{
public:
    // The document owns the highlighter, which keeps only a reference to the checker, so the
    // checker has to outlive it.
    TSpellHighlighter(QTextDocument *document, const TSpellChecker &checker)
        : QSyntaxHighlighter(document), FChecker(checker)
    {
        FFormat.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
        FFormat.setUnderlineColor(Qt::red);
    }

protected:
    void highlightBlock(const QString &text) override
    {
        // The text is that of a single block, so the match offsets are already the block-relative
        // ones setFormat expects.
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

// Owns one Hunspell handle and converts words to and from the encoding of its dictionary. Copying
// is forbidden because two copies would destroy the same handle.
struct TSpellChecker::TDictionary
{
    explicit TDictionary(Hunhandle *ASpeller) : Speller(ASpeller) {}
    ~TDictionary() { HunspellApi().Hunspell_destroy(Speller); }
    TDictionary(const TDictionary &) = delete;
    TDictionary &operator=(const TDictionary &) = delete;

    Hunhandle *Speller;
    bool Utf8 = true;
    std::string Encode(const QString &AWord) const { return (Utf8 ? AWord.toUtf8() : AWord.toLatin1()).toStdString(); }
    QString Decode(const std::string &AWord) const
    {
        return Utf8 ? QString::fromStdString(AWord) : QString::fromLatin1(AWord.data(), qsizetype(AWord.size()));
    }
};

TSpellChecker::TSpellChecker(QObject *parent) : QObject(parent) {}
// Defined here, where TDictionary is complete: the unique_ptr elements need its destructor, and
// the header only declares the type.
TSpellChecker::~TSpellChecker() = default;

bool TSpellChecker::AddHunspellDictionary(const QString &ASpellingFile, const QString &AGrammarFile)
{
    if (!QFileInfo(ASpellingFile).isReadable()) return false;
    // A word list without an affix file is read with an empty one.
    QString grammar = AGrammarFile;
    // Declared at function level because the file is deleted with this object, and Hunspell must
    // still find it by name further down.
    QTemporaryFile emptyAffix;
    if (grammar.isEmpty() || !QFileInfo(grammar).isReadable()) {
        if (!emptyAffix.open()) return false;
        emptyAffix.write("SET UTF-8\n");
        // Without the flush the line could still sit in Qt's buffer when Hunspell opens the file.
        emptyAffix.flush();
        grammar = emptyAffix.fileName();
    }
    const THunspellApi &api = HunspellApi();
    if (!api.Hunspell_create) return false;
    auto dictionary = std::make_unique<TDictionary>(
        api.Hunspell_create(QFile::encodeName(grammar).constData(), QFile::encodeName(ASpellingFile).constData()));
    dictionary->Utf8 = QString::fromLatin1(api.Hunspell_get_dic_encoding(dictionary->Speller)).toUpper() == "UTF-8";
    FDictionaries.push_back(std::move(dictionary));
    // Words underlined until now may be known to the new dictionary, so the highlighters run
    // again.
    emit IgnoredChanged();
    return true;
}

bool TSpellChecker::IsCorrect(const QString &AWord) const
{
    // Ignored words are kept in lower case, so ignoring "Qt" also covers "QT" and "qt".
    if (FDictionaries.empty() || FIgnored.contains(AWord.toLower())) return true;
    // One dictionary that knows the word is enough, which lets several languages be used side by
    // side.
    for (const auto &d : FDictionaries)
        if (HunspellApi().Hunspell_spell(d->Speller, d->Encode(AWord).c_str())) return true;
    return false;
}

QStringList TSpellChecker::Suggestions(const QString &AWord) const
{
    QStringList words;
    const THunspellApi &api = HunspellApi();
    // Suggestions keep the order of the dictionaries, and one that two dictionaries share is
    // listed once.
    for (const auto &d : FDictionaries) {
        char **list = nullptr;
        const int n = api.Hunspell_suggest(d->Speller, &list, d->Encode(AWord).c_str());
        for (int i = 0; i < n; ++i)
            if (!words.contains(d->Decode(list[i]))) words << d->Decode(list[i]);
        // Hunspell allocated the list, so Hunspell has to free it, with the same count it
        // returned.
        if (list) api.Hunspell_free_list(d->Speller, &list, n);
    }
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

void TSpellChecker::AddAutoCorrect(const QString &AWord, const QString &AReplacement)
{
    FAutoCorrect.insert(AWord.toLower(), AReplacement);
}

QString TSpellChecker::AutoCorrection(const QString &AWord) const
{
    QString replacement = FAutoCorrect.value(AWord.toLower());
    // Only a capital first letter is carried over: with "teh" stored for "the", "Teh" gives "The".
    // A word without an entry gives an empty string, which callers take as no correction.
    if (!replacement.isEmpty() && AWord.at(0).isUpper()) replacement[0] = replacement.at(0).toUpper();
    return replacement;
}

// The word that ends where a separator was just typed at APosition, replaced when it has an auto-correction.
void TSpellChecker::AutoCorrectBefore(QTextDocument *document, int APosition)
{
    // APosition is where the typed character now stands. If that is a letter or an apostrophe, the
    // word is still being written.
    if (APosition <= 0 || IsWordCharacter(document->characterAt(APosition))) return;
    const QTextBlock block = document->findBlock(APosition - 1);
    const QString text = block.text();
    const int end = APosition - block.position();
    // Walks back from the separator: in a first block "say teh " with the space at 7, end is 7 and
    // start stops at 4, leaving "teh".
    int start = end;
    while (start > 0 && IsWordCharacter(text.at(start - 1))) --start;
    if (start == end) return;
    const QString replacement = AutoCorrection(text.mid(start, end - start));
    if (replacement.isEmpty()) return;
    QTextCursor cursor(document);
    cursor.setPosition(block.position() + start);
    cursor.setPosition(block.position() + end, QTextCursor::KeepAnchor);
    // insertText reports its change through contentsChange before it returns, and the flag keeps
    // the handler in Attach from taking the replacement for typing.
    FCorrecting = true;
    cursor.insertText(replacement);
    FCorrecting = false;
}

template <class TEdit> void TSpellChecker::Attach(TEdit *AEdit)
{
    auto *highlighter = new TSpellHighlighter(AEdit->document(), *this);
    connect(this, &TSpellChecker::IgnoredChanged, highlighter, &QSyntaxHighlighter::rehighlight);
    // Corrected after the keystroke is handled, so the edit's own cursor and undo step stay whole.
    connect(AEdit->document(), &QTextDocument::contentsChange, this,
            [this, AEdit](int APosition, int, int AAdded) {
                // Only a change that adds exactly one character counts as typing, so longer pastes
                // and plain deletions are left alone.
                if (FCorrecting || AAdded != 1 || FAutoCorrect.isEmpty() || AEdit->isReadOnly()) return;
                QMetaObject::invokeMethod(this, [this, AEdit, APosition] { AutoCorrectBefore(AEdit->document(), APosition); },
                                          Qt::QueuedConnection);
            });
    AEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(AEdit, &QWidget::customContextMenuRequested, this, [this, AEdit](const QPoint &APosition) {
        QMenu *menu = CreateMenu(AEdit, APosition);
        // popup returns at once, so nobody is left to delete the menu but the menu itself.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(AEdit->viewport()->mapToGlobal(APosition));
    });
}

template <class TEdit> QMenu *TSpellChecker::Menu(TEdit *AEdit, const QPoint &APosition)
{
    QMenu *standard = AEdit->createStandardContextMenu(APosition);
    QTextCursor cursor = AEdit->cursorForPosition(APosition);
    cursor.select(QTextCursor::WordUnderCursor);
    const QString word = cursor.selectedText();
    if (word.isEmpty() || IsCorrect(word) || AEdit->isReadOnly()) return standard;
    // Every spelling entry goes in before this action, so the entries appear in the order of the
    // insert calls, above the standard ones.
    QAction *first = standard->actions().value(0);
    const auto insert = [&](const QString &ACaption, const std::function<void()> &AAction) {
        auto *action = new QAction(ACaption, standard);
        connect(action, &QAction::triggered, this, AAction);
        standard->insertAction(first, action);
        return action;
    };
    const QStringList suggestions = Suggestions(word);
    // Each action holds its own copy of the cursor with the word selected, so inserting text
    // replaces the word wherever the edit's cursor is.
    for (const QString &s : suggestions.mid(0, 8))
        insert(s, [cursor, s]() mutable { cursor.insertText(s); });
    if (suggestions.isEmpty()) insert("(no suggestions)", [] {})->setEnabled(false);
    insert("Ignore All", [this, word] { IgnoreAll(word); });
    insert("Delete", [cursor]() mutable { cursor.removeSelectedText(); });
    auto *autoCorrect = new QMenu("AutoCorrect", standard);
    for (const QString &s : suggestions.mid(0, 8))
        connect(autoCorrect->addAction(s), &QAction::triggered, this, [this, cursor, word, s]() mutable {
            AddAutoCorrect(word, s);
            cursor.insertText(s);
        });
    autoCorrect->setEnabled(!suggestions.isEmpty());
    standard->insertMenu(first, autoCorrect);
    insert("Spelling...", [this, AEdit] { CheckSpelling(AEdit); });
    standard->insertSeparator(first);
    return standard;
}

template <class TEdit> bool TSpellChecker::Check(TEdit *AEdit)
{
    QTextDocument *document = AEdit->document();
    int from = 0;
    for (;;) {
        QTextCursor word;
        // The text is read again on each round, since a change may have shifted all that follows.
        for (auto it = WordPattern().globalMatch(document->toPlainText(), from); it.hasNext();) {
            const auto match = it.next();
            if (IsCorrect(match.captured())) continue;
            word = QTextCursor(document);
            word.setPosition(int(match.capturedStart()));
            word.setPosition(int(match.capturedEnd()), QTextCursor::KeepAnchor);
            break;
        }
        if (word.isNull()) break;
        AEdit->setTextCursor(word);
        const QString text = word.selectedText();
        TfmSpelling dialog(AEdit->window(), text, Suggestions(text));
        switch (ShowModal(dialog)) {
        case mrOk:
            word.insertText(dialog.ChangeTo());
            break;
        case mrAll:
            IgnoreAll(text);
            break;
        case mrIgnore:
            break;
        default:
            // Cancelling ends the check but keeps the changes made so far.
            return false;
        }
        // After a change the cursor stands behind the new text, so the replacement is not checked
        // itself: "teh" at 0 changed to "there" continues at 5. After an ignore it is the end of
        // the word.
        from = word.selectionEnd();
    }
    ShowMessage("The spelling check is complete.", AEdit->window());
    return true;
}

// The two edit classes offer the same calls but no common base that declares them, so these
// overloads choose the template instance.
void TSpellChecker::CheckAsYouType(QPlainTextEdit *AEdit) { Attach(AEdit); }
void TSpellChecker::CheckAsYouType(QTextEdit *AEdit) { Attach(AEdit); }
QMenu *TSpellChecker::CreateMenu(QPlainTextEdit *AEdit, const QPoint &APosition) { return Menu(AEdit, APosition); }
QMenu *TSpellChecker::CreateMenu(QTextEdit *AEdit, const QPoint &APosition) { return Menu(AEdit, APosition); }
bool TSpellChecker::CheckSpelling(QPlainTextEdit *AEdit) { return Check(AEdit); }
bool TSpellChecker::CheckSpelling(QTextEdit *AEdit) { return Check(AEdit); }
