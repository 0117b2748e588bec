#ifndef KESTRO_TEST_DESIGNFONT_H
#define KESTRO_TEST_DESIGNFONT_H

#include <QApplication>
#include <QFont>

// The application font a first start gives, a 10-pixel face of the toolkit's family, for the
// life of the object; or another size of that family.
class DesignFont {
public:
    enum Unit { Pixels, Points };
    explicit DesignFont(int size = 10, Unit unit = Pixels) : Old(QApplication::font()) {
        QFont font(Old.family());
        if (unit == Pixels)
            font.setPixelSize(size);
        else
            font.setPointSize(size);
        QApplication::setFont(font);
    }
    ~DesignFont() { QApplication::setFont(Old); }
    DesignFont(const DesignFont&) = delete;
    DesignFont& operator=(const DesignFont&) = delete;

private:
    QFont Old;
};

#endif
