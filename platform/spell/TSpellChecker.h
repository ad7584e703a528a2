#pragma once
// Spell checking with Hunspell dictionaries, as the user types: misspelt words of a plain or rich-text edit are
// underlined in red, and the edit's pop-up menu offers for the word under the mouse the dictionary's
// suggestions, "Ignore All", "Delete", "AutoCorrect" (the chosen suggestion also replaces the word whenever it is
// typed again) and "Spelling..." (the word-by-word check of the whole text).
//
//   TSpellChecker spell;
//   spell.AddHunspellDictionary("/tmp/1spell.dic", "/tmp/1gram.aff");
//   spell.CheckAsYouType(memo);
//
// Without a dictionary every word counts as correct.

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <memory>
#include <vector>

class QMenu;
class QPlainTextEdit;
class QTextCursor;
class QTextDocument;
class QTextEdit;

class TSpellChecker : public QObject
{
    Q_OBJECT
public:
    explicit TSpellChecker(QObject *parent = nullptr);
    ~TSpellChecker() override;

    // Loads a dictionary at once: the word list and its affix file. False (nothing added) when the word list
    // cannot be read.
    bool AddHunspellDictionary(const QString &ASpellingFile, const QString &AGrammarFile);
    int DictionaryCount() const { return int(FDictionaries.size()); }

    bool IsCorrect(const QString &AWord) const;
    QStringList Suggestions(const QString &AWord) const;
    void IgnoreAll(const QString &AWord);
    // The words of the text that no dictionary knows, in order.
    QStringList Misspelt(const QString &AText) const;
    // A typed word that is replaced as soon as the word ends (case of the first letter kept).
    void AddAutoCorrect(const QString &AWord, const QString &AReplacement);
    QString AutoCorrection(const QString &AWord) const;

    // Underlines misspelt words of the edit while the user types and adds the spelling entries to its menu.
    void CheckAsYouType(QPlainTextEdit *AEdit);
    void CheckAsYouType(QTextEdit *AEdit);
    // The edit's pop-up menu for the position: the spelling entries first when the word there is misspelt.
    QMenu *CreateMenu(QPlainTextEdit *AEdit, const QPoint &APosition);
    QMenu *CreateMenu(QTextEdit *AEdit, const QPoint &APosition);
    // "Spelling": asks about each misspelt word of the edit in turn ("Spelling" dialog); false when cancelled.
    bool CheckSpelling(QPlainTextEdit *AEdit);
    bool CheckSpelling(QTextEdit *AEdit);

signals:
    void IgnoredChanged();

private:
    struct TDictionary;
    // The plain and the rich-text edit alike.
    template <class TEdit> void Attach(TEdit *AEdit);
    template <class TEdit> QMenu *Menu(TEdit *AEdit, const QPoint &APosition);
    template <class TEdit> bool Check(TEdit *AEdit);
    void AutoCorrectBefore(QTextDocument *ADocument, int APosition);
    std::vector<std::unique_ptr<TDictionary>> FDictionaries;
    QSet<QString> FIgnored;
    QHash<QString, QString> FAutoCorrect;   // by the word in lower case
    bool FCorrecting = false;
};
