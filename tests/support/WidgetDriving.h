#ifndef KESTRO_TEST_WIDGETDRIVING_H
#define KESTRO_TEST_WIDGETDRIVING_H

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QRadioButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>

// Driving real widgets the way an operator does.

// A menu entry of the window chosen by its object name.
inline void triggerAction(QWidget& window, const char* action) {
    window.findChild<QAction*>(QString::fromLatin1(action))->trigger();
}

// Runs act on the next modal dialog of type D as soon as it is up; act must close it.
template <typename D> void whenShown(std::function<void(D*)> act) {
    auto* poll = new QTimer();
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            act(dialog);
        }
    });
    poll->start(10);
}

inline void clickRow(QListWidget* list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
}

// On the indicator: a radio button takes only clicks on its indicator and its text.
inline void clickRadio(QRadioButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

inline QStringList rows(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

#endif
