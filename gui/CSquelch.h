#ifndef KESTRO_CSQUELCH_H
#define KESTRO_CSQUELCH_H

#include "FrameBox.h"

#include <QSlider>
#include <memory>

class QLabel;
class QRadioButton;
class QStyle;

// Vertical slider whose handle sets the squelch threshold while a bar behind it shows the
// channel's signal level: yellow above the threshold, cyan below.
class mySlider : public QSlider {
    Q_OBJECT
public:
    mySlider(QWidget* parent = nullptr, const char* name = nullptr);
    ~mySlider() override;

    void setSquelchLevel(int level);
    int squelchLevel() const { return SquelchLevel; }
    int getThreshold() const { return 100 - value(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int SquelchLevel = 0;
    // Handle and groove geometry always follow the Windows style, whatever style is active.
    std::unique_ptr<QStyle> GeometryStyle;
};

// The "Squelch" box: threshold slider with the level bar and the on/off switch. The receive
// loop polls it; it emits nothing.
class CSquelch : public FrameBox {
    Q_OBJECT
public:
    CSquelch(QWidget* parent = nullptr, const char* name = nullptr);

    void setSquelchLevel(int level);
    int getThreshold() const;
    void setThreshold(int threshold);
    bool getSquelchState() const;
    void setSquelchState(bool on);

    mySlider* Slider;
    QRadioButton* Activate;
    QLabel* ActivateText;

protected:
    virtual void languageChange();
    void resizeEvent(QResizeEvent* event) override;
    void calculateSizeofComponents();
};

#endif
