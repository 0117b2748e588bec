/*
 * Starts the private server in the temporary home. It then writes ALSA pcm and ctl entries
 * pointing at the server's socket for the sink and its monitor, starts the library and looks up
 * both device ids. Without pulseaudio, SetUp returns early with the reason kept, and
 * skipWithoutServer turns it into a skip.
 */
#include "PulseEnvironment.h"

void PulseEnvironment::SetUp() {
    // Both objects are created even when no server can run, so TearDown always deletes both.
    home = new AudioTestHome;
    server = new PulseServer;
    if (!PulseServer::installed()) {
        unavailable = "pulseaudio is not installed, so no private sound server can be started "
                      "(scripts/install-deps.sh test installs it unless that would remove "
                      "another package, such as PipeWire's pipewire-pulse)";
        return;
    }
    ASSERT_TRUE(server->start(home->file(""))) << server->error().toStdString();
    const QByteArray at = "server \"" + server->address().toUtf8() + "\"; ";
    // The ctl entries give the mixer layer the sink's and monitor's volumes; the monitor's names
    // both its source and its sink.
    home->writeAsoundrc("pcm.kestro_sink { type pulse; device \"kestro\"; " + at +
                        "}\n"
                        "ctl.kestro_sink { type pulse; device \"kestro\"; " +
                        at +
                        "}\n"
                        "pcm.kestro_monitor { type pulse; device \"kestro.monitor\"; " +
                        at +
                        "}\n"
                        "ctl.kestro_monitor { type pulse; source \"kestro.monitor\"; "
                        "sink \"kestro\"; " +
                        at + "}\n");
    ASSERT_TRUE(home->start());
    sink = AudioTestHome::deviceId("kestro_sink");
    monitor = AudioTestHome::deviceId("kestro_monitor");
    ASSERT_GE(sink, 0);
    ASSERT_GE(monitor, 0);
}

void PulseEnvironment::TearDown() {
    // The home goes first, shutting the library down before the server stops.
    delete home;
    delete server;
}

void PulseEnvironment::skipWithoutServer() const {
    if (!unavailable.isEmpty())
        GTEST_SKIP() << unavailable.toStdString();
}
