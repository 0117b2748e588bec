#ifndef KESTRO_DIALOGPARTS_H
#define KESTRO_DIALOGPARTS_H

#include <QString>
#include <QWidget>

class QBoxLayout;
class QLabel;
class QPushButton;

// Small builders shared by the dialogs, which place plain containers at fixed spots.
namespace DialogParts {

// A child widget with its object name.
template <class W> W* widget(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A plain container at a fixed place, holding a box layout with the given margin and spacing.
QBoxLayout* container(QWidget* dialog, const char* name, int x, int y, int w, int h, bool vertical);
// A box layout to nest in another, spaced as the containers are.
QBoxLayout* nested(bool vertical);
QLabel* label(QWidget* parent, const char* name, int minWidth, int minHeight);
QPushButton* button(QWidget* parent, const char* name);
// "buttonOk", the default button, and "buttonCancel"; both take Return when focused.
QPushButton* okButton(QWidget* parent);
QPushButton* cancelButton(QWidget* parent);
// An expanding empty item with the given size hint.
void stretch(QBoxLayout* layout, int w, int h, bool vertical = false);
// The caption's mnemonic is not wanted on these buttons: no keyboard accelerator remains.
void captionWithoutKey(QPushButton* button, const QString& caption);
// The dialogs' rectangles are drawn up for a 10-pixel font. For the dialog's font they are
// scaled by its line height against that of 10 pixels (never below 1), the box layouts in the
// containers with them: each row, column, margin and gap keeps the share it has at 10 pixels.
// Then every placed child, container and the dialog itself is grown to what its caption,
// value or children need, and a dialog keeps a margin of 6 pixels (scaled) to the right of and
// below its contents. Call once, last in the constructor, once the texts are set.
void fitToFont(QWidget* dialog);
// The scale of the design for a widget's font: its line height against a 10-pixel font's.
double fontScale(const QWidget* widget);
double fontScale(const QFont& font);
// A modal warning with one OK button.
void warn(QWidget* parent, const QString& caption, const QString& text);

} // namespace DialogParts

#endif
