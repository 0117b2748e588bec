#ifndef KESTRO_PIXMAPAREA_H
#define KESTRO_PIXMAPAREA_H

#include <QColor>
#include <QWidget>

class QPixmap;

// An area that shows an off-screen image drawn by its owner, on a plain ground where the
// image does not reach; it never draws on its own.
class PixmapArea : public QWidget {
    Q_OBJECT
public:
    PixmapArea(QWidget* parent, const QPixmap* image, QColor ground);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QPixmap* Image;
};

#endif
