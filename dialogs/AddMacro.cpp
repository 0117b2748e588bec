/*
 * Builds the dialog for defining a new macro: its name, its position in the list, an accelerator
 * and the macro text, beside lists of existing macros and keywords. Some widgets are placed by
 * fixed geometry and the rest in two box layouts built with DialogParts helpers; languageChange
 * fills every caption. Callers give it a Macros store through setKeywords before showing it.
 * Activating a keyword inserts it into the text, and OK accepts only after checkandaccept's checks
 * pass.
 */
#include "AddMacro.h"

#include "DialogParts.h"
#include "Macros.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>

using namespace DialogParts;

AddMacro::AddMacro(QWidget* parent, const char* name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl) {
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("AddMacro"));
    setModal(modal);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setMinimumSize(600, 450);
    setBaseSize(600, 350);
    setSizeGripEnabled(true);

    buttonOk = okButton(this);
    buttonOk->setGeometry(280, 360, 82, 28);
    buttonCancel = cancelButton(this);
    buttonCancel->setGeometry(440, 360, 82, 28);

    buttonGroup1 = widget<QGroupBox>(this, "buttonGroup1");
    buttonGroup1->setGeometry(240, 260, 320, 70);
    textLabel6 = label(buttonGroup1, "textLabel6", 0, 0);
    textLabel6->setGeometry(10, 20, 320, 41);
    textLabel6->setFrameShape(QFrame::NoFrame);

    // Widgets for this layout are created on its parent widget, top, so they sit inside the area
    // the container occupies.
    QBoxLayout* layout10 = container(this, "layout10", 20, 0, 538, 250, true);
    QWidget* top = layout10->parentWidget();
    QBoxLayout* fields = nested(true);
    QBoxLayout* nameRow = nested(false);
    textLabel1 = label(top, "textLabel1", 90, 20);
    nameRow->addWidget(textLabel1);
    MacroName = widget<QLineEdit>(top, "MacroName");
    MacroName->setMinimumSize(210, 20);
    nameRow->addWidget(MacroName);
    stretch(nameRow, 16, 20);
    textLabel2 = label(top, "textLabel2", 145, 20);
    nameRow->addWidget(textLabel2);
    Position = widget<QSpinBox>(top, "Position");
    Position->setMinimumSize(45, 20);
    Position->setMinimum(1);
    nameRow->addWidget(Position);
    fields->addLayout(nameRow);

    QBoxLayout* acceleratorRow = nested(false);
    textLabel1_3 = label(top, "textLabel1_3", 90, 20);
    acceleratorRow->addWidget(textLabel1_3);
    Accelerator = widget<QLineEdit>(top, "Accelerator");
    Accelerator->setMinimumSize(210, 20);
    acceleratorRow->addWidget(Accelerator);
    stretch(acceleratorRow, 220, 20);
    fields->addLayout(acceleratorRow);
    layout10->addLayout(fields);
    stretch(layout10, 20, 16, true);

    QBoxLayout* headings = nested(false);
    textLabel3 = label(top, "textLabel3", 0, 20);
    headings->addWidget(textLabel3);
    stretch(headings, 261, 20);
    textLabel4 = label(top, "textLabel4", 0, 20);
    headings->addWidget(textLabel4);
    stretch(headings, 60, 20);
    layout10->addLayout(headings);

    QBoxLayout* texts = nested(false);
    MacroDefinition = widget<QTextEdit>(top, "MacroDefinition");
    MacroDefinition->setMinimumSize(300, 90);
    // Plain text only, so pasted formatting cannot enter the macro and toPlainText returns what
    // was typed.
    MacroDefinition->setAcceptRichText(false);
    texts->addWidget(MacroDefinition);
    stretch(texts, 40, 20);
    MacroDisplay = widget<QListWidget>(top, "MacroDisplay");
    MacroDisplay->setMinimumSize(180, 90);
    texts->addWidget(MacroDisplay);
    layout10->addLayout(texts);

    QBoxLayout* layout12 = container(this, "layout12", 20, 250, 202, 191, true);
    // The heading and the list fill the column's height.
    layout12->setContentsMargins(11, 2, 11, 2);
    QWidget* side = layout12->parentWidget();
    auto* keywordHeading = new QHBoxLayout();
    textLabel1_2 = label(side, "textLabel1_2", 0, 0);
    keywordHeading->addWidget(textLabel1_2);
    stretch(keywordHeading, 91, 21);
    layout12->addLayout(keywordHeading);
    KeywordDisplay = widget<QListWidget>(side, "KeywordDisplay");
    KeywordDisplay->setMinimumSize(190, 160);
    // With the vertical bar always shown, the list's usable width stays the same however many
    // keywords it holds.
    KeywordDisplay->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    KeywordDisplay->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout12->addWidget(KeywordDisplay);

    // Captions are set before the resize, so minimumSizeHint reflects the translated texts.
    languageChange();
    // Never smaller than 600x450, and grown if the layouts need more.
    resize(QSize(600, 450).expandedTo(minimumSizeHint()));
    DialogParts::fitToFont(this);

    connect(buttonOk, &QPushButton::clicked, this, &AddMacro::checkandaccept);
    // Activation, by a double click or Enter depending on the platform style, inserts the keyword
    // into the text.
    connect(KeywordDisplay, &QListWidget::itemActivated, this, &AddMacro::insertKeyword);
    connect(buttonCancel, &QPushButton::clicked, this, &AddMacro::reject);
    init();
}

void AddMacro::init() {}

void AddMacro::languageChange() {
    setWindowTitle(tr("Add Macro"));
    captionWithoutKey(buttonOk, tr("&OK"));
    captionWithoutKey(buttonCancel, tr("&Cancel"));
    buttonGroup1->setTitle(tr("Example"));
    textLabel6->setText(tr("@TX@ cq cq de @CALLSIGN@ pse k @RX@"));
    textLabel1->setText(tr("Macro Name"));
    textLabel2->setText(tr("Position in Macro List"));
    textLabel1_3->setText(tr("Accelerator"));
    textLabel3->setText(tr("Macro Text"));
    textLabel4->setText(tr("List of macros"));
    textLabel1_2->setText(tr("Keywords"));
}

void AddMacro::setKeywords(Macros* macros) {
    KeywordDisplay->clear();
    KeywordDisplay->addItems(macros->Keywords);
    const int count = int(macros->Names.size());
    // With n macros the new one may go at 1 to n+1 and defaults to the end; for example, 5 macros
    // give a maximum and a value of 6.
    Position->setMaximum(count + 1);
    Position->setValue(count + 1);
    MacroDisplay->clear();
    MacroDisplay->addItems(macros->Names);
}

void AddMacro::insertKeyword(QListWidgetItem* item) {
    // Inserted at the current text cursor.
    MacroDefinition->insertPlainText(item->text());
}

void AddMacro::checkandaccept() {
    const QString incomplete = tr("Incomplete Macro Definition");
    // Each failed check shows a warning and returns without accepting, so the dialog stays open
    // with the entered text.
    if (MacroName->text().isEmpty()) {
        warn(this, incomplete, tr("Name of Macro is missing \n Enter Name of Macro"));
        return;
    }
    const QString text = MacroDefinition->toPlainText();
    if (text.isEmpty()) {
        warn(this, incomplete, tr("Macrodefinition is missing \n Enter  Macrodefinition"));
        return;
    }
    // Keywords such as @TX@ use two @ each, so an odd count means one is left open. For example,
    // "@TX@ hi @RX" has three and is refused.
    if (text.count(QLatin1Char('@')) % 2 != 0) {
        warn(this, tr("Error in Macro Definition"),
             tr("Error in Macrodefinition. Incorrect number of @  \n Enter  Macrodefinition"));
        return;
    }
    accept();
}
