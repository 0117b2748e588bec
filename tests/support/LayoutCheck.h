#ifndef KESTRO_TEST_LAYOUTCHECK_H
#define KESTRO_TEST_LAYOUTCHECK_H

#include <QString>
#include <QStringList>

class QWidget;

// Walks the shown widgets under a root and reports every one whose caption, value or text
// does not fit its rectangle (by its size hint or its font's metrics), that reaches outside
// its parent, or that overlaps a shown sibling. Composite widgets (spin boxes, combo boxes,
// scroll areas, tab bars) are checked as a whole, not their inner parts. Each fault names the
// widget by its path of object names (or class names) and gives its geometry.
QStringList layoutFaults(const QWidget* root);

// Saves root->grab() as `name`.png in the directory named by KESTRO_GRABS, when it is set.
void saveGrab(QWidget* root, const QString& name);

#endif
