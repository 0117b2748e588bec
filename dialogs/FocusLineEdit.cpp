/*
 * Emits lostFocus after the line edit has handled each focus-out event.
 */
#include "FocusLineEdit.h"

void FocusLineEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    emit lostFocus();
}
