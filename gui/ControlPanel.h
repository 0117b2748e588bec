#ifndef KESTRO_CONTROLPANEL_H
#define KESTRO_CONTROLPANEL_H

#include <QFrame>
#include <QRect>

class MacroWindow;
class QSOData;
class SpectrumDisplay;

// Lower panel of the main window: the spectrum display, the contact form and the macro
// buttons side by side. It only places them; the main window makes their connections.
class ControlPanel : public QFrame {
    Q_OBJECT
public:
    struct Placement {
        QRect spectrum;
        QRect form;
        QRect macros;
    };
    static Placement placement(int width, int height);

    ControlPanel(QWidget* parent = nullptr, const char* name = nullptr);

    SpectrumDisplay* Spectrum;
    QSOData* QsoForm = nullptr;
    MacroWindow* MacroBox = nullptr;

protected:
    virtual void languageChange();
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void calculateSizeofComponents();
};

#endif
