// The log as another program sees it: adif-parser-ts, run by node, reads the file the form
// wrote, and every field must come back as it was typed.

#include "FixedClock.h"
#include "FocusLineEdit.h"
#include "Parameter.h"
#include "QSOData.h"
#include "TempHome.h"
#include "TypeText.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

namespace {

using Record = std::map<QString, QString>;

// The parser's package directory; KESTRO_ADIF_PARSER points elsewhere (a test of the skip).
QString parserDir() {
    // qEnvironmentVariable gives an empty string both when the variable is unset and when it is
    // set empty, so either way the installed package is used.
    const QString dir = qEnvironmentVariable("KESTRO_ADIF_PARSER");
    return dir.isEmpty() ? QStringLiteral(KESTRO_ADIF_READER "/node_modules/adif-parser-ts") : dir;
}

// Why node cannot load the parser; empty when it can.
QString parserProblem() {
    // findExecutable searches PATH; an empty result means there is no node to run, and the test
    // then skips instead of failing.
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty())
        return QStringLiteral("node is not installed");
    QProcess probe;
    // With -e, process.argv[1] is the first argument after the script, so node loads the package
    // directory and exits non-zero if it cannot.
    probe.start(node,
                {QStringLiteral("-e"), QStringLiteral("require(process.argv[1])"), parserDir()});
    // waitForFinished is false both on a failed start and after 30 s without an exit, and
    // errorString tells which happened.
    if (!probe.waitForFinished(30000))
        return QStringLiteral("node did not start or did not finish: ") + probe.errorString();
    // A crash and a non-zero exit code both count as failing to load.
    if (probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0) {
        const QStringList lines =
            QString::fromLocal8Bit(probe.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
        // The first stderr line that contains "Error" is taken as the reason, else the first line.
        // value(0) is empty when stderr was empty.
        const QStringList errors = lines.filter(QStringLiteral("Error"));
        return QStringLiteral("node cannot load ") + parserDir() + ": " +
               (errors.isEmpty() ? lines.value(0) : errors.first()).trimmed();
    }
    return QString();
}

// The records of an ADIF file as the independent parser reads them.
std::vector<Record> readWithParser(const QString& file) {
    // read-adif.js is given the parser directory and the log path, and prints a JSON object with
    // "header" and "records".
    const QString reader = QStringLiteral(KESTRO_ADIF_READER);
    QProcess node;
    node.start(QStandardPaths::findExecutable(QStringLiteral("node")),
               {reader + QStringLiteral("/read-adif.js"), parserDir(), file});
    // EXPECT rather than ASSERT, because the function returns a value. A failed run leaves stdout
    // empty, fromJson then gives an empty object, and the record count check in the test fails.
    EXPECT_TRUE(node.waitForFinished(30000));
    EXPECT_EQ(node.exitCode(), 0) << node.readAllStandardError().toStdString();
    const QJsonObject parsed = QJsonDocument::fromJson(node.readAllStandardOutput()).object();
    // isNull holds only for a JSON null; a missing key gives Undefined instead.
    EXPECT_TRUE(parsed.value(QStringLiteral("header")).isNull()) << "the log has no header";
    std::vector<Record> records;
    for (const QJsonValue& r : parsed.value(QStringLiteral("records")).toArray()) {
        Record record;
        const QJsonObject fields = r.toObject();
        // Every value is taken as a string, so a non-string value becomes empty. Because Record is
        // a std::map, comparison ignores the order of the fields.
        for (auto it = fields.begin(); it != fields.end(); ++it)
            record[it.key()] = it.value().toString();
        records.push_back(record);
    }
    return records;
}

// Focus comes first so the keys reach this edit; Return commits it, since the form takes a field
// only on a commit.
void type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->clear();
    typeText(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

TEST(AdifReader, ReadsBackEveryFieldOfTheWrittenLogNonAsciiIncluded) {
    // A missing node or parser skips the test and says how to install them, instead of failing it.
    if (const QString problem = parserProblem(); !problem.isEmpty())
        GTEST_SKIP() << problem.toStdString()
                     << "; the log is not read back by an independent ADIF parser. Install it "
                        "with: cd " KESTRO_ADIF_READER " && npm ci (or scripts/install-deps.sh, "
                        "which also installs node)";

    // The log goes into the temporary home. The own call becomes OPERATOR, and the fixed clock
    // makes every qso_date 20260304.
    TempHome home;
    settings = Parameter();
    settings.Callsign = QStringLiteral("DK2XY");
    FixedClock clock(QDateTime(QDate(2026, 3, 4), QTime(12, 0)));
    QSOData form;
    form.show();
    form.activateWindow();
    // Without an active window, setFocus and the key clicks would not reach the edits.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    struct Contact {
        const char *call, *name, *qth, *locator, *frequency, *his, *mine, *time;
    };
    // Empty strings leave a field out of the record. "9:05" becomes time_on 0905, "20m" is not a
    // number and goes into band, 144174 is at least 1000 and so is read as kHz, giving 144.174,
    // and 14.070 is below 1000 and kept as MHz. The names are typed but never expected back.
    const Contact contacts[] = {
        {"DL1ABC", "Jürgen", "Zürich", "JN47", "14.070", "599", "579", "9:05"},
        {"SP9XYZ", "Łukasz", "Kraków", "", "20m", "", "", ""},
        {"JA1ABC", "ひろし", "東京", "PM95", "", "", "", "23:59"},
        {"OK1XYZ", "", "", "", "144174", "", "", ""},
    };
    const std::vector<Record> expected = {
        {{"call", "DL1ABC"},
         {"operator", "DK2XY"},
         {"qth", "Zürich"},
         {"gridsquare", "JN47"},
         {"freq", "14.070"},
         {"qso_date", "20260304"},
         {"time_on", "0905"},
         {"rst_sent", "599"},
         {"rst_rcvd", "579"}},
        {{"call", "SP9XYZ"},
         {"operator", "DK2XY"},
         {"qth", "Kraków"},
         {"band", "20m"},
         {"qso_date", "20260304"}},
        {{"call", "JA1ABC"},
         {"operator", "DK2XY"},
         {"qth", "東京"},
         {"gridsquare", "PM95"},
         {"qso_date", "20260304"},
         {"time_on", "2359"}},
        {{"call", "OK1XYZ"}, {"operator", "DK2XY"}, {"freq", "144.174"}, {"qso_date", "20260304"}},
    };
    // Same order as the members of Contact and the values array below, which the index loop relies
    // on.
    FocusLineEdit* const edits[] = {form.RemoteCallsign, form.OPName, form.QTHName, form.Loc,
                                    form.QSOFrequency,   form.HisRST, form.MineRST, form.QSOTime};
    for (const Contact& c : contacts) {
        const char* values[] = {c.call,      c.name, c.qth,  c.locator,
                                c.frequency, c.his,  c.mine, c.time};
        for (int i = 0; i < 8; ++i)
            type(edits[i], QString::fromUtf8(values[i]));
        // Each field was committed with Return, so every Save appends one record.
        QTest::mouseClick(form.Save, Qt::LeftButton);
    }

    const std::vector<Record> records = readWithParser(home.file(QStringLiteral("QSOData.adif")));
    ASSERT_EQ(records.size(), expected.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i], expected[i]);
    }
    // The global settings are reset so that later tests do not inherit the call DK2XY.
    settings = Parameter();
}
