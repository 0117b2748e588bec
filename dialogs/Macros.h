#ifndef KESTRO_MACROS_H
#define KESTRO_MACROS_H

#include <QObject>
#include <QStringList>

class CTxBuffer;

// The operator's macros (three parallel lists: macro i is entry i of each) and the keywords
// they may hold, expanded into the transmit buffer when a macro is sent.
class Macros : public QObject {
    Q_OBJECT
public:
    enum Keyword {
        CallSign,
        Date,
        FileNamePlaceholder,
        Receive,
        TheirCall,
        TheirName,
        TimeLocal,
        TimeUtc,
        Transmit
    };

    Macros();

    // position counts from 1; past the end appends.
    void insert(QString name, QString definition, QString accelerator, int position);
    void executeMacro(int index, CTxBuffer* buffer);
    // True when index names a macro in all three lists.
    bool has(int index) const;
    // Name, text and accelerator of macro index together; later macros move down.
    void remove(int index);

    QStringList Keywords;
    QStringList Names;
    QStringList Definitions;
    QStringList Accelerators;

signals:
    void StartTx();
    void StartRx();

private:
    void expand(QString text, CTxBuffer* buffer);
    QString keywordValue(int keyword) const;
    void sendFile(const QString& name, CTxBuffer* buffer);

    // Macros pressed while one waits for buffer room go out after it, whole and in order.
    bool Expanding = false;
    QStringList Waiting;
};

#endif
