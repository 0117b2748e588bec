#ifndef KESTRO_TEST_TYPETEXT_H
#define KESTRO_TEST_TYPETEXT_H

#include <QString>
#include <QTest>

// Types text key by key; unlike QTest::keyClicks it also takes characters beyond ASCII.
inline void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

#endif
