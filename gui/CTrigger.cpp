/*
 * Lays out the trigger box: the text to watch for sits above a switch that arms it, and both are
 * sized in proportion to the box. No signal is connected here.
 */
#include "CTrigger.h"

#include <QLineEdit>
#include <QRadioButton>

CTrigger::CTrigger(QWidget* parent, const char* name) : FrameBox(parent) {
    setObjectName(QString::fromLatin1(name));
    TriggerText = new QLineEdit(this);
    TriggerText->setObjectName(QStringLiteral("TriggerText"));
    Activate = new QRadioButton(this);
    Activate->setObjectName(QStringLiteral("Activate"));
    // A lone radio that is auto-exclusive could never be switched off again.
    Activate->setAutoExclusive(false);
    languageChange();
}

void CTrigger::languageChange() {
    setTitle(tr("Trigger"));
    // Also fills in the default trigger text, so any later call replaces whatever the operator
    // typed.
    TriggerText->setText(tr("CQ CQ"));
    Activate->setText(tr("Activate"));
}

void CTrigger::resizeEvent(QResizeEvent* event) {
    FrameBox::resizeEvent(event);
    calculateSizeofComponents();
}

// A 5 % margin on each side and rows of 30 % of the height: W 100 and H 60 give the text at (5,
// 18, 90, 18) and the switch at (6, 36, 88, 18).
void CTrigger::calculateSizeofComponents() {
    const int W = width();
    const int H = height();
    const int m = 5 * W / 100;
    const int w = W - 2 * m;
    const int h = 30 * H / 100;
    TriggerText->setGeometry(m, h, w, h);
    Activate->setGeometry(m + 1, 2 * h, w - 2, h);
    setFrameRect(rect());
}
