/*
 * Holds one radio button, placed in proportion to the frame's size on every resize.
 */
#include "CRecording.h"

#include <QRadioButton>

CRecording::CRecording(QWidget* parent, const char* name) : FrameBox(parent) {
    setObjectName(QString::fromLatin1(name));
    setContentsMargins(1, 1, 1, 1);
    Record = new QRadioButton(this);
    Record->setObjectName(QStringLiteral("Record"));
    // It is not auto-exclusive, so a click can switch it off again.
    Record->setAutoExclusive(false);
    languageChange();
}

void CRecording::languageChange() {
    Record->setText(tr("Record QSO"));
}

void CRecording::resizeEvent(QResizeEvent* event) {
    FrameBox::resizeEvent(event);
    calculateSizeofComponents();
}

void CRecording::calculateSizeofComponents() {
    const int W = width();
    const int H = height();
    // For a 200 by 100 frame, m = 10 and h = 30, so the button sits at (10, 30), 180 wide and 55
    // high.
    const int m = 5 * W / 100;
    const int h = 30 * H / 100;
    Record->setGeometry(m, h, W - 2 * m, H - (3 * h) / 2);
    setFrameRect(rect());
}
