#ifndef KESTRO_TEST_PULSESERVER_H
#define KESTRO_TEST_PULSESERVER_H

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A private PulseAudio server with one null sink "kestro" at 11025 samples/s, reached through
// its own socket; stopped by its pid with the object.
class PulseServer {
public:
    PulseServer() = default;
    ~PulseServer();
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    // Whether the pulseaudio program is on PATH.
    static bool installed();
    // Starts the server with `home` as its HOME; false with the reason in error().
    bool start(const QString& home);
    void kill();
    // Stops (SIGSTOP) or resumes the server process: it keeps its socket but answers nothing.
    void freeze(bool frozen);
    const QString& error() const { return failure; }
    // The socket address, as ALSA's pulse plugin and pactl take it.
    QString address() const { return "unix:" + runtime.filePath("native"); }
    // Runs pactl against this server; its standard output, empty on failure.
    QString pactl(const QStringList& arguments) const;

private:
    QTemporaryDir runtime;
    QProcess daemon;
    QString failure;
};

#endif
