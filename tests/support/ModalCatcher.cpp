/*
 * Polls every 10 ms for an active modal widget, then records its caption and any message-box text,
 * counts it and closes it.
 */
#include "ModalCatcher.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

ModalCatcher::ModalCatcher() {
    connect(&Poll, &QTimer::timeout, this, &ModalCatcher::poll);
    Poll.start(10);
}

void ModalCatcher::poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr)
        return;
    Caption = modal->windowTitle();
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        Text = box->text();
    else
        Text.clear();
    Caught = true;
    ++Count;
    modal->close();
}
