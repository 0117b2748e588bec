/*
 * Exercises ConfigFile, which writes the window geometry, the application font, a colour list,
 * three parallel macro lists and the fields of the global settings to KestroConfig.xml in a
 * temporary home, and reads them back. The fixture owns the window, the colour vector and the
 * lists, and config() builds a fresh ConfigFile over them for every read or write. Only the file,
 * the global settings, the application font and those containers carry state from one call to the
 * next. Reads add colours to the vector and change settings in place, so tests reset whatever they
 * compare before reading again. Beyond the round trip, the tests pin down how bad values fall back
 * or are clamped, and how oversized or non-regular files are refused with a single warning.
 */
#include "ConfigFile.h"
#include "ModalCatcher.h"
#include "Parameter.h"
#include "TempHome.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// A configuration file and the window, colours and macro lists it is read into.
class ConfigFileTest : public testing::Test {
protected:
    // Starts each test from default settings and saves the application font, because several tests
    // replace it through QApplication::setFont.
    void SetUp() override {
        settings = Parameter();
        AppFont = QApplication::font();
    }
    // A read stores its font in settings.Font, and later reads change that same object instead of
    // replacing it. It is deleted here, before settings is overwritten, and the saved application
    // font is put back.
    void TearDown() override {
        delete settings.Font;
        settings = Parameter();
        QApplication::setFont(AppFont);
    }

    // Builds a new ConfigFile on each call, so no object outlives a single read or write. The
    // lists are passed in the order names, definitions, accelerators, and the tests expect that
    // order throughout.
    ConfigFile config() {
        return ConfigFile(Window, Colours, {&Names, &Definitions, &Accelerators});
    }

    // Overwrites the config file in the temporary home with the given bytes and reads it with a
    // fresh ConfigFile. The read result is turned into a bool, so any failed read gives false.
    bool readDocument(const QByteArray& xml) {
        Home.write(QStringLiteral("KestroConfig.xml"), xml);
        return config().read();
    }

    // One element under its group, read into default settings.
    bool readOperating(const QByteArray& inner) {
        return readDocument("<Parameters><Operating>" + inner + "</Operating></Parameters>");
    }
    // Same as readOperating, for an element under the WindowsParameter group.
    bool readWindow(const QByteArray& inner) {
        return readDocument("<Parameters><WindowsParameter>" + inner +
                            "</WindowsParameter></Parameters>");
    }

    // Gives an empty array when the file cannot be opened, so a missing file reads the same as an
    // empty one.
    QByteArray fileContents() const {
        QFile f(Home.file(QStringLiteral("KestroConfig.xml")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TempHome Home{TempHome::WithoutConfig};
    QWidget Window;
    std::vector<QColor> Colours;
    QStringList Names;
    QStringList Definitions;
    QStringList Accelerators;
    // Application font saved in SetUp and restored in TearDown.
    QFont AppFont;
};

} // namespace

TEST_F(ConfigFileTest, EveryElementComesBackAsWritten) {
    settings.MinimumWindowWidth = 700;
    settings.MinimumWindowHeight = 560;
    settings.StatusBarHeight = 24;
    settings.DemoMode = false;
    settings.DemoTypeNumber = 1;
    settings.Callsign = QStringLiteral("DL0ABC/p");
    settings.PTTDevice = QStringLiteral("/dev/ttyUSB0");
    // XML special characters and quotes must survive escaping in an attribute value.
    settings.QsoFile = QStringLiteral("log <&> \"book\".adif");
    settings.Timeoffset = 13;
    settings.Slashed0 = true;
    // The device counts bound the stored selections: a read drops an index that is not below its
    // count. With three inputs and two outputs, indices 2 and 1 are kept.
    settings.NumberOfInputDevices = 3;
    settings.NumberOfOutputDevices = 2;
    settings.InputDevice = 2;
    settings.OutputDevice = 1;
    settings.InputVolume = 17;
    settings.OutputVolume = 99;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    // The font is taken from the application font, not from settings, when writing.
    QApplication::setFont(font);
    Window.resize(781, 622);
    Window.move(40, 55);
    Colours = {QColor(1, 2, 3), QColor(255, 128, 0)};
    // A non-ASCII name checks that the text encoding round-trips.
    Names = {QStringLiteral("CQ"), QStringLiteral("Größe")};
    Definitions = {QStringLiteral("cq cq de @CALLSIGN@ <k> & \"x\"\nline 2"),
                   QStringLiteral("73 @TX@")};
    // An empty accelerator still takes its place, so the three lists stay the same length.
    Accelerators = {QStringLiteral("F1"), QString()};
    config().write();

    const QByteArray text = fileContents();
    EXPECT_FALSE(text.startsWith("<?xml"));
    EXPECT_TRUE(text.startsWith("<!DOCTYPE KestroConfiguration>"));
    // The groups must appear in this order. Because last starts at -1 and indexOf gives -1 for a
    // missing group, each check also proves that its group is present.
    const char* groups[] = {"<WindowsParameter", "<Colors", "<Mode", "<Operating", "<Macros"};
    qsizetype last = -1;
    for (const char* g : groups) {
        SCOPED_TRACE(g);
        EXPECT_GT(text.indexOf(g), last);
        last = text.indexOf(g);
    }

    // The written values are copied here, because settings and the containers are reset below so
    // the read has to restore them.
    const Parameter written = settings;
    const std::vector<QColor> colours = Colours;
    const QStringList names = Names, definitions = Definitions, accelerators = Accelerators;
    settings = Parameter();
    // The counts are set again because reading checks InputDevice and OutputDevice against them;
    // left at their defaults, the saved selections could be discarded.
    settings.NumberOfInputDevices = 3;
    settings.NumberOfOutputDevices = 2;
    Colours.clear();
    Names.clear();
    Definitions.clear();
    Accelerators.clear();
    // A fresh window proves that size and position come from the file and not from the widget that
    // was written.
    QWidget window;
    ASSERT_TRUE(ConfigFile(window, Colours, {&Names, &Definitions, &Accelerators}).read());

    EXPECT_EQ(settings.MinimumWindowWidth, 700);
    EXPECT_EQ(settings.MinimumWindowHeight, 560);
    EXPECT_EQ(settings.StatusBarHeight, 24);
    EXPECT_EQ(window.size(), QSize(781, 622));
    EXPECT_EQ(window.pos(), QPoint(40, 55));
    ASSERT_NE(settings.Font, nullptr);
    EXPECT_EQ(settings.Font->family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(settings.Font->pixelSize(), 13);
    EXPECT_EQ(Colours, colours);
    EXPECT_EQ(settings.DemoMode, written.DemoMode);
    EXPECT_EQ(settings.DemoTypeNumber, written.DemoTypeNumber);
    EXPECT_EQ(settings.Callsign, written.Callsign);
    EXPECT_EQ(settings.PTTDevice, written.PTTDevice);
    EXPECT_EQ(settings.QsoFile, written.QsoFile);
    EXPECT_EQ(settings.Timeoffset, written.Timeoffset);
    EXPECT_EQ(settings.Slashed0, written.Slashed0);
    EXPECT_EQ(settings.InputDevice, written.InputDevice);
    EXPECT_EQ(settings.OutputDevice, written.OutputDevice);
    EXPECT_EQ(settings.InputVolume, written.InputVolume);
    EXPECT_EQ(settings.OutputVolume, written.OutputVolume);
    EXPECT_EQ(Names, names);
    EXPECT_EQ(Definitions, definitions);
    EXPECT_EQ(Accelerators, accelerators);
}

TEST_F(ConfigFileTest, FontChosenInPointsComesBackInPointsAndPixelsStayPixels) {
    const struct {
        bool points;
        int size;
        const char* written;
    } cases[] = {
        {true, 12, "PointSize=\"12\""}, {true, 14, "PointSize=\"14\""}, {false, 13, "Size=\"13\""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        QFont font(QStringLiteral("DejaVu Serif"));
        if (c.points)
            font.setPointSize(c.size);
        else
            font.setPixelSize(c.size);
        QApplication::setFont(font);
        config().write();
        const QByteArray text = fileContents();
        EXPECT_TRUE(text.contains(c.written));
        // Older readers still find the size they always read.
        EXPECT_TRUE(text.contains("Size=\"" + QByteArray::number(c.size) + "\""));
        // PointSize is written only when the font was chosen in points.
        EXPECT_EQ(text.contains("PointSize"), c.points);
        ASSERT_TRUE(config().read());
        // QFont reports -1 for the unit that was not set, so a font read back in points has
        // pixelSize -1, and the reverse.
        EXPECT_EQ(settings.Font->pointSize(), c.points ? c.size : -1);
        EXPECT_EQ(settings.Font->pixelSize(), c.points ? -1 : c.size);
    }
}

TEST_F(ConfigFileTest, UnsetSelectionsAndEmptyListsAreLeftOut) {
    // With default settings and empty colours and lists, the write leaves out the device
    // selections and the Colors and Macros groups.
    config().write();
    const QByteArray text = fileContents();
    EXPECT_FALSE(text.contains("InputDevice"));
    EXPECT_FALSE(text.contains("OutputDevice"));
    EXPECT_FALSE(text.contains("<Colors"));
    EXPECT_FALSE(text.contains("<Macros"));
}

TEST_F(ConfigFileTest, MissingUnreadableOrMalformedFileAppliesNothing) {
    const char* cases[] = {"missing", "malformed", "empty"};
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        // The file is removed at the start of each case, so the "missing" case has no file and the
        // other cases start clean.
        QFile::remove(Home.file(QStringLiteral("KestroConfig.xml")));
        const QByteArray name(c);
        if (name == "malformed")
            Home.write(QStringLiteral("KestroConfig.xml"),
                       "<Parameters><Operating><Callsign>DL1X</Callsign></Parameters>");
        else if (name == "empty")
            Home.write(QStringLiteral("KestroConfig.xml"), "");
        EXPECT_FALSE(config().read());
        EXPECT_EQ(settings.Callsign, QString());
    }
}

TEST_F(ConfigFileTest, AnyRootIsReadAndHomeBecomesCurrent) {
    // The current directory is moved away first, so the change that read makes to it can be seen.
    QDir::setCurrent(QDir::tempPath());
    // The root element is not checked: a Mode element under any root is applied.
    ASSERT_TRUE(readDocument("<Other><Mode DemoMode=\"false\"/></Other>"));
    EXPECT_FALSE(settings.DemoMode);
    // Both sides are compared in canonical form, since the temporary path may go through symbolic
    // links.
    EXPECT_EQ(QDir::currentPath(), QDir(Home.path()).canonicalPath());
}

TEST_F(ConfigFileTest, WindowValuesOutsideTheirTestsAreIgnored) {
    struct Case {
        const char* inner;
        int minimumWidth;
        QSize size;
        QPoint pos;
    };
    const QSize start(300, 200);
    const QPoint origin(7, 9);
    // The minimum width counts only when it is a positive integer; otherwise the default of 640
    // stays. A position is applied only when both coordinates are zero or greater, so a negative X
    // also discards a valid Y. A size needs both width and height.
    const Case cases[] = {
        {"<MinimumWindowWidth Value=\"0\"/>", 640, start, origin},
        {"<MinimumWindowWidth Value=\"-5\"/>", 640, start, origin},
        {"<MinimumWindowWidth Value=\"abc\"/>", 640, start, origin},
        {"<MinimumWindowWidth/>", 640, start, origin},
        {"<MinimumWindowWidth Value=\"800\"/>", 800, start, origin},
        {"<Xpos Value=\"0\"/><Ypos Value=\"0\"/>", 640, start, QPoint(0, 0)},
        {"<Xpos Value=\"-10\"/><Ypos Value=\"20\"/>", 640, start, origin},
        {"<WindowWidth Value=\"900\"/>", 640, start, origin},
        {"<WindowWidth Value=\"780\"/><WindowHeight Value=\"700\"/>", 640, QSize(780, 700), origin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inner);
        // Settings and window are reset in each case, so one case cannot leak into the next.
        settings = Parameter();
        Window.resize(start);
        Window.move(origin);
        ASSERT_TRUE(readWindow(c.inner));
        EXPECT_EQ(settings.MinimumWindowWidth, c.minimumWidth);
        EXPECT_EQ(Window.size(), c.size);
        EXPECT_EQ(Window.pos(), c.pos);
    }
}

TEST_F(ConfigFileTest, FontSizeIsKeptBetweenTenAndFortyPixels) {
    const struct {
        const char* inner;
        int pixels;
    } cases[] = {
        {"<Font Name=\"Sans\" Size=\"4\"/>", 10},   {"<Font Name=\"Sans\" Size=\"-1\"/>", 10},
        {"<Font Name=\"Sans\" Size=\"big\"/>", 10}, {"<Font Name=\"Sans\"/>", 10},
        {"<Font Name=\"Sans\" Size=\"14\"/>", 14},  {"<Font Name=\"Sans\" Size=\"1000000\"/>", 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inner);
        ASSERT_TRUE(readWindow(c.inner));
        ASSERT_NE(settings.Font, nullptr);
        EXPECT_EQ(settings.Font->pixelSize(), c.pixels);
    }
    const struct {
        const char* inner;
        int points;
    } pointCases[] = {{"<Font Name=\"Sans\" Size=\"12\" PointSize=\"12\"/>", 12},
                      {"<Font Name=\"Sans\" Size=\"4\" PointSize=\"4\"/>", 8},
                      {"<Font Name=\"Sans\" PointSize=\"1000\"/>", 30}};
    for (const auto& c : pointCases) {
        SCOPED_TRACE(c.inner);
        ASSERT_TRUE(readWindow(c.inner));
        EXPECT_EQ(settings.Font->pointSize(), c.points);
        EXPECT_EQ(settings.Font->pixelSize(), -1);
    }
    // A point size that is no number leaves the pixels of "Size".
    ASSERT_TRUE(readWindow("<Font Name=\"Sans\" Size=\"12\" PointSize=\"x\"/>"));
    EXPECT_EQ(settings.Font->pixelSize(), 12);
    // The one font object is kept and changed, never replaced.
    const QFont* first = settings.Font;
    ASSERT_TRUE(readWindow("<Font Name=\"Serif\" Size=\"12\"/>"));
    EXPECT_EQ(settings.Font, first);
    EXPECT_EQ(settings.Font->family(), QStringLiteral("Serif"));
}

TEST_F(ConfigFileTest, OperatingValuesOfTheWrongKindTakeTheirDefaults) {
    struct Case {
        const char* inner;
        // A pointer to member lets one loop check a different int field in each case.
        int Parameter::*field;
        int expected;
    };
    // A missing or non-numeric value gives 0, and so does 12.5, which is not an integer. A
    // negative Timeoffset and a volume of 150 are kept as given. A device index outside 0 to
    // count-1 becomes -1, while an element with no Value gives 0.
    const Case cases[] = {
        {"<Timeoffset/>", &Parameter::Timeoffset, 0},
        {"<Timeoffset Value=\"x\"/>", &Parameter::Timeoffset, 0},
        {"<Timeoffset Value=\"-9\"/>", &Parameter::Timeoffset, -9},
        {"<InputDevice Value=\"3\"/>", &Parameter::InputDevice, -1},
        {"<InputDevice Value=\"-2\"/>", &Parameter::InputDevice, -1},
        {"<InputDevice Value=\"1\"/>", &Parameter::InputDevice, 1},
        {"<OutputDevice Value=\"2\"/>", &Parameter::OutputDevice, -1},
        {"<OutputDevice/>", &Parameter::OutputDevice, 0},
        {"<InputVolume Value=\"12.5\"/>", &Parameter::InputVolume, 0},
        {"<OutputVolume Value=\"150\"/>", &Parameter::OutputVolume, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inner);
        settings = Parameter();
        // Two devices each way, so only indices 0 and 1 are valid selections.
        settings.NumberOfInputDevices = 2;
        settings.NumberOfOutputDevices = 2;
        ASSERT_TRUE(readOperating(c.inner));
        EXPECT_EQ(settings.*c.field, c.expected);
    }
}

TEST_F(ConfigFileTest, FlagsAreOnOnlyForLowerCaseTrue) {
    const struct {
        const char* xml;
        bool demoMode;
        bool slashed;
    } cases[] = {
        {"<Parameters><Mode DemoMode=\"TRUE\"/></Parameters>", false, false},
        {"<Parameters><Mode DemoMode=\"false\"/></Parameters>", false, false},
        {"<Parameters><Mode/></Parameters>", true, false},
        {"<Parameters><Operating><Slashed0 Value=\"true\"/></Operating></Parameters>", true, true},
        {"<Parameters><Operating><Slashed0 Value=\"1\"/></Operating></Parameters>", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        settings = Parameter();
        ASSERT_TRUE(readDocument(c.xml));
        EXPECT_EQ(settings.DemoMode, c.demoMode);
        EXPECT_EQ(settings.Slashed0, c.slashed);
    }
}

TEST_F(ConfigFileTest, DemoFileTypeIsKeptToTheTwoKnownTypes) {
    const struct {
        const char* value;
        int type;
    } cases[] = {{"0", 0}, {"1", 1}, {"7", 1}, {"-3", 0}, {"text", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_TRUE(readDocument(QByteArray("<Parameters><Mode DemoTypeNumber=\"") + c.value +
                                 "\"/></Parameters>"));
        EXPECT_EQ(settings.DemoTypeNumber, c.type);
    }
}

TEST_F(ConfigFileTest, ColoursAreAppendedAndOutOfRangeOnesStayInvalid) {
    // A colour that is already present checks that reading appends to the vector instead of
    // replacing it.
    Colours = {QColor(9, 9, 9)};
    // Any element name under Colors counts as a colour. A component above 255 gives an invalid
    // colour that still keeps its place, a missing component counts as 0, and an empty second
    // Colors group adds nothing.
    ASSERT_TRUE(readDocument("<Parameters><Colors><Color r=\"300\" g=\"1\" b=\"1\"/>"
                             "<Any r=\"10\" g=\"20\"/></Colors><Colors/></Parameters>"));
    ASSERT_EQ(Colours.size(), 3u);
    EXPECT_EQ(Colours[0], QColor(9, 9, 9));
    EXPECT_FALSE(Colours[1].isValid());
    EXPECT_EQ(Colours[2], QColor(10, 20, 0));
}

TEST_F(ConfigFileTest, IncompleteMacrosAreSkippedAndTheListsStayParallel) {
    // A macro element of any name is taken only when it has both a Name and a Definition, even
    // empty ones. The last Name wins, and a missing Accelerator gives an empty string. Each macro
    // taken appends to all three lists at once.
    ASSERT_TRUE(readDocument("<Parameters><Macros>"
                             "<Macro><Name>A</Name><Definition>a</Definition></Macro>"
                             "<Macro><Definition>no name</Definition></Macro>"
                             "<Macro><Name>no text</Name></Macro>"
                             "<Macro/>"
                             "<M><Name>B</Name><Name>B2</Name><Definition>b</Definition>"
                             "<Accelerator>F2</Accelerator></M>"
                             "<Macro><Name>C</Name><Definition>  \n </Definition></Macro>"
                             "</Macros></Parameters>"));
    EXPECT_EQ(Names, (QStringList{"A", "B2", "C"}));
    // The whitespace-only definition of C comes back empty.
    EXPECT_EQ(Definitions, (QStringList{"a", "b", ""}));
    EXPECT_EQ(Accelerators, (QStringList{"", "F2", ""}));
}

TEST_F(ConfigFileTest, CharactersXmlCannotHoldAreDroppedSoTheFileStaysReadable) {
    // Control characters other than tab are dropped, so the written file can be parsed again; the
    // tab in the definition is kept.
    settings.Callsign = QStringLiteral("DL1\x01X");
    Names = {QStringLiteral("bell\x07")};
    Definitions = {QStringLiteral("tab\tand\x1b escape")};
    Accelerators = {QString()};
    config().write();
    settings = Parameter();
    Names.clear();
    Definitions.clear();
    Accelerators.clear();
    ASSERT_TRUE(config().read());
    EXPECT_EQ(settings.Callsign, QStringLiteral("DL1X"));
    EXPECT_EQ(Names, QStringList{"bell"});
    EXPECT_EQ(Definitions, QStringList{"tab\tand escape"});
}

TEST_F(ConfigFileTest, ALongerOldFileIsReplacedWhole) {
    // A 20004-byte old file is longer than anything written here. The new file ending in the
    // closing root tag and coming out shorter shows that it was truncated and not overwritten in
    // place.
    Home.write(QStringLiteral("KestroConfig.xml"), QByteArray(20000, ' ') + "<x/>");
    config().write();
    const QByteArray text = fileContents();
    EXPECT_LT(text.size(), 20000);
    EXPECT_TRUE(text.trimmed().endsWith("</Parameters>"));
}

TEST_F(ConfigFileTest, WindowSizesAreKeptWithinTheScreenAndAWindowOffItComesBack) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize start(300, 200);
    struct Case {
        const char* inner;
        QSize size;
        QSize minimum;
        int statusBar;
    };
    const QSize defaults(640, 540);
    // The size is clamped to the screen's available area, and INT_MAX does not overflow. The
    // minimum size is capped at the screen size, and the status bar height at a tenth of the
    // screen height. The defaults are 640 by 540 and a status bar of 20.
    const Case cases[] = {
        {"<WindowWidth Value=\"2147483647\"/><WindowHeight Value=\"2147483647\"/>", screen.size(),
         defaults, 20},
        {"<WindowWidth Value=\"20000\"/><WindowHeight Value=\"300\"/>", QSize(screen.width(), 300),
         defaults, 20},
        {"<MinimumWindowWidth Value=\"2147483647\"/><MinimumWindowHeight Value=\"2147483647\"/>",
         start, screen.size(), 20},
        {"<MinimumWindowHeight Value=\"1000000\"/>", start, QSize(640, screen.height()), 20},
        {"<StatusBarHeight Value=\"1000000\"/>", start, defaults, screen.height() / 10},
        {"<StatusBarHeight Value=\"30\"/>", start, defaults, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inner);
        settings = Parameter();
        Window.resize(start);
        ASSERT_TRUE(readWindow(c.inner));
        EXPECT_EQ(Window.size(), c.size);
        EXPECT_EQ(QSize(settings.MinimumWindowWidth, settings.MinimumWindowHeight), c.minimum);
        EXPECT_EQ(settings.StatusBarHeight, c.statusBar);
    }

    const struct {
        const char* inner;
        QPoint pos;
    } places[] = {
        {"<Xpos Value=\"100000\"/><Ypos Value=\"100000\"/>",
         QPoint(screen.right() + 1 - 300, screen.bottom() + 1 - 200)},
        {"<Xpos Value=\"2147483647\"/><Ypos Value=\"10\"/>", QPoint(screen.right() + 1 - 300, 10)},
        {"<Xpos Value=\"40\"/><Ypos Value=\"30\"/>", QPoint(40, 30)},
    };
    for (const auto& p : places) {
        SCOPED_TRACE(p.inner);
        Window.resize(start);
        ASSERT_TRUE(readWindow(p.inner));
        EXPECT_EQ(Window.pos(), p.pos);
        EXPECT_TRUE(screen.contains(Window.geometry()));
    }
}

TEST_F(ConfigFileTest, FilesBeyondTheLimitsAreRefusedAndSetAsideWhole) {
    // Each case breaks a single limit. The deep case has 100001 nesting levels. The million-colour
    // case is 26 bytes per element, about 26 MB, so the size limit is hit before the colour count.
    // The many-colours and many-macros cases are one above a count of 1000.
    const QByteArray deep = "<Parameters>" + QByteArray("<a>").repeated(100000) +
                            QByteArray("</a>").repeated(100000) + "</Parameters>";
    // The Callsign comes before the padding, so an empty Callsign afterwards shows that the size
    // check runs before anything is applied.
    const QByteArray big = "<Parameters><Operating><Callsign>DL1X</Callsign></Operating>" +
                           QByteArray(4 * 1024 * 1024, ' ') + "</Parameters>";
    const QByteArray colours = "<Parameters><Colors>" +
                               QByteArray("<Color r=\"1\" g=\"2\" b=\"3\"/>").repeated(1000000) +
                               "</Colors></Parameters>";
    const QByteArray manyShort =
        "<Parameters><Other>" + QByteArray("<C/>").repeated(25000) + "</Other></Parameters>";
    const QByteArray manyColours =
        "<Parameters><Colors>" + QByteArray("<C/>").repeated(1001) + "</Colors></Parameters>";
    const QByteArray manyMacros = "<Parameters><Macros>" +
                                  QByteArray("<M><Name/><Definition/></M>").repeated(1001) +
                                  "</Macros></Parameters>";
    const struct {
        const char* what;
        const QByteArray& contents;
        const char* reason;
    } cases[] = {
        {"deep", deep, "nested more than 16 levels deep"},
        {"big", big, "larger than 4 MiB"},
        {"a million colours", colours, "larger than 4 MiB"},
        {"many short elements", manyShort, "more than 20000 elements"},
        {"many colours", manyColours, "more than 1000 colours"},
        {"many macros", manyMacros, "more than 1000 macros"},
    };
    // Each refused file is moved aside under a new name, and earlier ones stay. The first becomes
    // .refused and later ones .refused-2, .refused-3 and so on, following this running count.
    int refused = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        settings = Parameter();
        Colours.clear();
        Home.write(QStringLiteral("KestroConfig.xml"), c.contents);
        ModalCatcher catcher;
        EXPECT_EQ(config().read(), ConfigFile::Refused);
        ++refused;
        const QString aside = Home.file(QStringLiteral("KestroConfig.xml.refused") +
                                        (refused > 1 ? QStringLiteral("-%1").arg(refused) : ""));
        // A refusal shows exactly one modal box, captioned Kestro, that names the reason and the
        // aside path. The original file is gone and its bytes are kept unchanged in the aside
        // copy.
        EXPECT_EQ(catcher.count(), 1);
        EXPECT_EQ(catcher.caption(), "Kestro");
        EXPECT_TRUE(catcher.text().contains(c.reason)) << catcher.text().toStdString();
        EXPECT_TRUE(catcher.text().contains(aside)) << catcher.text().toStdString();
        EXPECT_FALSE(QFile::exists(Home.file(QStringLiteral("KestroConfig.xml"))));
        QFile kept(aside);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_TRUE(kept.readAll() == c.contents);
        EXPECT_EQ(settings.Callsign, QString());
        EXPECT_TRUE(Colours.empty());
    }
    // At the limits the file is read.
    Home.write(QStringLiteral("KestroConfig.xml"),
               "<Parameters>" + QByteArray("<a>").repeated(15) + QByteArray("</a>").repeated(15) +
                   "<Colors>" + QByteArray("<C/>").repeated(1000) + "</Colors><Macros>" +
                   QByteArray("<M><Name/><Definition/></M>").repeated(1000) + "</Macros>" +
                   "<Other>" + QByteArray("<C/>").repeated(14900) + "</Other></Parameters>");
    EXPECT_EQ(config().read(), ConfigFile::Read);
    EXPECT_EQ(Colours.size(), 1000u);
    // Names is full here even though it was never cleared, because none of the refused files added
    // anything to it.
    EXPECT_EQ(Names.size(), 1000);
    // What was read is written so that the next start reads it again.
    config().write();
    // The containers are cleared because a read adds to them, and the second read must produce
    // exactly 1000 of each again.
    Colours.clear();
    Names.clear();
    Definitions.clear();
    Accelerators.clear();
    EXPECT_EQ(config().read(), ConfigFile::Read);
    EXPECT_EQ(Colours.size(), 1000u);
    EXPECT_EQ(Names.size(), 1000);
}

TEST_F(ConfigFileTest, ANonRegularFileIsNamedInAWarningAndNeitherReadNorReplaced) {
    const QString path = Home.file(QStringLiteral("KestroConfig.xml"));
    const struct {
        const char* what;
        bool fifo;
    } cases[] = {{"FIFO", true}, {"directory", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.fifo)
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            ASSERT_TRUE(QDir(Home.path()).mkdir(QStringLiteral("KestroConfig.xml")));
        {
            ModalCatcher catcher;
            // The file is refused where it stands and not moved aside. read has to check the file
            // type before opening it, since opening a FIFO for reading with no writer blocks.
            EXPECT_EQ(config().read(), ConfigFile::RefusedInPlace);
            EXPECT_EQ(catcher.count(), 1);
            EXPECT_TRUE(catcher.text().contains(path)) << catcher.text().toStdString();
            EXPECT_TRUE(catcher.text().contains("not a regular file"));
        }
        {
            ModalCatcher catcher;
            // Writing is refused with this exact message, and the path is left as it was.
            config().write();
            EXPECT_EQ(catcher.count(), 1);
            EXPECT_EQ(catcher.text(), "Could not write KestroConfig.xml in home directory\n"
                                      "It is not a regular file.\n");
        }
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
        // stat confirms that the FIFO or directory was neither replaced nor removed.
        EXPECT_EQ(c.fifo ? S_ISFIFO(info.st_mode) : S_ISDIR(info.st_mode), true);
        // Both calls run in every case, and only the one that matches the kind of path can
        // succeed. This frees the path for the next case.
        QFile::remove(path);
        QDir(Home.path()).rmdir(QStringLiteral("KestroConfig.xml"));
    }
}

TEST_F(ConfigFileTest, OverlongTextsAreCutToTheirBounds) {
    // Latin-1 'A' is one byte, so the seven 100000-character fields come to about 700000 bytes,
    // below the 4 MiB limit, and each one reaches its own cut.
    const QString longText(100000, QLatin1Char('A'));
    const QByteArray a = longText.toLatin1();
    ASSERT_TRUE(readDocument("<Parameters><WindowsParameter><Font Name=\"" + a +
                             "\" Size=\"12\"/></WindowsParameter><Operating><Callsign>" + a +
                             "</Callsign><PTT Device=\"" + a + "\"/><QsoFile FileName=\"" + a +
                             "\"/></Operating><Macros><Macro><Name>" + a + "</Name><Definition>" +
                             a + "</Definition><Accelerator>" + a +
                             "</Accelerator></Macro></Macros></Parameters>"));
    // The lengths the README gives.
    EXPECT_EQ(settings.Callsign, longText.left(32));
    EXPECT_EQ(settings.PTTDevice.size(), 4096);
    EXPECT_EQ(settings.QsoFile.size(), 4096);
    EXPECT_EQ(settings.Font->family().size(), 256);
    ASSERT_EQ(Names.size(), 1);
    EXPECT_EQ(Names[0].size(), 256);
    EXPECT_EQ(Accelerators[0].size(), 256);
    EXPECT_EQ(Definitions[0].size(), 65536);
}
