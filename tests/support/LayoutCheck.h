#ifndef KESTRO_TEST_LAYOUTCHECK_H
#define KESTRO_TEST_LAYOUTCHECK_H

#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

// Walks the shown widgets under a root and reports every one whose caption, value or text
// does not fit its rectangle (by its size hint or its font's metrics), that reaches outside
// its parent, or that overlaps a shown sibling. Composite widgets (spin boxes, combo boxes,
// scroll areas, tab bars) are checked as a whole, not their inner parts. Each fault names the
// widget by its path of object names (or class names) and gives its geometry.
QStringList layoutFaults(const QWidget* root);

// A caption and the field it names, by their object names.
struct CaptionPair {
    const char* caption;
    const char* field;
};

// Reports every caption whose text is neither beside its field (its middle within the field's
// height, left of the field) nor directly above it (over the field's left part), or that stands
// farther from it than five lines of its font. A caption or field that is missing is a fault.
QStringList captionFaults(const QWidget* root, const QList<CaptionPair>& pairs);

// Reports every shown push button nearer to an edge of the root than half a line of its font.
QStringList edgeFaults(const QWidget* root);

// Where each shown widget with an object name stands, in the root's coordinates, by its path.
using Placement = QHash<QString, QRect>;
Placement placementOf(const QWidget* root);

// Reports every widget whose top left corner stands farther from its place in `design`, grown
// by `scale`, than `slack` pixels of the design: a row or column that moved, an empty band that
// opened. Sizes are left to layoutFaults. Widgets shown in only one of the two are skipped.
QStringList proportionFaults(const Placement& design, const Placement& now, double scale,
                             int slack);

// Saves root->grab() as `name`.png in the directory named by KESTRO_GRABS, when it is set.
void saveGrab(QWidget* root, const QString& name);

#endif
