#ifndef KESTRO_MACROFILE_H
#define KESTRO_MACROFILE_H

#include <QString>

// A text file named in a macro, read whole for sending: regular files only, cut at a size
// a transmission can bear, UTF-8 when the bytes are valid UTF-8, else Latin-1.
class MacroFile {
public:
    static constexpr qsizetype Limit = 64 * 1024;

    enum Result { Read, Missing, NotRegular };

    // A relative name is taken from the current directory.
    Result read(const QString& name);

    QString text() const { return Text; }
    bool wasCut() const { return Cut; }

    // The text as lines, each ended by one line feed (also a last line that had none).
    QString lines() const;

private:
    QString Text;
    bool Cut = false;
};

#endif
