/*
 * Draws each tab in two steps. The style draws the shape, then the label is drawn in the shared
 * list's colour for that tab index. The darkest colour a label may stand on is found by drawing
 * sample tabs off-screen.
 */
#include "MyTabBar.h"

#include "ChannelColours.h"

#include <QImage>
#include <QPainter>
#include <QStyleOptionTab>
#include <QStylePainter>

MyTabBar::MyTabBar(QWidget* parent) : QTabBar(parent) {
    setShape(QTabBar::RoundedNorth);
}

QColor MyTabBar::labelGround() const {
    // The style decides how tabs are filled: a selected and an unselected tab are drawn
    // aside and the darker middle taken.
    const QRect rect(0, 0, 80, 30);
    QColor darkest = palette().color(QPalette::Window);
    for (const bool selected : {true, false}) {
        QStyleOptionTab tab;
        tab.initFrom(this);
        tab.shape = shape();
        tab.rect = rect;
        tab.state.setFlag(QStyle::State_Selected, selected);
        QImage image(rect.size(), QImage::Format_RGB32);
        image.fill(darkest);
        {
            QPainter painter(&image);
            style()->drawControl(QStyle::CE_TabBarTabShape, &tab, &painter, this);
        }
        // The centre pixel of an 80 by 30 sample stands for the fill. The painter ends before the
        // image is read. The image starts in the darkest colour so far, so an unpainted centre
        // changes nothing.
        const QColor middle = image.pixelColor(rect.center());
        if (ChannelColours::luminance(middle) < ChannelColours::luminance(darkest))
            darkest = middle;
    }
    return darkest;
}

void MyTabBar::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    for (int i = 0; i < count(); ++i) {
        QStyleOptionTab tab;
        initStyleOption(&tab, i);
        painter.drawControl(QStyle::CE_TabBarTabShape, tab);
        // Without a list, or past its end, a tab keeps the style's label colours.
        if (ChannelColors != nullptr && i < int(ChannelColors->size())) {
            const QColor colour = (*ChannelColors)[std::size_t(i)];
            tab.palette.setColor(QPalette::WindowText, colour);
            tab.palette.setColor(QPalette::ButtonText, colour);
        }
        painter.drawControl(QStyle::CE_TabBarTabLabel, tab);
    }
}
