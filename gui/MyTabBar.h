#ifndef KESTRO_MYTABBAR_H
#define KESTRO_MYTABBAR_H

#include <QColor>
#include <QTabBar>
#include <vector>

// Tab bar of the receive display: each label is drawn in its channel's colour.
class MyTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit MyTabBar(QWidget* parent = nullptr);

    // The list is read on every paint; no repaint here.
    void setColorList(std::vector<QColor>* colours) { ChannelColors = colours; }
    // The darkest colour a label stands on, selected or not.
    QColor labelGround() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<QColor>* ChannelColors = nullptr;
};

#endif
