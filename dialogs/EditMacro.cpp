/*
 * Builds a fixed-geometry dialog for editing one macro held in a Macros store. A combo box picks
 * the macro, a line edit holds its accelerator, a spin box shows its position, a text edit holds
 * its definition, and a list offers keywords to insert. init() must bind the store first. It fills
 * the combo with a blank first row followed by the names, so combo index k refers to store entry k
 * - 1. Choosing a row loads that entry through setText, and OK writes the definition and
 * accelerator back through accept. A blank selection raises a warning and keeps the dialog open;
 * the position box is only displayed.
 */
#include "EditMacro.h"

#include "DialogParts.h"
#include "Macros.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>

using namespace DialogParts;

EditMacro::EditMacro(QWidget* parent, const char* name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl) {
    // A null name falls back to "EditMacro"; a given one is read as Latin-1.
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("EditMacro"));
    setModal(modal);
    setMaximumSize(600, 320);
    setSizeGripEnabled(true);

    SelectMacro = widget<QComboBox>(this, "SelectMacro");
    SelectMacro->setGeometry(31, 21, 130, 20);
    SelectMacro->setEditable(false);
    textLabel1_3 = label(this, "textLabel1_3", 0, 0);
    textLabel1_3->setGeometry(170, 20, 80, 20);
    Accelerator = widget<QLineEdit>(this, "Accelerator");
    Accelerator->setGeometry(250, 20, 91, 23);
    textLabel1 = label(this, "textLabel1", 0, 0);
    textLabel1->setGeometry(380, 20, 55, 20);
    Position = widget<QSpinBox>(this, "Position");
    Position->setGeometry(470, 20, 47, 20);
    // The maximum is set later by init() from the number of macro names.
    Position->setMinimum(0);
    textLabel2 = label(this, "textLabel2", 0, 0);
    textLabel2->setGeometry(30, 70, 131, 21);
    Definition = widget<QTextEdit>(this, "Definition");
    Definition->setGeometry(30, 100, 311, 161);
    // Plain text only, so pasted formatting never enters a definition, which accept() reads back
    // with toPlainText().
    Definition->setAcceptRichText(false);
    textLabel1_2 = label(this, "textLabel1_2", 0, 0);
    textLabel1_2->setGeometry(380, 60, 91, 31);
    Keywords = widget<QListWidget>(this, "Keywords");
    Keywords->setGeometry(380, 100, 160, 161);
    buttonOk = okButton(this);
    buttonOk->setGeometry(30, 290, 82, 28);
    buttonCancel = cancelButton(this);
    buttonCancel->setGeometry(150, 290, 82, 28);

    // The labels are created empty; this call gives them their texts.
    languageChange();
    resize(QSize(570, 320).expandedTo(minimumSizeHint()));
    DialogParts::fitToFont(this);

    connect(buttonOk, &QPushButton::clicked, this, &EditMacro::accept);
    connect(buttonCancel, &QPushButton::clicked, this, &EditMacro::reject);
    // activated is emitted only for a user's choice, so the setCurrentIndex(0) in init() loads no
    // entry.
    connect(SelectMacro, &QComboBox::activated, this, &EditMacro::setText);
    connect(Keywords, &QListWidget::itemActivated, this, &EditMacro::insertKeyword);
}

void EditMacro::languageChange() {
    setWindowTitle(tr("EditMacro"));
    textLabel1_3->setText(tr("Accelerator"));
    textLabel1->setText(tr("Position"));
    textLabel2->setText(tr("Definition"));
    textLabel1_2->setText(tr("Keywords"));
    captionWithoutKey(buttonOk, tr("&OK"));
    captionWithoutKey(buttonCancel, tr("&Cancel"));
}

void EditMacro::init(Macros* macros) {
    Store = macros;
    Keywords->clear();
    Keywords->addItems(macros->Keywords);
    // One less than the name count, floored at zero: five names allow 0..4, and no names allow
    // only 0.
    Position->setMaximum(qMax(0, int(macros->Names.size()) - 1));
    SelectMacro->clear();
    // The blank row holds index 0, so "no macro" is a valid choice and each name sits one row
    // below its store index.
    SelectMacro->addItem(QStringLiteral(" "));
    SelectMacro->addItems(macros->Names);
    SelectMacro->setCurrentIndex(0);
}

void EditMacro::setText(int entry) {
    // The blank row gives -1; any index has() does not accept leaves the editors unchanged.
    // Example: row 3 loads entry 2.
    if (Store == nullptr || !Store->has(entry - 1))
        return;
    Position->setValue(entry - 1);
    Definition->setPlainText(Store->Definitions.at(entry - 1));
    Accelerator->setText(Store->Accelerators.at(entry - 1));
}

void EditMacro::insertKeyword(QListWidgetItem* item) {
    // The keyword text goes in at the definition's text cursor.
    Definition->insertPlainText(item->text());
}

void EditMacro::accept() {
    // Same offset as setText: combo row 3 edits entry 2, and the blank row gives -1.
    const int j = SelectMacro->currentIndex() - 1;
    if (Store == nullptr || !Store->has(j)) {
        // Returning before QDialog::accept keeps the dialog open for another choice.
        warn(this, tr("Error"), tr("No Macro selected. \n Select the Macro to be edited"));
        return;
    }
    // Only the definition and accelerator are stored; names and order in the store are left as
    // they are.
    Store->Definitions[j] = Definition->toPlainText();
    Store->Accelerators[j] = Accelerator->text();
    QDialog::accept();
}
