/*
 * Lets the operator pick a macro from a list of the store's names and type a new name for it. init
 * fills the list from the given Macros and clears the choice. selectMacro records the highlighted
 * row and shows its current name. accept writes the new name into Names at that index only when
 * both a name and a valid choice exist.
 */
#include "RenameMacro.h"

#include "DialogParts.h"
#include "Macros.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace DialogParts;

RenameMacro::RenameMacro(QWidget* parent, const char* name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl) {
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("RenameMacro"));
    setModal(modal);
    setMinimumSize(400, 300);
    setMaximumSize(400, 300);
    setSizeGripEnabled(true);

    QBoxLayout* layout8 = container(this, "layout8", 39, 30, 325, 207, true);
    QWidget* box = layout8->parentWidget();
    // Two columns: the list under its header on the left, the old and new names on the right.
    QBoxLayout* columns = nested(false);
    QBoxLayout* left = nested(true);
    MHeader = label(box, "MHeader", 160, 30);
    left->addWidget(MHeader);
    MacroBox = widget<QListWidget>(box, "MacroBox");
    MacroBox->setMinimumSize(160, 130);
    left->addWidget(MacroBox);
    columns->addLayout(left);

    QBoxLayout* right = nested(true);
    OName = label(box, "OName", 150, 30);
    right->addWidget(OName);
    OldName = widget<QLineEdit>(box, "OldName");
    OldName->setMinimumSize(150, 30);
    OldName->setReadOnly(true);
    right->addWidget(OldName);
    NName = label(box, "NName", 150, 30);
    right->addWidget(NName);
    NewName = widget<QLineEdit>(box, "NewName");
    NewName->setMinimumSize(150, 30);
    right->addWidget(NewName);
    columns->addLayout(right);
    layout8->addLayout(columns);

    auto* buttons = new QHBoxLayout();
    buttonOk = okButton(box);
    buttons->addWidget(buttonOk);
    stretch(buttons, 120, 20);
    buttonCancel = cancelButton(box);
    buttons->addWidget(buttonCancel);
    layout8->addLayout(buttons);

    languageChange();
    resize(QSize(400, 300).expandedTo(minimumSizeHint()));
    DialogParts::fitToFont(this);

    connect(buttonOk, &QPushButton::clicked, this, &RenameMacro::accept);
    connect(buttonCancel, &QPushButton::clicked, this, &RenameMacro::reject);
    connect(MacroBox, &QListWidget::currentRowChanged, this, &RenameMacro::selectMacro);
}

void RenameMacro::languageChange() {
    setWindowTitle(tr("Rename Macro"));
    MHeader->setText(tr("Select Macro"));
    OName->setText(tr("Old Name"));
    NName->setText(tr("NewName"));
    captionWithoutKey(buttonOk, tr("&OK"));
    captionWithoutKey(buttonCancel, tr("&Cancel"));
}

void RenameMacro::init(Macros* macros) {
    Store = macros;
    MacroBox->clear();
    MacroBox->addItems(macros->Names);
    // No row is current after filling, so Chosen stays -1 until the operator highlights a name.
    MacroBox->setCurrentRow(-1);
    Chosen = -1;
}

void RenameMacro::selectMacro(int row) {
    Chosen = row;
    // Row -1 arrives when the list is cleared or no row is current, and the old name field is then
    // emptied.
    QListWidgetItem* item = row < 0 ? nullptr : MacroBox->item(row);
    OldName->setText(item != nullptr ? item->text() : QString());
}

void RenameMacro::accept() {
    // The name is checked first, so with neither a name nor a choice only the missing name is
    // reported.
    if (NewName->text().isEmpty()) {
        warn(this, tr("Error"), tr("New Name of Macro is missing. \n Enter new Name of  Macro"));
        return;
    }
    // has also rejects a row that is no longer in the store, for example when the store shrank
    // after init.
    if (Store == nullptr || !Store->has(Chosen)) {
        warn(this, tr("Error"), tr("No Macro selected. \n Select the Macro to be renamed"));
        return;
    }
    Store->Names[Chosen] = NewName->text();
    // The dialog closes only on this path; either error above leaves it open for correction.
    QDialog::accept();
}
