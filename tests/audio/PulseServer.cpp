/*
 * Runs pulseaudio as a child process with HOME, its runtime directory and its configuration
 * directory moved into temporary locations, and with any outside server or session bus removed
 * from its environment. The server is reached through a socket in its own temporary directory.
 * start waits until pactl lists the sink, and pactl runs client commands against that same
 * address. freeze and kill act directly on the process.
 */
#include "PulseServer.h"

#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>
#include <csignal>

PulseServer::~PulseServer() {
    if (daemon.state() != QProcess::NotRunning) {
        // Resumed first, because a frozen process would not act on the terminate request.
        freeze(false);
        daemon.terminate();
        if (!daemon.waitForFinished(5000))
            kill();
    }
}

void PulseServer::kill() {
    daemon.kill();
    daemon.waitForFinished(5000);
}

void PulseServer::freeze(bool frozen) {
    // Sends no signal when the process is not running.
    if (daemon.state() != QProcess::NotRunning)
        ::kill(static_cast<pid_t>(daemon.processId()), frozen ? SIGSTOP : SIGCONT);
}

bool PulseServer::installed() {
    return !QStandardPaths::findExecutable("pulseaudio").isEmpty();
}

bool PulseServer::start(const QString& home) {
    const QString program = QStandardPaths::findExecutable("pulseaudio");
    if (program.isEmpty()) {
        failure = "pulseaudio is not installed (scripts/install-deps.sh installs it)";
        return false;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    // Removed so that the server takes no settings from a desktop session.
    env.remove("PULSE_SERVER");
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    daemon.setProcessEnvironment(env);
    daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // No default script, no idle exit, no pid file: only the socket and the sink we need.
    daemon.start(program, {"--daemonize=no", "--exit-idle-time=-1", "-n", "--use-pid-file=no",
                           "--disable-shm=yes", "--log-level=error", "--log-target=stderr",
                           "--load=module-native-protocol-unix auth-anonymous=1 socket=" +
                               runtime.filePath("native"),
                           "--load=module-null-sink sink_name=kestro rate=11025 channels=2 "
                           "format=float32le"});
    if (!daemon.waitForStarted(10000)) {
        failure = "pulseaudio did not start: " + daemon.errorString();
        return false;
    }
    // Polls for about ten seconds in 50 ms steps, and stops early if the daemon has exited.
    for (int i = 0; i < 200; ++i) {
        // A substring match on the short sink list.
        if (pactl({"list", "short", "sinks"}).contains("kestro"))
            return true;
        if (daemon.state() == QProcess::NotRunning)
            break;
        QThread::msleep(50);
    }
    failure = "pulseaudio did not offer the sink";
    return false;
}

QString PulseServer::pactl(const QStringList& arguments) const {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PULSE_SERVER", address());
    p.setProcessEnvironment(env);
    p.start("pactl", arguments);
    // A timeout or a nonzero exit gives an empty string.
    if (!p.waitForFinished(10000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}
