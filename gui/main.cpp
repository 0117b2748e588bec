#include "AudioLibrary.h"
#include "Kestro.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The window lives until the process ends.
    auto* window = new Kestro(nullptr, "Kestro", Qt::Window);
    window->show();
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, &QCoreApplication::quit);
    const int status = app.exec();
    AudioLibrary::terminate();
    // A failed audio start-up must not turn a normal quit into a failure.
    return status;
}
