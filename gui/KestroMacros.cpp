// Macro commands: sending a macro and the add, edit, delete and rename dialogs.

#include "Kestro.h"

void Kestro::executeMacro(int) {}
void Kestro::addMacro() {}
void Kestro::editMacro() {}
void Kestro::deleteMacro() {}
void Kestro::renameMacro() {}
