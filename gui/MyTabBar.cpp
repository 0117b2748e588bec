#include "MyTabBar.h"

#include <QStyleOptionTab>
#include <QStylePainter>

MyTabBar::MyTabBar(QWidget* parent) : QTabBar(parent) {
    setShape(QTabBar::RoundedNorth);
}

void MyTabBar::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    for (int i = 0; i < count(); ++i) {
        QStyleOptionTab tab;
        initStyleOption(&tab, i);
        painter.drawControl(QStyle::CE_TabBarTabShape, tab);
        if (ChannelColors != nullptr && i < int(ChannelColors->size())) {
            const QColor colour = (*ChannelColors)[std::size_t(i)];
            tab.palette.setColor(QPalette::WindowText, colour);
            tab.palette.setColor(QPalette::ButtonText, colour);
        }
        painter.drawControl(QStyle::CE_TabBarTabLabel, tab);
    }
}
