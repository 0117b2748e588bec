#ifndef KESTRO_TEST_MODALCATCHER_H
#define KESTRO_TEST_MODALCATCHER_H

#include <QObject>
#include <QString>
#include <QTimer>

// Closes the next modal box that opens and remembers its caption and text.
class ModalCatcher : public QObject {
    Q_OBJECT
public:
    ModalCatcher();

    bool caught() const { return Caught; }
    QString caption() const { return Caption; }
    QString text() const { return Text; }
    // How many boxes were closed so far (the catcher keeps watching after the first).
    int count() const { return Count; }

private:
    void poll();

    QTimer Poll;
    bool Caught = false;
    int Count = 0;
    QString Caption;
    QString Text;
};

#endif
