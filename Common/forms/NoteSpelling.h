#pragma once
// Spell checking of the free-text notes (billing note, patient notes, encounter note): the Hunspell dictionaries
// (type 0) of the main data module, read again from the database, checked as the user types.
//
//   AttachNoteSpelling(mmNotes);   // the checker belongs to the edit

class QPlainTextEdit;
class QTextEdit;
class TDictionaryList;
class TSpellChecker;

// Adds the list's Hunspell dictionaries to the checker; dictionaries of other types are skipped. The number added.
int AddHunspellDictionaries(TSpellChecker &AChecker, const TDictionaryList &ADictionaries);

// A checker owned by the edit, with the main data module's dictionaries (refreshed from the database when the
// module is connected); without a main data module it knows no dictionary and finds nothing misspelt.
TSpellChecker *AttachNoteSpelling(QPlainTextEdit *AEdit);
TSpellChecker *AttachNoteSpelling(QTextEdit *AEdit);
