/*
 * Checks a laid-out widget tree for geometry faults and returns each one as a line of text.
 * layoutFaults walks the shown widgets depth first: it compares each widget's size with what
 * needed() says its text requires and its place with its parent's rectangle, then tests siblings
 * in pairs for overlap. Composite widgets end the walk. captionFaults and edgeFaults map captions,
 * fields and buttons into root coordinates through inRoot. placementOf records positions by path
 * so that proportionFaults can compare a design-font layout with a grown one.
 */
#include "LayoutCheck.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSplitterHandle>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QToolButton>
#include <cmath>
#include <cstdlib>

namespace {

// Falls back to the class name, so unnamed widgets still get a readable path.
QString nameOf(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

// Builds the names from just below root down to w, e.g. "form/box/okButton"; root itself is left
// out. For a widget outside root's tree, the path runs up to the top ancestor.
QString pathOf(const QWidget* w, const QWidget* root) {
    QString path = nameOf(w);
    for (const QWidget* p = w->parentWidget(); p != nullptr && p != root; p = p->parentWidget())
        path.prepend(nameOf(p) + QLatin1Char('/'));
    return path;
}

// Renders "x,y wxh", e.g. "10,20 80x24".
QString rectText(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString sizeText(const QSize& s) {
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

// Parts that the toolkit places inside a widget on its own.
bool isInnerPart(const QWidget* w) {
    // Tool buttons are skipped wherever they appear, along with widgets the toolkit names with a
    // qt_ prefix.
    return w->objectName().startsWith(QLatin1String("qt_")) ||
           qobject_cast<const QScrollBar*>(w) != nullptr ||
           qobject_cast<const QSplitterHandle*>(w) != nullptr ||
           qobject_cast<const QToolButton*>(w) != nullptr;
}

// Children of these are the widget's own business (a scrolled viewport, an editor).
bool checkedAsAWhole(const QWidget* w) {
    // Stopping at these keeps, for example, a spin box's line edit or a scroll area's viewport
    // from being judged on its own.
    return qobject_cast<const QAbstractSpinBox*>(w) != nullptr ||
           qobject_cast<const QComboBox*>(w) != nullptr ||
           qobject_cast<const QAbstractScrollArea*>(w) != nullptr ||
           qobject_cast<const QTabBar*>(w) != nullptr;
}

QString plainCaption(QString text) {
    // A mnemonic marker takes no room; "&&" stands for one "&".
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// The room a caption, value or text needs, or an empty size when nothing is required.
QSize needed(const QWidget* w) {
    const QFontMetrics fm = w->fontMetrics();
    if (auto* b = qobject_cast<const QPushButton*>(w)) {
        // The text and the frame, without the style's wish for a wide button.
        const QString text = plainCaption(b->text());
        QStyleOptionButton option;
        option.initFrom(b);
        const int margin = b->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, b);
        const int frame = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, b);
        // The width is text plus margin plus two frames, and the height is line plus two frames
        // plus 2. Text 60 px, margin 6 and frame 2 give 68 wide; a 16 px line gives 22 tall.
        return QSize(fm.horizontalAdvance(text) + margin + 2 * frame, fm.height() + 2 * frame + 2);
    }
    // Their size hints already cover the indicator and the text.
    if (qobject_cast<const QRadioButton*>(w) != nullptr ||
        qobject_cast<const QCheckBox*>(w) != nullptr)
        return w->sizeHint();
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->text().isEmpty())
            return QSize();
        // A wrapping label needs no width of its own, only the height its text takes at its
        // present width.
        if (l->wordWrap())
            return QSize(0, l->heightForWidth(l->width()));
        return l->sizeHint();
    }
    if (auto* e = qobject_cast<const QLineEdit*>(w)) {
        // A field must show a whole line; one that cannot be edited must show all it holds.
        const QSize hint = e->minimumSizeHint();
        // An editable or empty field needs no particular width, only a line of the font plus 2
        // when framed.
        const int height = fm.height() + (e->hasFrame() ? 2 : 0);
        if (!e->isReadOnly() || e->text().isEmpty())
            return QSize(0, height);
        // The size hint's width is the widest character with the frame and margins.
        return QSize(fm.horizontalAdvance(e->text()) + hint.width() - fm.maxWidth(), height);
    }
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(w))
        return s->minimumSizeHint();
    // A combo box's width is left free; only its height must fit.
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return QSize(0, c->minimumSizeHint().height());
    if (auto* g = qobject_cast<const QGroupBox*>(w)) {
        if (g->title().isEmpty())
            return QSize();
        // The title plus two average character widths.
        return QSize(fm.horizontalAdvance(plainCaption(g->title())) + 2 * fm.averageCharWidth(),
                     fm.height());
    }
    if (auto* t = qobject_cast<const QTabBar*>(w))
        return QSize(0, t->count() > 0 ? t->minimumSizeHint().height() : 0);
    if (auto* a = qobject_cast<const QAbstractScrollArea*>(w))
        // At least one line of its contents between the frame.
        return QSize(0, fm.height() + 2 * a->frameWidth());
    // QSize() is invalid, so check skips the size test for anything not matched above.
    return QSize();
}

void check(const QWidget* w, const QWidget* root, QStringList& faults) {
    const QString path = pathOf(w, root);
    const QSize need = needed(w);
    // A zero width, as given for fields, always fits, so only the height is tested.
    if (need.isValid() && (need.width() > w->width() || need.height() > w->height()))
        faults
            << QStringLiteral("%1: %2 needs %3").arg(path, rectText(w->geometry()), sizeText(need));
    const QWidget* parent = w->parentWidget();
    // Geometry is in parent coordinates, so it must lie within parent->rect(). The root is not
    // held to its own parent.
    if (w != root && parent != nullptr && !parent->rect().contains(w->geometry()))
        faults << QStringLiteral("%1: %2 reaches outside %3 (%4)")
                      .arg(path, rectText(w->geometry()), nameOf(parent), sizeText(parent->size()));
}

QRect inRoot(const QWidget* w, const QWidget* root) {
    // The root's own rectangle starts at 0,0, whatever its geometry says.
    return QRect(w == root ? QPoint(0, 0) : w->mapTo(root, QPoint(0, 0)), w->size());
}

// Where a caption's text stands, in the root's coordinates; a caption that is no label fills
// its rectangle.
QRect textRect(const QWidget* caption, const QWidget* root) {
    auto* l = qobject_cast<const QLabel*>(caption);
    if (l == nullptr)
        return inRoot(caption, root);
    const QRect inside = l->contentsRect();
    const QSize text =
        l->fontMetrics().size(Qt::TextShowMnemonic, l->text()).boundedTo(inside.size());
    return QStyle::alignedRect(l->layoutDirection(), l->alignment(), text, inside)
        .translated(inRoot(l, root).topLeft());
}

// Why a caption's text does not name its field, or nothing when it does.
QString captionFault(const QRect& text, const QRect& field, int reach) {
    const int middle = text.center().y();
    // Beside: the text ends left of the field and its middle row lies within the field's rows. The
    // gap counts pixels strictly between; text right 99 and field left 110 give 10.
    if (text.right() < field.left() && middle >= field.top() && middle <= field.bottom()) {
        const int gap = field.left() - text.right() - 1;
        return gap <= reach ? QString() : QStringLiteral("%1 px left of its field").arg(gap);
    }
    // Above also needs the text and field to share at least one column.
    const bool over = text.left() <= field.right() && text.right() >= field.left();
    if (text.bottom() < field.top() && over) {
        const int gap = field.top() - text.bottom() - 1;
        // The text must also start near the field's left edge; text left 40 and field left 100
        // give an offset of 60.
        const int offset = std::abs(text.left() - field.left());
        if (gap > reach)
            return QStringLiteral("%1 px above its field").arg(gap);
        return offset <= reach ? QString()
                               : QStringLiteral("%1 px off its field's left edge").arg(offset);
    }
    // A caption below, to the right of, or overlapping its field ends here.
    return QStringLiteral("neither beside nor above its field");
}

void walk(const QWidget* w, const QWidget* root, QStringList& faults) {
    // Composites get this check before the walk stops at them, so their own size and place are
    // tested.
    check(w, root, faults);
    if (checkedAsAWhole(w))
        return;
    QList<const QWidget*> shown;
    for (const QObject* o : w->children()) {
        auto* child = qobject_cast<const QWidget*>(o);
        // Windows, children hidden within w and inner parts are neither compared nor descended
        // into.
        if (child == nullptr || child->isWindow() || !child->isVisibleTo(w) || isInnerPart(child))
            continue;
        shown << child;
    }
    // Each pair is tested once. QRect::intersects is false for rectangles that only touch, so
    // adjacent widgets pass.
    for (int i = 0; i < shown.size(); ++i)
        for (int j = i + 1; j < shown.size(); ++j)
            if (shown[i]->geometry().intersects(shown[j]->geometry()))
                faults << QStringLiteral("%1: %2 overlaps %3: %4")
                              .arg(pathOf(shown[i], root), rectText(shown[i]->geometry()),
                                   nameOf(shown[j]), rectText(shown[j]->geometry()));
    for (const QWidget* child : shown)
        walk(child, root, faults);
}

} // namespace

QStringList layoutFaults(const QWidget* root) {
    QStringList faults;
    // Faults come out in walk order: a widget's own faults, then overlaps among its children, then
    // each child's subtree.
    walk(root, root, faults);
    return faults;
}

QStringList captionFaults(const QWidget* root, const QList<CaptionPair>& pairs) {
    QStringList faults;
    for (const CaptionPair& pair : pairs) {
        const QString captionName = QString::fromLatin1(pair.caption);
        const QString fieldName = QString::fromLatin1(pair.field);
        // findChild searches the whole subtree; if several widgets share a name, only one of them
        // is checked.
        auto* caption = root->findChild<const QWidget*>(captionName);
        auto* field = root->findChild<const QWidget*>(fieldName);
        if (caption == nullptr || field == nullptr) {
            faults << QStringLiteral("%1 or %2 is missing").arg(captionName, fieldName);
            continue;
        }
        // Hidden pairs are skipped, while missing ones count as faults.
        if (!caption->isVisibleTo(root) || !field->isVisibleTo(root))
            continue;
        const QRect text = textRect(caption, root);
        const QRect place = inRoot(field, root);
        // The reach is five lines of the caption's font, e.g. 80 px at a 16 px line.
        const QString why = captionFault(text, place, 5 * caption->fontMetrics().height());
        if (!why.isEmpty())
            faults << QStringLiteral("%1 (text %2) %3 %4 (%5)")
                          .arg(pathOf(caption, root), rectText(text), why, fieldName,
                               rectText(place));
    }
    return faults;
}

QStringList edgeFaults(const QWidget* root) {
    QStringList faults;
    const QRect edges = root->rect();
    for (const QPushButton* b : root->findChildren<const QPushButton*>()) {
        // Buttons in another window have coordinates that are not root's, so they are skipped.
        if (!b->isVisibleTo(root) || b->window() != root->window())
            continue;
        // Half a line, rounded up: a 16 px or a 15 px line both give 8.
        const int margin = (b->fontMetrics().height() + 1) / 2;
        const QRect r = inRoot(b, root);
        if (!edges.marginsRemoved(QMargins(margin, margin, margin, margin)).contains(r))
            faults << QStringLiteral("%1: %2 keeps less than %3 px from the edges of %4 (%5)")
                          .arg(pathOf(b, root), rectText(r))
                          .arg(margin)
                          .arg(nameOf(root), sizeText(root->size()));
    }
    return faults;
}

Placement placementOf(const QWidget* root) {
    Placement placed;
    // Breadth first, without checks. Unnamed widgets are passed through but not recorded, and the
    // root itself is never recorded.
    QList<const QWidget*> open{root};
    while (!open.isEmpty()) {
        const QWidget* w = open.takeFirst();
        if (w != root && !w->objectName().isEmpty())
            placed.insert(pathOf(w, root), inRoot(w, root));
        if (checkedAsAWhole(w))
            continue;
        for (const QObject* o : w->children()) {
            auto* child = qobject_cast<const QWidget*>(o);
            // Visibility is judged against the root here, not against the parent as in walk.
            if (child != nullptr && !child->isWindow() && child->isVisibleTo(root) &&
                !isInnerPart(child))
                open << child;
        }
    }
    return placed;
}

QStringList proportionFaults(const Placement& design, const Placement& now, double scale,
                             int slack) {
    QStringList faults;
    // Iterates the grown layout, so paths found only in the design are never visited.
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        if (!design.contains(it.key()))
            continue;
        const QRect d = design.value(it.key());
        const QRect r = it.value();
        // Positions are scaled back to the design: at scale 1.5, a left of 150 maps to 100, and
        // against a design left of 96 with slack 3 it is 4 off, which is a fault.
        const bool off = std::abs(r.left() / scale - d.left()) > slack ||
                         std::abs(r.top() / scale - d.top()) > slack;
        if (off)
            faults << QStringLiteral("%1: %2 stood at %3 at the design font (%4 grown)")
                          .arg(it.key(), rectText(r), rectText(d))
                          .arg(scale, 0, 'f', 2);
    }
    // QHash order varies, so sorting keeps the messages in a stable order.
    faults.sort();
    return faults;
}

void saveGrab(QWidget* root, const QString& name) {
    const QString dir = qEnvironmentVariable("KESTRO_GRABS");
    // An unset or empty variable means no grab is taken.
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    root->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}
