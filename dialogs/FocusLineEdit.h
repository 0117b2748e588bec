#ifndef KESTRO_FOCUSLINEEDIT_H
#define KESTRO_FOCUSLINEEDIT_H

#include <QLineEdit>

// A line edit that reports every loss of focus, whether or not its text changed
// (editingFinished stays silent when the text is unchanged).
class FocusLineEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

signals:
    void lostFocus();

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

#endif
