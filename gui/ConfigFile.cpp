/*
 * Loads and saves the program's XML settings file in the home directory. read() opens it only as a
 * regular file, caps its size, pre-scans its shape, builds a DOM and passes each group under the
 * root to a reader that fills `settings`, the colour list and the macro lists; the window geometry
 * is applied once, after all groups. refuse() reports a file that is not used and, where asked,
 * renames it so it is kept. write() builds a fresh DOM from the live window, `settings`, colours
 * and macros, then swaps it in through QSaveFile.
 */
#include "ConfigFile.h"

#include "Parameter.h"
#include "RegularFile.h"

#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QMessageBox>
#include <QSaveFile>
#include <QScreen>
#include <QWidget>
#include <QXmlStreamReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Attribute name that the readers and the writers share for single numeric or flag values.
const QString Value = QStringLiteral("Value");

// The fallback is used only when the attribute is absent. A number outside int range also fails
// the conversion and reads as 0.
int intAttribute(const QDomElement& e, const QString& name, const QString& fallback) {
    // Text that is no whole decimal number reads as 0.
    return e.attribute(name, fallback).toInt(nullptr, 10);
}

int valueOf(const QDomElement& e) {
    return intAttribute(e, Value, QStringLiteral("0"));
}

// Only the exact text "true" is true; "True", "1" or "yes" read as false.
bool flagOf(const QDomElement& e, const QString& name, const QString& fallback) {
    return e.attribute(name, fallback) == QLatin1String("true");
}

// A device selection outside the devices found at start-up selects none.
int deviceIndex(int index, int count) {
    // Example: index 3 with 3 devices gives -1, and with no devices every index gives -1.
    return index >= 0 && index < count ? index : -1;
}

// Characters XML 1.0 cannot hold at all, not even as references: written as they are they
// would make the whole file unreadable at the next start.
QString xmlSafe(const QString& text) {
    QString safe;
    safe.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A surrogate pair is one character above U+FFFF and is kept whole. A lone surrogate fails
        // the test below and is dropped.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            safe += c;
            safe += text.at(++i);
            continue;
        }
        const char16_t u = c.unicode();
        // This keeps tab, LF and CR and drops every other control character below 0x20. The test u
        // < 0xFFFE also drops U+FFFE and U+FFFF. Example: "A\x01B" becomes "AB".
        const bool allowed =
            u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u < 0xFFFE && !c.isSurrogate());
        if (allowed)
            safe += c;
    }
    return safe;
}

// Depth and node count looked at before the document is built: the DOM takes minutes and
// gigabytes on what a few megabytes of XML can ask for. Not well-formed XML is left to the
// DOM parser to judge.
QString shapeProblem(const QByteArray& data) {
    // Returns an empty string when the shape is within limits or the XML is broken, and otherwise
    // returns the reason, worded to follow "is not read: ".
    QXmlStreamReader xml(data);
    int depth = 0;
    qsizetype nodes = 0;
    QString group; // the element under the root that we are in
    qsizetype colours = 0;
    qsizetype macros = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            // Depth is checked before anything is counted, so overly deep input stops at its first
            // offending element.
            if (++depth > ConfigFile::MaxDepth)
                return QStringLiteral("its elements are nested more than %1 levels deep")
                    .arg(ConfigFile::MaxDepth);
            // An element counts once, plus once for each of its attributes.
            nodes += 1 + xml.attributes().size();
            // Depth 1 is the root, so depth 2 names the group that later depth-3 elements belong
            // to.
            if (depth == 2)
                group = xml.name().toString();
            // Written back, each takes more room than the shortest form read here.
            if (depth == 3 && group == QLatin1String("Colors") &&
                ++colours > ConfigFile::MaxColours)
                return QStringLiteral("it holds more than %1 colours").arg(ConfigFile::MaxColours);
            if (depth == 3 && group == QLatin1String("Macros") && ++macros > ConfigFile::MaxMacros)
                return QStringLiteral("it holds more than %1 macros").arg(ConfigFile::MaxMacros);
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Invalid:
            return QString();
        case QXmlStreamReader::Characters:
            // The DOM keeps no text of white space only.
            if (!xml.isWhitespace())
                ++nodes;
            break;
        default:
            // Comments, processing instructions, the document start and end and the DTD each count
            // as one node.
            ++nodes;
            break;
        }
        // The check runs after every token, so scanning stops as soon as the limit is passed.
        if (nodes > ConfigFile::MaxNodes)
            return QStringLiteral("it holds more than %1 elements, attributes and texts")
                .arg(ConfigFile::MaxNodes);
    }
    return QString();
}

QDomElement appendElement(QDomDocument& doc, QDomElement& parent, const QString& tag) {
    QDomElement e = doc.createElement(tag);
    parent.appendChild(e);
    return e;
}

void appendValue(QDomDocument& doc, QDomElement& parent, const QString& tag, int value) {
    appendElement(doc, parent, tag).setAttribute(Value, value);
}

void appendText(QDomDocument& doc, QDomElement& parent, const QString& tag, const QString& text) {
    appendElement(doc, parent, tag).appendChild(doc.createTextNode(xmlSafe(text)));
}

QString flagText(bool on) {
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

// The box is modal, so this blocks until it is closed.
void showWriteFailure(const QString& text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Kestro"), text, QMessageBox::Ok);
    box.exec();
}
} // namespace

// Window and colours are held by reference and must outlive this object. The macro list pointers
// are copied and may be null.
ConfigFile::ConfigFile(QWidget& window, std::vector<QColor>& colours, MacroLists macros)
    : Window(window), Colours(colours), Macros(macros) {}

ConfigFile::Outcome ConfigFile::read() {
    // Not reported: the file is then looked for where we are.
    QDir::setCurrent(QDir::homePath());
    const QString name = QString::fromLatin1(FileName);
    int fd = -1;
    // A path that exists but is not a regular file is refused without renaming it. Any other
    // failure to open counts as Missing, and defaults stay.
    const RegularFile::Status status = RegularFile::open(name, O_RDONLY, &fd);
    if (status == RegularFile::NotRegular)
        return refuse(QStringLiteral("it is not a regular file"), false);
    QFile file;
    if (status != RegularFile::Opened)
        return Missing;
    // When QFile takes the descriptor, AutoCloseHandle closes it with the file. When QFile does
    // not take it, it must be closed here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Missing;
    }
    // One byte more than the limit is read, so a file of exactly MaxBytes passes and a larger one
    // is caught without reading all of it.
    const QByteArray data = file.read(MaxBytes + 1);
    file.close();
    if (data.size() > MaxBytes)
        return refuse(QStringLiteral("it is larger than %1 MiB").arg(MaxBytes / (1024 * 1024)),
                      true);
    const QString shape = shapeProblem(data);
    if (!shape.isEmpty())
        return refuse(shape, true);
    QDomDocument doc;
    // Broken XML is not reported and changes nothing, just like a missing file.
    if (!doc.setContent(data))
        return Missing;

    // Width and height of 0 and positions of -1 mean "not in the file", and applyGeometry then
    // leaves that part alone.
    Geometry geometry;
    const QDomElement root = doc.documentElement();
    // Unknown groups are skipped. A repeated group is read again, so colours and macros in it are
    // appended twice and later scalar values win.
    for (QDomElement group = root.firstChildElement(); !group.isNull();
         group = group.nextSiblingElement()) {
        const QString tag = group.tagName();
        if (tag == QLatin1String("WindowsParameter"))
            readWindow(group, geometry);
        else if (tag == QLatin1String("Colors"))
            readColours(group);
        else if (tag == QLatin1String("Mode"))
            readMode(group);
        else if (tag == QLatin1String("Operating"))
            readOperating(group);
        else if (tag == QLatin1String("Macros"))
            readMacros(group);
    }
    // Applied last, so minimum sizes and the status bar height read from the file are bounded by
    // the screen as well.
    applyGeometry(geometry);
    return Read;
}

ConfigFile::Outcome ConfigFile::refuse(const QString& reason, bool setAside) {
    const QDir home = QDir::home();
    QString text = home.filePath(QString::fromLatin1(FileName)) + QStringLiteral(" is not read: ") +
                   reason + QStringLiteral(".\n");
    // Stays RefusedInPlace unless a rename succeeds; a file refused as not regular always ends
    // here.
    Outcome outcome = RefusedInPlace;
    if (setAside) {
        // Kept under a new name, so that the defaults written at exit do not replace it.
        for (int n = 1; n <= 100; ++n) {
            const QString aside = QString::fromLatin1(FileName) + QStringLiteral(".refused") +
                                  (n > 1 ? QStringLiteral("-%1").arg(n) : QString());
            if (QFileInfo::exists(home.filePath(aside)))
                continue;
            if (QFile::rename(home.filePath(QString::fromLatin1(FileName)), home.filePath(aside))) {
                text += QStringLiteral("It has been kept as ") + home.filePath(aside) +
                        QStringLiteral(".\n");
                outcome = Refused;
            }
            break;
        }
        if (outcome == RefusedInPlace)
            text += QStringLiteral("It could not be set aside and is left as it is; settings "
                                   "are not saved over it.\n");
    } else {
        text += QStringLiteral("Settings are not saved over it.\n");
    }
    text += QStringLiteral("Default values are used.");
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Kestro"), text, QMessageBox::Ok);
    box.exec();
    return outcome;
}

void ConfigFile::applyGeometry(const Geometry& geometry) {
    // Sizes beyond the screen cost memory by the gigabyte and can crash the painting.
    const QPoint stored(geometry.X, geometry.Y);
    // The window is placed only when the file gave both coordinates.
    const bool placed = geometry.X >= 0 && geometry.Y >= 0;
    // The screen is looked up at the stored top-left corner. A point on no screen falls back to
    // the window's own screen, then the primary one.
    QScreen* screen = placed ? QGuiApplication::screenAt(stored) : nullptr;
    const bool onScreen = screen != nullptr;
    if (screen == nullptr)
        screen = Window.screen() != nullptr ? Window.screen() : QGuiApplication::primaryScreen();
    // With no screen at all, a fixed 640×577 area stands in.
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 640, 577);
    settings.MinimumWindowWidth = qMin(settings.MinimumWindowWidth, area.width());
    settings.MinimumWindowHeight = qMin(settings.MinimumWindowHeight, area.height());
    // Example: an area 1080 high allows at most 108, and an area 150 high still allows 20.
    settings.StatusBarHeight = qMin(settings.StatusBarHeight, qMax(20, area.height() / 10));

    // Width and height are taken only together, each cut to the area.
    if (geometry.Height > 0 && geometry.Width > 0)
        Window.resize(qMin(geometry.Width, area.width()), qMin(geometry.Height, area.height()));
    if (!placed)
        return;
    if (onScreen) {
        Window.move(stored);
        return;
    }
    // Off every screen: onto this one, as near to where it was as the window fits.
    Window.move(
        qBound(area.left(), geometry.X, qMax(area.left(), area.right() + 1 - Window.width())),
        qBound(area.top(), geometry.Y, qMax(area.top(), area.bottom() + 1 - Window.height())));
}

// Each child is matched against the table. A value below its minimum leaves the target as it was,
// and of repeated tags the last valid one wins.
void ConfigFile::readWindow(const QDomElement& group, Geometry& geometry) {
    struct Field {
        const char* tag;
        int* target;
        int minimum; // values below are ignored
    };
    const Field fields[] = {
        {"MinimumWindowWidth", &settings.MinimumWindowWidth, 1},
        {"MinimumWindowHeight", &settings.MinimumWindowHeight, 1},
        {"StatusBarHeight", &settings.StatusBarHeight, 1},
        {"WindowWidth", &geometry.Width, 1},
        {"WindowHeight", &geometry.Height, 1},
        {"Xpos", &geometry.X, 0},
        {"Ypos", &geometry.Y, 0},
    };
    for (QDomElement e = group.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() == QLatin1String("Font")) {
            readFont(e);
            continue;
        }
        for (const Field& f : fields) {
            if (e.tagName() != QLatin1String(f.tag))
                continue;
            const int v = valueOf(e);
            if (v >= f.minimum)
                *f.target = v;
        }
    }
}

void ConfigFile::readFont(const QDomElement& font) {
    // A missing Name keeps the current application family.
    const QString family =
        font.attribute(QStringLiteral("Name"), QApplication::font().family()).left(FamilyLength);
    // "Size" alone is pixels, as files have always said; a font chosen in points is written
    // with "PointSize" too, and that is taken first.
    const int points = intAttribute(font, QStringLiteral("PointSize"), QStringLiteral("0"));
    // A missing Size gives 10. Example: Size 100 is clamped to 40 and Size 3 to 10.
    const int pixels =
        qBound(MinPixelSize, intAttribute(font, QStringLiteral("Size"), QStringLiteral("10")),
               MaxPixelSize);
    // Only settings.Font is created or changed here; the application font is not set.
    if (settings.Font == nullptr)
        settings.Font = new QFont(family);
    else
        settings.Font->setFamily(family);
    // Example: PointSize 50 becomes 30. A PointSize of 0 or less falls back to the pixel size.
    if (points > 0)
        settings.Font->setPointSize(qBound(MinPointSize, points, MaxPointSize));
    else
        settings.Font->setPixelSize(pixels);
}

void ConfigFile::readColours(const QDomElement& group) {
    // Every child element makes one colour, whatever its tag, and a missing component reads as 0.
    for (QDomElement e = group.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString zero = QStringLiteral("0");
        const int r = intAttribute(e, QStringLiteral("r"), zero);
        const int g = intAttribute(e, QStringLiteral("g"), zero);
        const int b = intAttribute(e, QStringLiteral("b"), zero);
        const auto inRange = [](int c) { return c >= 0 && c <= 255; };
        // A component out of range leaves the colour invalid, as the colour itself would.
        Colours.push_back(inRange(r) && inRange(g) && inRange(b) ? QColor(r, g, b) : QColor());
    }
}

void ConfigFile::readMode(const QDomElement& group) {
    // Only WAV (0) and text (1) exist; the type also picks a file-dialog pattern.
    const int type = intAttribute(group, QStringLiteral("DemoTypeNumber"), QStringLiteral("0"));
    // Example: 5 becomes 1 and -3 becomes 0.
    settings.DemoTypeNumber = qBound(0, type, 1);
    // A Mode element without a DemoMode attribute turns demo mode on.
    settings.DemoMode = flagOf(group, QStringLiteral("DemoMode"), QStringLiteral("true"));
}

void ConfigFile::readOperating(const QDomElement& group) {
    // Texts are cut to their bounds. Device indices are checked against the device counts already
    // in `settings`, so those counts must be set before read(). Time offset and volumes are taken
    // as they are.
    for (QDomElement e = group.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString tag = e.tagName();
        // For PTT and QsoFile, a missing attribute keeps the present value.
        if (tag == QLatin1String("Callsign"))
            settings.Callsign = e.text().left(CallsignLength);
        else if (tag == QLatin1String("PTT"))
            settings.PTTDevice =
                e.attribute(QStringLiteral("Device"), settings.PTTDevice).left(PathLength);
        else if (tag == QLatin1String("QsoFile"))
            settings.QsoFile =
                e.attribute(QStringLiteral("FileName"), settings.QsoFile).left(PathLength);
        else if (tag == QLatin1String("Timeoffset"))
            settings.Timeoffset = valueOf(e);
        else if (tag == QLatin1String("InputDevice"))
            settings.InputDevice = deviceIndex(valueOf(e), settings.NumberOfInputDevices);
        else if (tag == QLatin1String("OutputDevice"))
            settings.OutputDevice = deviceIndex(valueOf(e), settings.NumberOfOutputDevices);
        else if (tag == QLatin1String("InputVolume"))
            settings.InputVolume = valueOf(e);
        else if (tag == QLatin1String("OutputVolume"))
            settings.OutputVolume = valueOf(e);
        else if (tag == QLatin1String("Slashed0"))
            settings.Slashed0 = flagOf(e, Value, QStringLiteral("0"));
    }
}

void ConfigFile::readMacros(const QDomElement& group) {
    // Without a macro store, the group is ignored whole.
    if (Macros.Names == nullptr)
        return;
    for (QDomElement macro = group.firstChildElement(); !macro.isNull();
         macro = macro.nextSiblingElement()) {
        // The three lists are indexed together: a macro goes into all of them or none. It
        // needs a name and a definition; of repeated parts the last counts.
        QDomElement name;
        QDomElement definition;
        // A missing Accelerator gives an empty one, which still keeps the three lists in step.
        QString accelerator;
        for (QDomElement e = macro.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            const QString tag = e.tagName();
            if (tag == QLatin1String("Name"))
                name = e;
            else if (tag == QLatin1String("Definition"))
                definition = e;
            else if (tag == QLatin1String("Accelerator"))
                accelerator = e.text().left(MacroNameLength);
        }
        if (name.isNull() || definition.isNull())
            continue;
        // New macros follow any already in the lists.
        Macros.Names->append(name.text().left(MacroNameLength));
        Macros.Definitions->append(definition.text().left(DefinitionLength));
        Macros.Accelerators->append(accelerator);
    }
}

void ConfigFile::write() {
    // Unlike read(), a failure to change directory here stops the write, so the file never lands
    // somewhere else.
    if (!QDir::setCurrent(QDir::homePath())) {
        showWriteFailure(QStringLiteral("Could not switch to  home directory \n"));
        return;
    }
    const QString failed = QStringLiteral("Could not write KestroConfig.xml in home directory\n");
    // A FIFO, device or directory of that name is the operator's: it is not replaced.
    const QFileInfo existing(QString::fromLatin1(FileName));
    // Without this check, QSaveFile's final rename could replace such a node.
    if (existing.exists() && !existing.isFile()) {
        showWriteFailure(failed + QStringLiteral("It is not a regular file.\n"));
        return;
    }
    // Written beside the old file and put in its place only when complete.
    QSaveFile file(QString::fromLatin1(FileName));
    if (!file.open(QIODevice::WriteOnly)) {
        showWriteFailure(failed);
        return;
    }

    // The groups are written in a fixed order. read() dispatches on tag names, so the order does
    // not matter to it.
    QDomDocument doc(QStringLiteral("KestroConfiguration"));
    QDomElement root = doc.createElement(QStringLiteral("Parameters"));
    doc.appendChild(root);
    writeWindow(doc, root);
    writeColours(doc, root);
    writeMode(doc, root);
    writeOperating(doc, root);
    writeMacros(doc, root);

    // A short write (a full disk) is no error to the save file itself: check and flush here.
    const QByteArray text = doc.toString(1).toUtf8();
    // After cancelWriting, commit() fails and discards the temporary file, so the old file stays
    // and the failure box is shown.
    if (file.write(text) != text.size() || !file.flush())
        file.cancelWriting();
    if (!file.commit())
        showWriteFailure(failed);
}

// The geometry written is the window's current one, not what read() found.
void ConfigFile::writeWindow(QDomDocument& doc, QDomElement& root) const {
    QDomElement group = appendElement(doc, root, QStringLiteral("WindowsParameter"));
    appendValue(doc, group, QStringLiteral("MinimumWindowWidth"), settings.MinimumWindowWidth);
    appendValue(doc, group, QStringLiteral("WindowWidth"), Window.width());
    appendValue(doc, group, QStringLiteral("MinimumWindowHeight"), settings.MinimumWindowHeight);
    appendValue(doc, group, QStringLiteral("Xpos"), Window.x());
    appendValue(doc, group, QStringLiteral("Ypos"), Window.y());
    appendValue(doc, group, QStringLiteral("WindowHeight"), Window.height());
    appendValue(doc, group, QStringLiteral("StatusBarHeight"), settings.StatusBarHeight);
    const QFont font = QApplication::font();
    QDomElement f = appendElement(doc, group, QStringLiteral("Font"));
    f.setAttribute(QStringLiteral("Name"), xmlSafe(font.family()));
    // A pixel size above 0 means the font was set in pixels; otherwise pixelSize() is -1 and the
    // point size is used.
    if (font.pixelSize() > 0) {
        f.setAttribute(QStringLiteral("Size"), font.pixelSize());
    } else {
        // Older readers take "Size" as pixels; this reader takes the points.
        f.setAttribute(QStringLiteral("Size"), font.pointSize());
        f.setAttribute(QStringLiteral("PointSize"), font.pointSize());
    }
}

void ConfigFile::writeColours(QDomDocument& doc, QDomElement& root) const {
    // With no colours, no Colors group is written, and reading it back appends nothing.
    if (Colours.empty())
        return;
    QDomElement group = appendElement(doc, root, QStringLiteral("Colors"));
    for (const QColor& c : Colours) {
        QDomElement e = appendElement(doc, group, QStringLiteral("Color"));
        e.setAttribute(QStringLiteral("r"), c.red());
        e.setAttribute(QStringLiteral("g"), c.green());
        e.setAttribute(QStringLiteral("b"), c.blue());
    }
}

void ConfigFile::writeMode(QDomDocument& doc, QDomElement& root) const {
    QDomElement mode = appendElement(doc, root, QStringLiteral("Mode"));
    // Flags are written as "true"/"false", the only forms flagOf() tells apart.
    mode.setAttribute(QStringLiteral("DemoMode"), flagText(settings.DemoMode));
    mode.setAttribute(QStringLiteral("DemoTypeNumber"), settings.DemoTypeNumber);
}

void ConfigFile::writeOperating(QDomDocument& doc, QDomElement& root) const {
    QDomElement group = appendElement(doc, root, QStringLiteral("Operating"));
    appendText(doc, group, QStringLiteral("Callsign"), settings.Callsign);
    appendElement(doc, group, QStringLiteral("PTT"))
        .setAttribute(QStringLiteral("Device"), xmlSafe(settings.PTTDevice));
    appendElement(doc, group, QStringLiteral("QsoFile"))
        .setAttribute(QStringLiteral("FileName"), xmlSafe(settings.QsoFile));
    appendValue(doc, group, QStringLiteral("Timeoffset"), settings.Timeoffset);
    appendElement(doc, group, QStringLiteral("Slashed0"))
        .setAttribute(Value, flagText(settings.Slashed0));
    // A device of -1 (none) is left out, so a later read keeps whatever index is current.
    if (settings.InputDevice >= 0)
        appendValue(doc, group, QStringLiteral("InputDevice"), settings.InputDevice);
    if (settings.OutputDevice >= 0)
        appendValue(doc, group, QStringLiteral("OutputDevice"), settings.OutputDevice);
    appendValue(doc, group, QStringLiteral("InputVolume"), settings.InputVolume);
    appendValue(doc, group, QStringLiteral("OutputVolume"), settings.OutputVolume);
}

void ConfigFile::writeMacros(QDomDocument& doc, QDomElement& root) const {
    // Nothing is written without a store or with no macros.
    if (Macros.Names == nullptr || Macros.Names->isEmpty())
        return;
    QDomElement group = appendElement(doc, root, QStringLiteral("Macros"));
    for (qsizetype i = 0; i < Macros.Names->size(); ++i) {
        QDomElement macro = appendElement(doc, group, QStringLiteral("Macro"));
        appendText(doc, macro, QStringLiteral("Name"), Macros.Names->at(i));
        // QStringList::value returns an empty string past the end, so shorter definition or
        // accelerator lists give empty elements. These still count as present when read back.
        appendText(doc, macro, QStringLiteral("Definition"), Macros.Definitions->value(i));
        appendText(doc, macro, QStringLiteral("Accelerator"), Macros.Accelerators->value(i));
    }
}
