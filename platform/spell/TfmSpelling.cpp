/*
 * Asks what to do with one misspelt word and reports the answer as the dialog's result code. It
 * changes no text itself: the caller reads ChangeTo after mrOk and acts on the other codes on its
 * own.
 */
#include "TfmSpelling.h"

#include "Dialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfmSpelling::TfmSpelling(QWidget *AOwner, const QString &AWord, const QStringList &ASuggestions)
    : QDialog(AOwner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle("Spelling");
    ebWord = new QLineEdit(AWord);
    ebWord->setReadOnly(true);
    // Starts with the first suggestion, or with the word itself when there is none, so the user
    // has something to edit.
    ebChangeTo = new QLineEdit(ASuggestions.value(0, AWord));
    lbSuggestions = new QListWidget;
    lbSuggestions->addItems(ASuggestions);
    if (!ASuggestions.isEmpty()) lbSuggestions->setCurrentRow(0);
    // Moving through the list overwrites the field, including anything typed there.
    connect(lbSuggestions, &QListWidget::currentTextChanged, ebChangeTo, &QLineEdit::setText);
    connect(lbSuggestions, &QListWidget::itemDoubleClicked, this, [this] { done(mrOk); });

    auto *fields = new QFormLayout;
    fields->addRow("Not in Dictionary:", ebWord);
    fields->addRow("Change To:", ebChangeTo);
    fields->addRow("Suggestions:", lbSuggestions);
    btnIgnore = new QPushButton("&Ignore");
    btnIgnoreAll = new QPushButton("I&gnore All");
    btnChange = new QPushButton("&Change");
    btnCancel = new QPushButton("Cancel");
    // Enter in the Change To field therefore accepts the change.
    btnChange->setDefault(true);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {btnIgnore, btnIgnoreAll, btnChange, btnCancel}) buttons->addWidget(b);
    buttons->addStretch();
    connect(btnIgnore, &QPushButton::clicked, this, [this] { done(mrIgnore); });
    connect(btnIgnoreAll, &QPushButton::clicked, this, [this] { done(mrAll); });
    connect(btnChange, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);
    resize(420, 240);
}

// Returns the field as it stands, which may be text that is in no suggestion.
QString TfmSpelling::ChangeTo() const { return ebChangeTo->text(); }
