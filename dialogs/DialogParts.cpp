#include "DialogParts.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSizeGrip>
#include <QSpacerItem>
#include <QStyle>
#include <QStyleOptionButton>
#include <cmath>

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

double fontScale(const QFont& font) {
    QFont design = font;
    design.setPixelSize(10);
    return std::max(1.0, double(QFontMetrics(font).height()) / QFontMetrics(design).height());
}

double fontScale(const QWidget* widget) {
    return fontScale(widget->font());
}

namespace {

// Widgets that place their own inner parts.
bool placesItsOwnParts(const QWidget* w) {
    return qobject_cast<const QAbstractSpinBox*>(w) != nullptr ||
           qobject_cast<const QComboBox*>(w) != nullptr ||
           qobject_cast<const QAbstractScrollArea*>(w) != nullptr;
}

// The size grip follows the dialog's corner on its own.
bool isPlaced(const QObject* o) {
    auto* w = qobject_cast<const QWidget*>(o);
    return w != nullptr && !w->isWindow() && qobject_cast<const QSizeGrip*>(w) == nullptr;
}

bool manages(const QLayout* layout, const QWidget* w) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w || (item->layout() != nullptr && manages(item->layout(), w)))
            return true;
    }
    return false;
}

// Placed by its parent's layout or by one nested in it.
bool inLayout(const QWidget* w) {
    const QWidget* parent = w->parentWidget();
    return parent != nullptr && parent->layout() != nullptr && manages(parent->layout(), w);
}

int scaled(int length, double f) {
    return length >= QWIDGETSIZE_MAX ? length : int(std::lround(length * f));
}

QSize scaled(QSize size, double f) {
    return QSize(scaled(size.width(), f), scaled(size.height(), f));
}

// What a widget's own caption or value needs.
QSize contentNeed(const QWidget* w) {
    if (auto* b = qobject_cast<const QPushButton*>(w)) {
        // The caption and the frame; the style's wish for wide buttons is not a need.
        QString caption = b->text();
        caption.remove(QLatin1Char('&'));
        QStyleOptionButton option;
        option.initFrom(b);
        const int margin = b->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, b);
        const int frame = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, b);
        const QFontMetrics fm = b->fontMetrics();
        return QSize(fm.horizontalAdvance(caption) + margin + 2 * frame,
                     fm.height() + 2 * frame + 2);
    }
    if (qobject_cast<const QLabel*>(w) != nullptr || qobject_cast<const QAbstractButton*>(w))
        return w->sizeHint();
    if (qobject_cast<const QAbstractSpinBox*>(w) != nullptr)
        return w->minimumSizeHint();
    // A field shows a whole line of text.
    if (qobject_cast<const QLineEdit*>(w) != nullptr)
        return QSize(0, w->fontMetrics().height() + 2);
    if (qobject_cast<const QComboBox*>(w) != nullptr)
        return QSize(0, w->minimumSizeHint().height());
    return QSize(0, 0);
}

void resizeGap(QSpacerItem* gap, QSize size) {
    const QSizePolicy policy = gap->sizePolicy();
    gap->changeSize(size.width(), size.height(), policy.horizontalPolicy(),
                    policy.verticalPolicy());
}

// The margins, the spacing and the empty items, nested layouts included: the gaps of the
// design grow with the widgets beside them.
void scaleLayout(QLayout* layout, double f) {
    const QMargins m = layout->contentsMargins();
    layout->setContentsMargins(scaled(m.left(), f), scaled(m.top(), f), scaled(m.right(), f),
                               scaled(m.bottom(), f));
    if (layout->spacing() > 0)
        layout->setSpacing(scaled(layout->spacing(), f));
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QSpacerItem* gap = item->spacerItem()) {
            resizeGap(gap, scaled(gap->sizeHint(), f));
        } else if (item->layout() != nullptr) {
            scaleLayout(item->layout(), f);
        }
    }
    layout->invalidate();
}

void invalidateAll(QLayout* layout) {
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout* inner = layout->itemAt(i)->layout())
            invalidateAll(inner);
    layout->invalidate();
}

// What each widget and empty item got becomes the least it may have.
void holdPlaces(QLayout* layout) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* w = item->widget()) {
            w->setMinimumSize(w->minimumSize().expandedTo(w->size()));
        } else if (QSpacerItem* gap = item->spacerItem()) {
            resizeGap(gap, gap->geometry().size());
        } else if (item->layout() != nullptr) {
            holdPlaces(item->layout());
        }
    }
}

// Lays a container out at the design font as the first start shows it and holds the places
// its layout gave. Scaled afterwards, the rows and columns keep the design's proportions:
// left to themselves, the layouts would share out the room by the widgets' own wishes, which
// mostly do not grow with the font (a list wants 256 x 192 at every size).
void holdDesign(QWidget* box) {
    QLayout* layout = box->layout();
    QFont design = box->font();
    design.setPixelSize(10);
    box->setFont(design);
    invalidateAll(layout);
    box->resize(box->size().expandedTo(layout->totalMinimumSize()));
    layout->activate();
    holdPlaces(layout);
    box->setFont(QFont());
    box->setAttribute(Qt::WA_SetFont, false);
    invalidateAll(layout);
}

void scaleTree(QWidget* w, double f) {
    if (QLayout* layout = w->layout())
        scaleLayout(layout, f);
    for (QObject* o : w->children()) {
        if (!isPlaced(o))
            continue;
        auto* child = static_cast<QWidget*>(o);
        if (child->layout() != nullptr && !inLayout(child))
            holdDesign(child);
        if (inLayout(child)) {
            child->setMinimumSize(scaled(child->minimumSize(), f));
            child->setMaximumSize(scaled(child->maximumSize(), f));
        } else {
            const QRect r = child->geometry();
            child->setGeometry(scaled(r.x(), f), scaled(r.y(), f), scaled(r.width(), f),
                               scaled(r.height(), f));
        }
        if (!placesItsOwnParts(child))
            scaleTree(child, f);
    }
}

// Grows the placed children of `w` to their needs, innermost first, then `w` to hold them.
void growTree(QWidget* w) {
    for (QObject* o : w->children()) {
        if (!isPlaced(o) || inLayout(static_cast<QWidget*>(o)))
            continue;
        auto* child = static_cast<QWidget*>(o);
        if (!placesItsOwnParts(child))
            growTree(child);
        QSize need = contentNeed(child).expandedTo(child->size());
        if (QLayout* layout = child->layout())
            need = need.expandedTo(layout->totalMinimumSize());
        child->resize(need);
    }
    if (w->layout() == nullptr && !placesItsOwnParts(w) && !w->isWindow()) {
        // A frame or box holds its placed children with the margin they had at the left.
        QRect held;
        for (QObject* o : w->children())
            if (isPlaced(o))
                held |= static_cast<QWidget*>(o)->geometry();
        if (!held.isNull()) {
            const int margin = std::max(0, held.left());
            w->resize(w->size().expandedTo(
                QSize(held.right() + 1 + margin, held.bottom() + 1 + std::min(margin, 10))));
        }
    }
}

// What a placed child shows: a container's layout keeps its margins empty.
QRect shownPart(const QWidget* w) {
    const QLayout* layout = w->layout();
    return layout != nullptr ? w->geometry().marginsRemoved(layout->contentsMargins())
                             : w->geometry();
}

} // namespace

void fitToFont(QWidget* dialog) {
    const double f = fontScale(dialog);
    if (f > 1.0) {
        const QSize size = scaled(dialog->size(), f);
        dialog->setMinimumSize(scaled(dialog->minimumSize(), f));
        dialog->setMaximumSize(scaled(dialog->maximumSize(), f));
        scaleTree(dialog, f);
        dialog->resize(size);
    }
    growTree(dialog);
    // A dialog keeps a margin to the right of and below what it holds; a form is framed by the
    // panel it stands in.
    const int margin = qobject_cast<QDialog*>(dialog) != nullptr ? scaled(6, f) : 0;
    QRect held;
    for (QObject* o : dialog->children())
        if (isPlaced(o))
            held |= shownPart(static_cast<QWidget*>(o));
    dialog->setMinimumSize(dialog->minimumSize().expandedTo(
        QSize(held.right() + 1 + margin, held.bottom() + 1 + margin)));
    dialog->setMaximumSize(dialog->maximumSize().expandedTo(dialog->minimumSize()));
    dialog->resize(dialog->size().expandedTo(dialog->minimumSize()));
}

void warn(QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox::warning(parent, caption, text, QMessageBox::Ok);
}

} // namespace DialogParts
