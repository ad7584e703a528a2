#include "NoteSpelling.h"

#include "TSpellChecker.h"
#include "TdmMain.h"

#include <QPlainTextEdit>
#include <QTextEdit>

int AddHunspellDictionaries(TSpellChecker &AChecker, const TDictionaryList &ADictionaries)
{
    int added = 0;
    for (int i = 0; i < ADictionaries.Count(); ++i)
        if (ADictionaries.GetDictionaryType(i) == 0
            && AChecker.AddHunspellDictionary(ADictionaries.GetSpellingFile(i), ADictionaries.GetGrammerFile(i)))
            ++added;
    return added;
}

namespace {

template <class TEdit> TSpellChecker *Attach(TEdit *AEdit)
{
    auto *checker = new TSpellChecker(AEdit);
    if (dmMain) {
        if (dmMain->dbMain()) dmMain->GetDictionaries();
        AddHunspellDictionaries(*checker, dmMain->DictionaryList);
    }
    checker->CheckAsYouType(AEdit);
    return checker;
}

} // namespace

TSpellChecker *AttachNoteSpelling(QPlainTextEdit *AEdit) { return Attach(AEdit); }
TSpellChecker *AttachNoteSpelling(QTextEdit *AEdit) { return Attach(AEdit); }
