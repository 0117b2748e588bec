#ifndef KESTRO_CONFIGFILE_H
#define KESTRO_CONFIGFILE_H

#include <QColor>
#include <QStringList>
#include <vector>

class QDomDocument;
class QDomElement;
class QWidget;

// "KestroConfig.xml" in the home directory: the main window's geometry, the application
// font, the channel colours, the operating settings of `settings` and the macros. Reading
// and writing both make the home directory the current directory for the rest of the run.
class ConfigFile {
public:
    static constexpr const char* FileName = "KestroConfig.xml";

    // What a configuration may hold; a file beyond the first three is refused whole and
    // set aside, longer texts are cut to their bound. The document itself is 4 levels deep.
    static constexpr qint64 MaxBytes = 4 * 1024 * 1024;
    static constexpr int MaxDepth = 16;
    // Elements, attributes and texts together, white space between elements not counted.
    static constexpr qsizetype MaxNodes = 20000;
    static constexpr qsizetype MaxColours = 1000;
    static constexpr qsizetype MaxMacros = 1000;
    static constexpr int CallsignLength = 32;
    static constexpr int PathLength = 4096;     // PTT device and contact log names
    static constexpr int FamilyLength = 256;    // font family
    static constexpr int MacroNameLength = 256; // also the accelerator text
    static constexpr int DefinitionLength = 64 * 1024;
    // Font sizes taken: pixels (older files, or a font chosen in pixels) and points.
    static constexpr int MinPixelSize = 10;
    static constexpr int MaxPixelSize = 40;
    static constexpr int MinPointSize = 8;
    static constexpr int MaxPointSize = 30;

    enum Outcome {
        Missing,       // cannot be opened or is not well-formed XML; nothing applied
        Read,          // parsed and applied
        Refused,       // not a regular file, or beyond the limits: shown in a box, nothing applied
        RefusedInPlace // refused, and it could not be set aside: it must not be written over
    };

    // The macro store's parallel lists; null while there is no store.
    struct MacroLists {
        QStringList* Names = nullptr;
        QStringList* Definitions = nullptr;
        QStringList* Accelerators = nullptr;
    };

    ConfigFile(QWidget& window, std::vector<QColor>& colours, MacroLists macros);

    // Colours and macros found are appended to the lists. Window sizes are kept within the
    // available screen and a window off every screen is brought back onto one.
    Outcome read();
    // Replaces the file whole or leaves it as it was; a failure is shown in a box.
    void write();

private:
    struct Geometry {
        int Width = 0;
        int Height = 0;
        int X = -1;
        int Y = -1;
    };

    Outcome refuse(const QString& reason, bool setAside);
    void applyGeometry(const Geometry& geometry);
    void readWindow(const QDomElement& group, Geometry& geometry);
    void readFont(const QDomElement& font);
    void readColours(const QDomElement& group);
    void readMode(const QDomElement& group);
    void readOperating(const QDomElement& group);
    void readMacros(const QDomElement& group);

    void writeWindow(QDomDocument& doc, QDomElement& root) const;
    void writeColours(QDomDocument& doc, QDomElement& root) const;
    void writeMode(QDomDocument& doc, QDomElement& root) const;
    void writeOperating(QDomDocument& doc, QDomElement& root) const;
    void writeMacros(QDomDocument& doc, QDomElement& root) const;

    QWidget& Window;
    std::vector<QColor>& Colours;
    MacroLists Macros;
};

#endif
