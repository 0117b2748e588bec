// Macro commands: sending a macro and the add, edit, delete and rename dialogs.

#include "Kestro.h"

#include "AddMacro.h"
#include "ConfigFile.h"
#include "ControlPanel.h"
#include "DeleteMacro.h"
#include "EditMacro.h"
#include "MacroWindow.h"
#include "Macros.h"
#include "RenameMacro.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QTextEdit>

namespace {

// Runs one of the dialogs that change the store themselves; true when it was accepted.
template <class Dialog> bool changedByDialog(Macros* store) {
    if (store->Names.isEmpty())
        return false;
    Dialog dialog;
    dialog.init(store);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

void Kestro::refillMacroPanel() {
    Control->MacroBox->updateMacroWindow(MacroStore.get());
}

void Kestro::executeMacro(int index) {
    MacroStore->executeMacro(index, TxBuffer.get());
}

void Kestro::addMacro() {
    // The configuration file refuses more, and would then be set aside whole at the next start.
    if (MacroStore->Names.size() >= ConfigFile::MaxMacros) {
        QMessageBox::warning(this, tr("Warning"),
                             tr("There are %1 macros, as many as the settings file keeps.\n"
                                "Delete one before adding another.")
                                 .arg(ConfigFile::MaxMacros));
        return;
    }
    AddMacro dialog;
    dialog.setKeywords(MacroStore.get());
    if (dialog.exec() != QDialog::Accepted)
        return;
    MacroStore->insert(dialog.MacroName->text(), dialog.MacroDefinition->toPlainText(),
                       dialog.Accelerator->text(), dialog.Position->value());
    refillMacroPanel();
}

void Kestro::editMacro() {
    if (changedByDialog<EditMacro>(MacroStore.get()))
        refillMacroPanel();
}

void Kestro::deleteMacro() {
    if (changedByDialog<DeleteMacro>(MacroStore.get()))
        refillMacroPanel();
}

void Kestro::renameMacro() {
    if (changedByDialog<RenameMacro>(MacroStore.get()))
        refillMacroPanel();
}
