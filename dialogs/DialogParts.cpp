#include "DialogParts.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace DialogParts {

QBoxLayout* nested(bool vertical) {
    QBoxLayout* layout = vertical ? static_cast<QBoxLayout*>(new QVBoxLayout())
                                  : static_cast<QBoxLayout*>(new QHBoxLayout());
    layout->setSpacing(6);
    return layout;
}

QBoxLayout* container(QWidget* dialog, const char* name, int x, int y, int w, int h,
                      bool vertical) {
    auto* box = widget<QWidget>(dialog, name);
    box->setGeometry(x, y, w, h);
    QBoxLayout* layout = nested(vertical);
    box->setLayout(layout);
    layout->setContentsMargins(11, 11, 11, 11);
    return layout;
}

QLabel* label(QWidget* parent, const char* name, int minWidth, int minHeight) {
    auto* l = widget<QLabel>(parent, name);
    l->setMinimumSize(minWidth, minHeight);
    l->setTextFormat(Qt::PlainText);
    return l;
}

QPushButton* button(QWidget* parent, const char* name) {
    auto* b = widget<QPushButton>(parent, name);
    return b;
}

QPushButton* okButton(QWidget* parent) {
    QPushButton* b = button(parent, "buttonOk");
    b->setAutoDefault(true);
    b->setDefault(true);
    return b;
}

QPushButton* cancelButton(QWidget* parent) {
    QPushButton* b = button(parent, "buttonCancel");
    b->setAutoDefault(true);
    return b;
}

void stretch(QBoxLayout* layout, int w, int h, bool vertical) {
    layout->addItem(new QSpacerItem(w, h, vertical ? QSizePolicy::Minimum : QSizePolicy::Expanding,
                                    vertical ? QSizePolicy::Expanding : QSizePolicy::Minimum));
}

void captionWithoutKey(QPushButton* button, const QString& caption) {
    button->setText(caption);
    button->setShortcut(QKeySequence());
}

void warn(QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox::warning(parent, caption, text, QMessageBox::Ok);
}

} // namespace DialogParts
