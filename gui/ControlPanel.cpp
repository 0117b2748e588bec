/*
 * Places three child views in a frame: the spectrum on the left, the contact form beside it and
 * the macro box filling the rest. The placement is recomputed on every resize and, one event-loop
 * turn later, after a font change.
 */
#include "ControlPanel.h"

#include "MacroWindow.h"
#include "QSOData.h"
#include "SpectrumDisplay.h"

#include <QEvent>
#include <QTimer>
#include <algorithm>

// Example: W=1000, H=200 gives spectrum (20,4,343,163), form (373,4,363,192) and macros
// (746,4,249,192).
ControlPanel::Placement ControlPanel::placement(int W, int H) {
    const int x0 = 2 * W / 100;
    const int y0 = 2 * H / 100;
    const int s = (W - x0) * 35 / 100;
    const int xq = x0 + s + 10;
    const int xm = xq + s + 20 + 10;
    return {QRect(x0, y0, s, (H - 2 * y0) * 85 / 100), QRect(xq, y0, s + 20, 96 * H / 100),
            QRect(xm, y0, W - xm - 5, 96 * H / 100)};
}

ControlPanel::ControlPanel(QWidget* parent, const char* name) : QFrame(parent) {
    setObjectName(QString::fromLatin1(name));
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    Spectrum = new SpectrumDisplay(this, "SpectrumDisplay");
    QsoForm = new QSOData(this, "QSOData");
    MacroBox = new MacroWindow(this, "MacroBox");
    languageChange();
}

void ControlPanel::languageChange() {
    setWindowTitle(tr("QFrameForm"));
}

void ControlPanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    calculateSizeofComponents();
}

void ControlPanel::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    // The form fits itself to a new font first; the places follow once all have seen it.
    if (event->type() == QEvent::FontChange)
        QTimer::singleShot(0, this, &ControlPanel::calculateSizeofComponents);
}

void ControlPanel::calculateSizeofComponents() {
    const Placement place = placement(width(), height());
    Spectrum->setGeometry(place.spectrum);
    QsoForm->setGeometry(place.form);
    // The form may be wider than its share when its font needs it; the macros follow it.
    const int macrosLeft = std::max(place.macros.left(), QsoForm->geometry().right() + 11);
    QRect macros = place.macros.adjusted(macrosLeft - place.macros.left(), 0, 0, 0);
    macros.setWidth(std::max(macros.width(), 0));
    MacroBox->setGeometry(macros);
}
