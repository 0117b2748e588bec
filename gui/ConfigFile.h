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

    // The macro store's parallel lists; null while there is no store.
    struct MacroLists {
        QStringList* Names = nullptr;
        QStringList* Definitions = nullptr;
        QStringList* Accelerators = nullptr;
    };

    ConfigFile(QWidget& window, std::vector<QColor>& colours, MacroLists macros);

    // False when the file cannot be opened or is not well-formed XML; nothing is applied then.
    // Colours and macros found are appended to the lists.
    bool read();
    // Replaces the file whole or leaves it as it was; a failure is shown in a box.
    void write();

private:
    struct Geometry {
        int Width = 0;
        int Height = 0;
        int X = -1;
        int Y = -1;
    };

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
