// scripts/install-deps.sh on a machine where every package seems missing: the fake dpkg-query,
// apt-get, node and npm of shims/ are all it finds on PATH, and what it asks of them is logged.
// The script runs from a copy of its folder beside a copy of tests/adif, so npm never
// installs into the source tree.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const QStringList programPackages = {"cmake",           "g++",           "make",
                                     "pkg-config",      "qt6-base-dev",  "libfftw3-dev",
                                     "portaudio19-dev", "libasound2-dev"};
const QStringList testPackages = {
    "libgtest-dev",     "libbenchmark-dev",   "clang-format", "minimodem", "sox",    "pulseaudio",
    "pulseaudio-utils", "libasound2-plugins", "alsa-utils",   "locales",   "python3"};
const QStringList nodePackages = {"nodejs", "npm"};

struct ScriptRun {
    int exitCode = -1;
    QString out;
    QString err;
};

class InstallDeps : public testing::Test {
protected:
    // Each test starts from a fresh temporary directory holding root/, with copies of the script
    // and the ADIF package files, and bin/, the only PATH the script gets. The dpkg-query, apt-get
    // and sudo shims are always linked; node and npm are linked only by the tests that want them.
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        // Without bash no run can start, so the fixture stops here rather than failing every
        // expectation later.
        ASSERT_FALSE(bash.isEmpty());
        const QDir source(KESTRO_SOURCE_DIR);
        QDir(tmp.path()).mkpath("root/scripts");
        QDir(tmp.path()).mkpath("root/tests/adif");
        QDir(tmp.path()).mkpath("bin");
        // The lock file is copied as well, because the first expected node call reads the pinned
        // parser version from it.
        for (const char* f :
             {"scripts/install-deps.sh", "tests/adif/package.json", "tests/adif/package-lock.json"})
            ASSERT_TRUE(QFile::copy(source.filePath(f), root(f))) << f;
        for (const char* tool : {"dpkg-query", "apt-get", "sudo"})
            putOnPath(tool);
    }

    // Paths under the copied tree, so an expected call such as "npm ci ... in <dir>" names the
    // copy and not the source.
    QString root(const QString& name) const { return tmp.filePath("root/" + name); }
    QString adifModules() const { return root("tests/adif/node_modules"); }

    // The link points at the shim in the source tree. QFile::link fails if the name already
    // exists, which is why the mode test removes bin/node and bin/npm before linking them again.
    void putOnPath(const QString& tool) const {
        ASSERT_TRUE(QFile::link(QDir(KESTRO_SOURCE_DIR).filePath("tests/scripts/shims/" + tool),
                                tmp.filePath("bin/" + tool)));
    }
    // Appends to the file that FAKE_INSTALLED names.
    void markInstalled(const QStringList& packages) const { append("installed", packages); }
    // The packages apt's simulation says `package` would remove.
    void removing(const QString& package, const QStringList& removed) const {
        // One line per package, e.g. "pulseaudio pipewire-audio pipewire-pulse".
        append("removes", {package + " " + removed.join(' ')});
    }

    ScriptRun run(const QString& mode) {
        // An empty environment rather than the system's, so PATH holds only bin/ and the script
        // finds nothing but the shims; the FAKE_ variables name the files the test and the shims
        // share.
        QProcessEnvironment env;
        env.insert("PATH", tmp.filePath("bin"));
        env.insert("FAKE_LOG", tmp.filePath("log"));
        env.insert("FAKE_INSTALLED", tmp.filePath("installed"));
        env.insert("FAKE_REMOVES", tmp.filePath("removes"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(bash, {root("scripts/install-deps.sh"), mode});
        ScriptRun r;
        // A run that does not finish within 60 s keeps exitCode at -1 and leaves both outputs
        // empty.
        if (!p.waitForFinished(60000))
            return r;
        // A crash reads as -1, so EXPECT_EQ(exitCode, 0) still fails for it.
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    // Each call the shims saw, one a line, as "tool arguments".
    QStringList calls() const {
        QFile f(tmp.filePath("log"));
        // No log file means no shim was called, which reads as no calls.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // SkipEmptyParts drops the empty piece after the final newline.
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    // One simulated install per package, in the given order.
    static QStringList simulations(const QStringList& packages) {
        QStringList s;
        for (const QString& p : packages)
            s << "apt-get install -s --no-install-recommends " + p;
        return s;
    }
    // One real install for all packages together, in the same order as the simulations.
    static QString installation(const QStringList& packages) {
        return "apt-get install -y --no-install-recommends --no-remove " + packages.join(' ');
    }

    QTemporaryDir tmp;
    const QString bash = QStandardPaths::findExecutable("bash");

private:
    // The file is opened for appending, so repeated markInstalled or removing calls add up. A
    // failed ASSERT returns only from this helper; the test goes on with the failure recorded.
    void append(const QString& name, const QStringList& lines) const {
        QFile f(tmp.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::Append));
        for (const QString& l : lines)
            f.write((l + '\n').toUtf8());
    }
};

// One joined string, so a mismatch prints the whole sequence of calls at once.
std::string text(const QStringList& lines) {
    return lines.join('\n').toStdString();
}

struct ModeCase {
    const char* mode;
    bool nodeOnPath;
    QStringList asked; // of apt, in the script's order
    bool parser;       // npm installs the ADIF parser
};

TEST_F(InstallDeps, EachModeAsksAptForItsOwnPackagesAloneAndOnlyTheTestsGetTheParser) {
    // Each mode runs with node on PATH and without. Only test mode without node adds nodejs and
    // npm to its apt request.
    const std::vector<ModeCase> cases = {
        {"program", true, programPackages, false},
        {"program", false, programPackages, false},
        {"test", true, programPackages + testPackages, true},
        {"test", false, programPackages + testPackages + nodePackages, true},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.nodeOnPath ? ", node on PATH" : ", no node"));
        // All four cases share one fixture, so each case first clears what the last one left: the
        // log, the installed list, the parser's node_modules and the node/npm links.
        QFile::remove(tmp.filePath("log"));
        QFile::remove(tmp.filePath("installed"));
        QDir(adifModules()).removeRecursively();
        QFile::remove(tmp.filePath("bin/node"));
        QFile::remove(tmp.filePath("bin/npm"));
        if (c.nodeOnPath) {
            putOnPath("node");
            putOnPath("npm");
        }

        const ScriptRun r = run(c.mode);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        // Expected order: one update, one simulation per package, one install of them all, then,
        // for the tests only, two node queries and npm ci.
        QStringList expected = QStringList{"apt-get update"} + simulations(c.asked);
        expected << installation(c.asked);
        if (c.parser) {
            // The first query reads the version the lock file pins; the second reads the installed
            // version, or '' when none is installed.
            expected << "node -p require('" + root("tests/adif") +
                            "/package-lock.json').packages['node_modules/adif-parser-ts'].version";
            expected << "node -p try { require('" + root("tests/adif") +
                            "/node_modules/adif-parser-ts/package.json').version } catch (e) "
                            "{ '' }";
            expected << "npm ci --no-audit --no-fund in " + root("tests/adif");
        }
        EXPECT_EQ(text(calls()), text(expected));
        EXPECT_EQ(QDir(adifModules()).exists(), c.parser);
    }
}

TEST_F(InstallDeps, WithEverythingInstalledAptIsNotAskedAndTheParserNotInstalledAgain) {
    putOnPath("node");
    putOnPath("npm");
    // With node on PATH, nodePackages are not needed, so marking these installed leaves nothing
    // missing.
    markInstalled(programPackages + testPackages);
    // This first run installs the parser, so the loop's runs find it already present; exactly one
    // npm call shows that it did.
    ASSERT_EQ(run("test").exitCode, 0);
    ASSERT_EQ(calls().filter("npm ").size(), 1);
    for (const char* mode : {"program", "test"}) {
        SCOPED_TRACE(mode);
        QFile::remove(tmp.filePath("log"));
        const ScriptRun r = run(mode);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        // When nothing is missing, neither mode may call apt-get at all, not even for an update.
        EXPECT_TRUE(calls().filter("apt-get").isEmpty()) << text(calls());
        EXPECT_TRUE(calls().filter("npm ").isEmpty()) << text(calls());
    }
}

TEST_F(InstallDeps, ATestPackageThatWouldRemoveAnotherIsLeftOutAndTheRestInstalled) {
    putOnPath("node");
    putOnPath("npm");
    // Only pulseaudio's simulation reports removals.
    removing("pulseaudio", {"pipewire-audio", "pipewire-pulse"});
    const ScriptRun r = run("test");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.split('\n').contains(
        "Leaving out pulseaudio (only tests use it): apt would remove pipewire-audio "
        "pipewire-pulse"))
        << r.out.toStdString();
    // The expected install keeps every other package in its order; removeOne drops only
    // pulseaudio.
    QStringList rest = programPackages + testPackages;
    rest.removeOne("pulseaudio");
    const QStringList asked = calls().filter("apt-get install -y");
    EXPECT_EQ(text(asked), installation(rest).toStdString());
    // Leaving out a test package does not stop the parser install.
    EXPECT_TRUE(QDir(adifModules()).exists());
}

TEST_F(InstallDeps, AProgramPackageThatWouldRemoveAnotherStopsBothModesBeforeInstalling) {
    putOnPath("node");
    putOnPath("npm");
    // portaudio19-dev is a program package, so both modes must fail.
    removing("portaudio19-dev", {"libjack-jackd2-dev"});
    for (const char* mode : {"program", "test"}) {
        SCOPED_TRACE(mode);
        QFile::remove(tmp.filePath("log"));
        const ScriptRun r = run(mode);
        // Any nonzero status passes. This message is expected on stderr, while the left-out test
        // package's message was expected on stdout.
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(r.err.split('\n').contains(
            "Not installing portaudio19-dev, which Kestro needs: apt would remove "
            "libjack-jackd2-dev"))
            << r.err.toStdString();
        // With no real install and no npm call, the script must stop before installing anything.
        EXPECT_TRUE(calls().filter("apt-get install -y").isEmpty()) << text(calls());
        EXPECT_TRUE(calls().filter("npm ").isEmpty()) << text(calls());
    }
}

} // namespace
