// The text demo source and sink in a temporary home, also under a comma-decimal locale.
#include "TextInput.h"
#include "Parameter.h"
#include "TempHome.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <locale.h>
#include <sys/stat.h>
#include <vector>

namespace {
// Block length in samples, used as the request size when a test reads or writes a whole block.
constexpr int N = 4096;

// Shared by collectWarning and WarningCatcher; the catcher empties it on construction, so a test's
// expectations see only warnings raised while its catcher is alive.
QStringList warnings;

// Only QtWarningMsg is kept, so debug, info and critical output never reach the expectations that
// compare warning lists.
void collectWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtWarningMsg)
        warnings << text;
}

// Collects qWarning output for the life of the object.
class WarningCatcher {
public:
    // The list is cleared before the handler goes in, and the handler it replaces is kept so the
    // destructor can put it back.
    WarningCatcher() {
        warnings.clear();
        previous = qInstallMessageHandler(collectWarning);
    }
    ~WarningCatcher() { qInstallMessageHandler(previous); }

private:
    QtMessageHandler previous;
};

// ASSERT inside a void helper only returns from the helper, so a failed write is reported but the
// calling test keeps running.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// EXPECT rather than ASSERT, so a short read is reported and the vector still comes back; slots
// the source did not fill stay 0.0 from value-initialisation.
std::vector<double> readValues(TextInput& input, int count) {
    std::vector<double> values(count);
    EXPECT_EQ(input.getSamples(values.data(), count), count);
    return values;
}

// The source takes its path from the global settings.DemoFile; the message starts as "previous" so
// the emptiness check proves a successful open clears it.
void openSource(TextInput& input, const QString& path) {
    settings.DemoFile = path;
    QString message = "previous";
    ASSERT_TRUE(input.open_Device_read(&message)) << message.toStdString();
    EXPECT_TRUE(message.isEmpty());
}

// A file that cannot be opened gives an empty array, which then fails the caller's comparison.
QByteArray readAll(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// Switches numbers to a comma-decimal locale for the life of the object, generating one in a
// private directory when the system has none.
class CommaLocale {
public:
    // The system locale is tried first; only if it is missing is de_DE compiled with localedef (-c
    // keeps the output despite warnings) into the private directory, LOCPATH pointed there, and
    // the switch tried again. If both tries fail, active() stays false and the test stops at its
    // assertion.
    CommaLocale() {
        if (trySet())
            return;
        QProcess p;
        p.start("localedef", {"-c", "-i", "de_DE", "-f", "UTF-8", dir.filePath("de_DE.utf8")});
        p.waitForFinished(60000);
        qputenv("LOCPATH", dir.path().toLocal8Bit());
        trySet();
    }
    // Resetting to "C" and dropping LOCPATH keeps the comma locale from reaching later tests in
    // the same process.
    ~CommaLocale() {
        setlocale(LC_ALL, "C");
        qunsetenv("LOCPATH");
    }
    // Asks the C library's current locale, which is what atof and printf-style formatting follow.
    bool active() const { return localeconv()->decimal_point[0] == ','; }

private:
    // Both conditions are needed: setlocale may accept the name yet leave a point as the decimal
    // separator.
    bool trySet() { return setlocale(LC_ALL, "de_DE.UTF-8") != nullptr && active(); }
    // The directory lives as long as the object, so a generated locale stays on disk while it is
    // in use.
    QTemporaryDir dir;
};
} // namespace

TEST(TextDemo, TwoLinesLoopAcrossCalls) {
    TempHome home;
    writeFile(home.file("demo.txt"), "0.5\n-0.5\n");
    TextInput input(-1);
    openSource(input, home.file("demo.txt"));
    int k = 0;
    // The counts make reads start at even and odd positions; k runs on across calls, so after 4096
    // values (even) and 3 more the next call must start at index 4099 with -0.5.
    for (int count : {N, 3, N, 1}) {
        std::vector<double> v = readValues(input, count);
        for (int i = 0; i < count; ++i, ++k)
            ASSERT_EQ(v[i], k % 2 == 0 ? 0.5 : -0.5) << "value " << k;
    }
}

TEST(TextDemo, LinesOf126CharactersOrMoreAreReportedAsStrange) {
    TempHome home;
    const struct {
        int length;
        bool strange;
    } cases[] = {{125, false}, {126, true}, {127, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        // "0.25" plus length-4 spaces makes a line of exactly `length` characters before its line
        // feed: 125 is quiet, 126 and 127 warn.
        QByteArray line = "0.25" + QByteArray(c.length - 4, ' ');
        writeFile(home.file("lines.txt"), line + "\n0.75\n");
        TextInput input(-1);
        openSource(input, home.file("lines.txt"));
        // Created after the open, so only warnings raised while reading are counted.
        WarningCatcher catcher;
        std::vector<double> v = readValues(input, 2);
        EXPECT_EQ(v[0], 0.25);
        EXPECT_EQ(v[1], 0.75);
        EXPECT_EQ(warnings,
                  c.strange ? QStringList{"Input file has strange lines\n"} : QStringList{});
    }
}

TEST(TextDemo, OverlongLineGivesTwoValuesFromItsParts) {
    TempHome home;
    // 127 bytes make the first value; the 128th byte is dropped; the rest is the next line.
    QByteArray line = "0.125" + QByteArray(122, '0') + "X" + "0.375" + QByteArray(67, '0');
    // 5 + 122 + 1 + 5 + 67 = 200: the "X" is byte 128, the one dropped.
    ASSERT_EQ(line.size(), 200);
    writeFile(home.file("long.txt"), line + "\n-0.5\n");
    TextInput input(-1);
    openSource(input, home.file("long.txt"));
    WarningCatcher catcher;
    std::vector<double> v = readValues(input, 3);
    EXPECT_EQ(v[0], 0.125);
    EXPECT_EQ(v[1], 0.375);
    EXPECT_EQ(v[2], -0.5);
    EXPECT_EQ(warnings, QStringList{"Input file has strange lines\n"});
}

TEST(TextDemo, StrangeLinesAreReportedOncePerOpeningAlsoWhenTheFileLoops) {
    TempHome home;
    // Each line is 204 characters plus a line feed, so both lines are strange.
    const QByteArray line = "0.25" + QByteArray(200, ' ') + "\n";
    writeFile(home.file("notes.txt"), line + line);
    TextInput input(-1);
    openSource(input, home.file("notes.txt"));
    WarningCatcher catcher;
    // With each line split into two values, one pass gives four values, so 12 values pass through
    // the file three times.
    readValues(input, 12); // three times through the file
    EXPECT_EQ(warnings, QStringList{"Input file has strange lines\n"});
    // Reopening resets the once-per-opening report; the same catcher is still alive, so the count
    // rises to two.
    openSource(input, home.file("notes.txt"));
    readValues(input, 2);
    EXPECT_EQ(warnings.size(), 2);
}

TEST(TextDemo, LastLineWithoutLineFeedJoinsTheFirstAfterTheRewind) {
    TempHome home;
    // The last line "-0.2" has no line feed, so after the rewind it is joined by "5e-1" into
    // "-0.25e-1" = -0.025. The sequence is 0.5, 0.25, -0.025, then 0.25 and -0.025 again, because
    // the first line was used up by the join.
    writeFile(home.file("open.txt"), "5e-1\n0.25\n-0.2");
    TextInput input(-1);
    openSource(input, home.file("open.txt"));
    std::vector<double> v = readValues(input, 5);
    const double expected[] = {0.5, 0.25, -0.025, 0.25, -0.025};
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(v[i], expected[i]) << i;
}

TEST(TextDemo, ValuesOutOfRangeAndWords) {
    TempHome home;
    // Eight lines in order: 2.5 and 1e999 clip to 1, -40000 and -inf to -1, abc and nan read as 0,
    // a leading space and trailing text still give 0.25, and +0.5 gives 0.5. 16 values take two
    // passes, yet the warning appears only once.
    writeFile(home.file("odd.txt"), "2.5\n-40000\nabc\n1e999\nnan\n-inf\n 0.25volts\n+0.5\n");
    TextInput input(-1);
    openSource(input, home.file("odd.txt"));
    WarningCatcher catcher;
    std::vector<double> v = readValues(input, 16);
    // Clipped to the sound card's range, NaN as silence, reported once.
    const double expected[] = {1, -1, 0, 1, 0, -1, 0.25, 0.5};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(v[i], expected[i % 8]) << i;
    EXPECT_EQ(warnings, QStringList{"Input file has values out of range\n"});
}

TEST(TextDemo, FirstLineThatIsNoNumberReadsAsZeroAndReadingGoesOn) {
    TempHome home;
    writeFile(home.file("words.txt"), "hello, this is no recording\n0.5\n");
    TextInput input(-1);
    openSource(input, home.file("words.txt"));
    std::vector<double> v = readValues(input, 4);
    EXPECT_EQ(v, (std::vector<double>{0, 0.5, 0, 0.5}));
}

TEST(TextDemo, ReadOnceThroughKeepsAnUnterminatedLastLine) {
    TempHome home;
    writeFile(home.file("once.out"), "0.1\n0.2");
    TextInput input(-1);
    // Looping is switched off before the open.
    input.setLooping(false);
    openSource(input, home.file("once.out"));
    std::vector<double> v(N);
    // Only the two lines exist, so asking for N gives 2, and a further call gives 0.
    ASSERT_EQ(input.getSamples(v.data(), N), 2);
    EXPECT_EQ(v[1], 0.2);
    EXPECT_EQ(input.getSamples(v.data(), N), 0);
}

TEST(TextDemo, BadSourcesAreRefused) {
    TempHome home;
    writeFile(home.file("empty.txt"), "");
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {"", "Error, no Demofile selected"},
        {home.file("absent.txt"), "Error, Could not open Demofile "},
        {home.path(), home.path() + " is not a regular file\n"},
        {"/dev/zero", "/dev/zero is not a regular file\n"},
        {home.file("empty.txt"), home.file("empty.txt") + " is empty\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        settings.DemoFile = c.path;
        TextInput input(-1);
        QString message;
        EXPECT_FALSE(input.open_Device_read(&message));
        EXPECT_EQ(message, c.message);
        // Preset to a non-zero value; a failed open leaves nothing to read, and the call returns
        // 0.
        double value = 3;
        EXPECT_EQ(input.getSamples(&value, 1), 0);
    }
}

TEST(TextDemo, SinkWritesDemoOutWithSixDecimalsAndEmptiesItEachTime) {
    TempHome home;
    TextInput sink(-1);
    QString message;
    ASSERT_TRUE(sink.open_Device_write(&message));
    struct stat info {};
    // The relative path and home.file("Demo.out") name the same file only while the working
    // directory is the temporary home.
    ASSERT_EQ(stat("Demo.out", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    std::vector<double> block(N);
    for (int i = 0; i < N; ++i)
        block[i] = (i - 2048) / 2048.0 * 0.987654321;
    block[0] = 0.5;
    // -0.1234567 rounds to -0.123457 at six decimals, the rounding checked below.
    block[1] = -0.1234567;
    ASSERT_EQ(sink.putSamples(block.data(), N), N);
    // PTT is called between writing and closing; the line count below shows it added nothing to
    // the file.
    sink.PTT(true);
    EXPECT_TRUE(sink.close_Device());

    const QList<QByteArray> lines = readAll(home.file("Demo.out")).split('\n');
    // N lines plus the empty piece after the final line feed.
    ASSERT_EQ(lines.size(), N + 1);
    EXPECT_EQ(lines[0], "0.500000");
    EXPECT_EQ(lines[1], "-0.123457");
    for (int i = 0; i < N; ++i) {
        // Size minus the index of the point is 7: the point and six digits.
        ASSERT_EQ(lines[i].size() - lines[i].indexOf('.'), 7) << lines[i].toStdString();
        // 5e-7 is half a unit in the sixth decimal, the most that rounding to six places can lose.
        ASSERT_NEAR(lines[i].toDouble(), block[i], 5e-7) << i;
    }
    EXPECT_TRUE(lines[N].isEmpty());

    // 100000 bytes of filler must be gone once a new sink opens, so opening truncates rather than
    // appends.
    writeFile(home.file("Demo.out"), QByteArray(100000, 'x'));
    TextInput next(-1);
    ASSERT_TRUE(next.open_Device_write(&message));
    EXPECT_EQ(QFileInfo(home.file("Demo.out")).size(), 0);
}

TEST(TextDemo, SinkOutputFeedsBackAsTheSameSamples) {
    TempHome home;
    std::vector<double> block(N);
    for (int i = 0; i < N; ++i)
        block[i] = ((i * 37) % 2001 - 1000) / 1000.0;
    TextInput sink(-1);
    QString message;
    ASSERT_TRUE(sink.open_Device_write(&message));
    sink.putSamples(block.data(), N);
    sink.close_Device();

    TextInput source(-1);
    // The sink's file is read back through the same path as any demo source.
    openSource(source, home.file("Demo.out"));
    std::vector<double> back = readValues(source, N);
    for (int i = 0; i < N; ++i)
        ASSERT_NEAR(back[i], block[i], 5e-7) << i;
}

TEST(TextDemo, CommaDecimalLocaleStillReadsAndWritesDecimalPoints) {
    TempHome home;
    CommaLocale locale;
    ASSERT_TRUE(locale.active()) << "no comma-decimal locale (package locales needed)";
    ASSERT_EQ(std::atof("0.5"), 0.0); // the trap the demo files must not fall into

    writeFile(home.file("demo.txt"), "0.5\n-0.25\n");
    TextInput input(-1);
    openSource(input, home.file("demo.txt"));
    std::vector<double> v = readValues(input, 2);
    EXPECT_EQ(v[0], 0.5);
    EXPECT_EQ(v[1], -0.25);

    TextInput sink(-1);
    QString message;
    ASSERT_TRUE(sink.open_Device_write(&message));
    double out[] = {0.5, -0.123457};
    sink.putSamples(out, 2);
    sink.close_Device();
    // Both the values read and the file written use points, even though the C locale now formats
    // with commas.
    EXPECT_EQ(readAll(home.file("Demo.out")), "0.500000\n-0.123457\n");
}
