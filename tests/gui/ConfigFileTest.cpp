#include "ConfigFile.h"
#include "Parameter.h"
#include "TempHome.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A configuration file and the window, colours and macro lists it is read into.
class ConfigFileTest : public testing::Test {
protected:
    void SetUp() override {
        settings = Parameter();
        AppFont = QApplication::font();
    }
    void TearDown() override {
        delete settings.Font;
        settings = Parameter();
        QApplication::setFont(AppFont);
    }

    ConfigFile config() {
        return ConfigFile(Window, Colours, {&Names, &Definitions, &Accelerators});
    }

    bool readDocument(const QByteArray& xml) {
        Home.write(QStringLiteral("KestroConfig.xml"), xml);
        return config().read();
    }

    // One element under its group, read into default settings.
    bool readOperating(const QByteArray& inner) {
        return readDocument("<Parameters><Operating>" + inner + "</Operating></Parameters>");
    }
    bool readWindow(const QByteArray& inner) {
        return readDocument("<Parameters><WindowsParameter>" + inner +
                            "</WindowsParameter></Parameters>");
    }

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
    settings.QsoFile = QStringLiteral("log <&> \"book\".adif");
    settings.Timeoffset = 13;
    settings.Slashed0 = true;
    settings.NumberOfInputDevices = 3;
    settings.NumberOfOutputDevices = 2;
    settings.InputDevice = 2;
    settings.OutputDevice = 1;
    settings.InputVolume = 17;
    settings.OutputVolume = 99;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    QApplication::setFont(font);
    Window.resize(811, 622);
    Window.move(40, 55);
    Colours = {QColor(1, 2, 3), QColor(255, 128, 0)};
    Names = {QStringLiteral("CQ"), QStringLiteral("Größe")};
    Definitions = {QStringLiteral("cq cq de @CALLSIGN@ <k> & \"x\"\nline 2"),
                   QStringLiteral("73 @TX@")};
    Accelerators = {QStringLiteral("F1"), QString()};
    config().write();

    const QByteArray text = fileContents();
    EXPECT_FALSE(text.startsWith("<?xml"));
    EXPECT_TRUE(text.startsWith("<!DOCTYPE KestroConfiguration>"));
    const char* groups[] = {"<WindowsParameter", "<Colors", "<Mode", "<Operating", "<Macros"};
    qsizetype last = -1;
    for (const char* g : groups) {
        SCOPED_TRACE(g);
        EXPECT_GT(text.indexOf(g), last);
        last = text.indexOf(g);
    }

    const Parameter written = settings;
    const std::vector<QColor> colours = Colours;
    const QStringList names = Names, definitions = Definitions, accelerators = Accelerators;
    settings = Parameter();
    settings.NumberOfInputDevices = 3;
    settings.NumberOfOutputDevices = 2;
    Colours.clear();
    Names.clear();
    Definitions.clear();
    Accelerators.clear();
    QWidget window;
    ASSERT_TRUE(ConfigFile(window, Colours, {&Names, &Definitions, &Accelerators}).read());

    EXPECT_EQ(settings.MinimumWindowWidth, 700);
    EXPECT_EQ(settings.MinimumWindowHeight, 560);
    EXPECT_EQ(settings.StatusBarHeight, 24);
    EXPECT_EQ(window.size(), QSize(811, 622));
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

TEST_F(ConfigFileTest, FontInPointsIsWrittenByItsSizeAndReadBackInPixels) {
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPointSize(14);
    QApplication::setFont(font);
    config().write();
    EXPECT_TRUE(fileContents().contains("Size=\"14\""));
    ASSERT_TRUE(config().read());
    EXPECT_EQ(settings.Font->pixelSize(), 14);
}

TEST_F(ConfigFileTest, UnsetSelectionsAndEmptyListsAreLeftOut) {
    config().write();
    const QByteArray text = fileContents();
    EXPECT_FALSE(text.contains("InputDevice"));
    EXPECT_FALSE(text.contains("OutputDevice"));
    EXPECT_FALSE(text.contains("<Colors"));
    EXPECT_FALSE(text.contains("<Macros"));
}

TEST_F(ConfigFileTest, MissingUnreadableOrMalformedFileAppliesNothing) {
    const char* cases[] = {"missing", "directory", "malformed", "empty"};
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        QFile::remove(Home.file(QStringLiteral("KestroConfig.xml")));
        QDir(Home.path()).rmdir(QStringLiteral("KestroConfig.xml"));
        const QByteArray name(c);
        if (name == "directory")
            QDir(Home.path()).mkdir(QStringLiteral("KestroConfig.xml"));
        else if (name == "malformed")
            Home.write(QStringLiteral("KestroConfig.xml"),
                       "<Parameters><Operating><Callsign>DL1X</Callsign></Parameters>");
        else if (name == "empty")
            Home.write(QStringLiteral("KestroConfig.xml"), "");
        EXPECT_FALSE(config().read());
        EXPECT_EQ(settings.Callsign, QString());
    }
}

TEST_F(ConfigFileTest, AnyRootIsReadAndHomeBecomesCurrent) {
    QDir::setCurrent(QDir::tempPath());
    ASSERT_TRUE(readDocument("<Other><Mode DemoMode=\"false\"/></Other>"));
    EXPECT_FALSE(settings.DemoMode);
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
    const Case cases[] = {
        {"<MinimumWindowWidth Value=\"0\"/>", 640, start, origin},
        {"<MinimumWindowWidth Value=\"-5\"/>", 640, start, origin},
        {"<MinimumWindowWidth Value=\"abc\"/>", 640, start, origin},
        {"<MinimumWindowWidth/>", 640, start, origin},
        {"<MinimumWindowWidth Value=\"800\"/>", 800, start, origin},
        {"<Xpos Value=\"0\"/><Ypos Value=\"0\"/>", 640, start, QPoint(0, 0)},
        {"<Xpos Value=\"-10\"/><Ypos Value=\"20\"/>", 640, start, origin},
        {"<WindowWidth Value=\"900\"/>", 640, start, origin},
        {"<WindowWidth Value=\"900\"/><WindowHeight Value=\"700\"/>", 640, QSize(900, 700), origin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inner);
        settings = Parameter();
        Window.resize(start);
        Window.move(origin);
        ASSERT_TRUE(readWindow(c.inner));
        EXPECT_EQ(settings.MinimumWindowWidth, c.minimumWidth);
        EXPECT_EQ(Window.size(), c.size);
        EXPECT_EQ(Window.pos(), c.pos);
    }
}

TEST_F(ConfigFileTest, FontSizeBelowTenBecomesTen) {
    const struct {
        const char* inner;
        int pixels;
    } cases[] = {{"<Font Name=\"Sans\" Size=\"4\"/>", 10},
                 {"<Font Name=\"Sans\" Size=\"-1\"/>", 10},
                 {"<Font Name=\"Sans\" Size=\"big\"/>", 10},
                 {"<Font Name=\"Sans\"/>", 10},
                 {"<Font Name=\"Sans\" Size=\"14\"/>", 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inner);
        ASSERT_TRUE(readWindow(c.inner));
        ASSERT_NE(settings.Font, nullptr);
        EXPECT_EQ(settings.Font->pixelSize(), c.pixels);
    }
    // The one font object is kept and changed, never replaced.
    const QFont* first = settings.Font;
    ASSERT_TRUE(readWindow("<Font Name=\"Serif\" Size=\"12\"/>"));
    EXPECT_EQ(settings.Font, first);
    EXPECT_EQ(settings.Font->family(), QStringLiteral("Serif"));
}

TEST_F(ConfigFileTest, OperatingValuesOfTheWrongKindTakeTheirDefaults) {
    struct Case {
        const char* inner;
        int Parameter::*field;
        int expected;
    };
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
    Colours = {QColor(9, 9, 9)};
    ASSERT_TRUE(readDocument("<Parameters><Colors><Color r=\"300\" g=\"1\" b=\"1\"/>"
                             "<Any r=\"10\" g=\"20\"/></Colors><Colors/></Parameters>"));
    ASSERT_EQ(Colours.size(), 3u);
    EXPECT_EQ(Colours[0], QColor(9, 9, 9));
    EXPECT_FALSE(Colours[1].isValid());
    EXPECT_EQ(Colours[2], QColor(10, 20, 0));
}

TEST_F(ConfigFileTest, IncompleteMacrosAreSkippedAndTheListsStayParallel) {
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
    EXPECT_EQ(Definitions, (QStringList{"a", "b", ""}));
    EXPECT_EQ(Accelerators, (QStringList{"", "F2", ""}));
}

TEST_F(ConfigFileTest, CharactersXmlCannotHoldAreDroppedSoTheFileStaysReadable) {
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
    Home.write(QStringLiteral("KestroConfig.xml"), QByteArray(20000, ' ') + "<x/>");
    config().write();
    const QByteArray text = fileContents();
    EXPECT_LT(text.size(), 20000);
    EXPECT_TRUE(text.trimmed().endsWith("</Parameters>"));
}
