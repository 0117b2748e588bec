#ifndef KESTRO_PIXMAPAREA_H
#define KESTRO_PIXMAPAREA_H

#include <QWidget>

class QPixmap;

// A white area that shows an off-screen image drawn by its owner; it never draws on its own.
class PixmapArea : public QWidget {
    Q_OBJECT
public:
    PixmapArea(QWidget* parent, const QPixmap* image);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QPixmap* Image;
};

#endif
