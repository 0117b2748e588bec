// bench/cer-sweep.py run from the build with nothing but the project's own tools.
#include "PeerProcess.h"
#include "TempHome.h"
#include "ToolProcess.h"

#include <QDir>
#include <QStandardPaths>
#include <gtest/gtest.h>

TEST(CerSweep, RunsFromTheBuildOnItsOwnTools) {
    // Without python3 the test is skipped, not failed.
    const QString python = QStandardPaths::findExecutable("python3");
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is missing: the sweep is not run";
    TempHome home;
    const QByteArray text = "cq cq de kestro kestro pse k";
    home.write("sent.txt", text);
    // The same text goes into sent.txt and into the transmission, so a perfect decode scores 0.
    const ToolRun encoded = runTool(
        "kestro-encode", {"--mode", "BPSK", "--freq", "1000", "--text", text, home.file("tx.wav")});
    ASSERT_EQ(encoded.exitCode, 0) << encoded.err.constData();

    // At -30 dB the receiver hears only noise: a sweep that added none would score it 0.
    const ProcessResult sweep = runProgram(
        python, {QString(KESTRO_SOURCE_DIR) + "/bench/cer-sweep.py", "--decoder",
                 QString(KESTRO_BIN_DIR) + "/kestro-decode", "--wav", home.file("tx.wav"), "--sent",
                 home.file("sent.txt"), "--snr=10,-30", "--seeds", "1", "--jobs", "1", "--cache",
                 home.file("cache"), "--", "--mode", "BPSK", "--freq", "1000"});
    // On failure the sweep's stderr is shown.
    ASSERT_TRUE(sweep.ok) << qPrintable(sweep.error);
    QList<QByteArray> lines = sweep.out.split('\n');
    // A trailing newline leaves an empty last element. It is dropped so that only result rows are
    // counted.
    if (lines.value(lines.size() - 1).isEmpty())
        lines.removeLast();
    ASSERT_EQ(lines.size(), 2) << sweep.out.constData();
    // The clean-enough decode at +10 dB must print exactly this row, padding included.
    EXPECT_EQ(lines[0], "  10.0 0.0000  0.000");
    ASSERT_TRUE(lines[1].startsWith(" -30.0 ")) << lines[1].constData();
    // Splitting " -30.0 x" on spaces gives an empty element, then "-30.0", then the first score at
    // index 2. Pure noise must push that score over 0.5.
    EXPECT_GT(lines[1].split(' ').value(2).toDouble(), 0.5) << lines[1].constData();
    // There is one noisy copy per SNR and seed, so 2 SNRs × 1 seed gives two files. entryList
    // sorts by name, and '+' sorts before '-', which puts +10.0 first.
    const QStringList cached = QDir(home.file("cache")).entryList({"tx-*.wav"});
    ASSERT_EQ(cached.size(), 2) << qPrintable(cached.join(' '));
    EXPECT_TRUE(cached[0].endsWith("_+10.0_1.wav")) << qPrintable(cached[0]);
    EXPECT_TRUE(cached[1].endsWith("_-30.0_1.wav")) << qPrintable(cached[1]);
    // The part before the first underscore is the same for both files, so it does not depend on
    // the SNR.
    EXPECT_EQ(cached[0].section('_', 0, 0), cached[1].section('_', 0, 0));

    // Another recording of the same name shares the cache but never its noise files.
    ASSERT_TRUE(QDir(home.path()).mkpath("other"));
    const QByteArray other = "qrz de kestro";
    home.write("other/sent.txt", other);
    ASSERT_EQ(runTool("kestro-encode", {"--mode", "BPSK", "--freq", "1000", "--text", other,
                                        home.file("other/tx.wav")})
                  .exitCode,
              0);
    const ProcessResult second = runProgram(
        python, {QString(KESTRO_SOURCE_DIR) + "/bench/cer-sweep.py", "--decoder",
                 QString(KESTRO_BIN_DIR) + "/kestro-decode", "--wav", home.file("other/tx.wav"),
                 "--sent", home.file("other/sent.txt"), "--snr=10", "--seeds", "1", "--jobs", "1",
                 "--cache", home.file("cache"), "--", "--mode", "BPSK", "--freq", "1000"});
    ASSERT_TRUE(second.ok) << qPrintable(second.error);
    EXPECT_EQ(second.out, "  10.0 0.0000  0.000\n");
    // The second recording has the same name, tx.wav, yet adds its own +10 dB file to the cache,
    // three in all, instead of reusing the first one's.
    EXPECT_EQ(QDir(home.file("cache")).entryList({"tx-*.wav"}).size(), 3);
}
