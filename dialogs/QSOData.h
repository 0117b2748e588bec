#ifndef KESTRO_QSODATA_H
#define KESTRO_QSODATA_H

#include "ModemTypes.h"
#include "QsoInfo.h"

#include <QGroupBox>

class FocusLineEdit;
class QFrame;
class QLabel;
class QPushButton;

// The contact form of the control panel. It edits the active channel's contact record
// (settings' CurrentQso, swapped by the receive display on a channel change), stamps date
// and time from the clock and appends the contact to the ADIF log named by settings.
class QSOData : public QGroupBox {
    Q_OBJECT
public:
    explicit QSOData(QWidget* parent = nullptr, const char* name = nullptr);
    ~QSOData() override;

    // The active channel's mode, logged as MODE; the main window keeps it current.
    void setChannelMode(int mode) { ChannelMode = mode; }
    const QsoInfo& workingRecord() const { return Qso; }

    QLabel* RemoteCall;
    FocusLineEdit* RemoteCallsign;
    QLabel* Name;
    FocusLineEdit* OPName;
    QFrame* line3;
    QLabel* QTH;
    FocusLineEdit* QTHName;
    QLabel* Locator;
    FocusLineEdit* Loc;
    QFrame* line5;
    QLabel* Frequency;
    FocusLineEdit* QSOFrequency;
    QFrame* line4;
    QLabel* His;
    FocusLineEdit* HisRST;
    QLabel* Mine;
    FocusLineEdit* MineRST;
    QLabel* Date;
    FocusLineEdit* QsoDate;
    QLabel* Time;
    FocusLineEdit* QSOTime;
    QPushButton* Save;
    QPushButton* Refresh;
    QPushButton* Clear;

public slots:
    void init();

protected slots:
    virtual void languageChange();

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void clear();
    void Callsignchanged();
    void Namechanged();
    void QTHchanged();
    void Locatorchanged();
    void Frequencychanged();
    void HisRSTchanged();
    void MyRSTchanged();
    void Datechanged();
    void Timechanged();
    void refreshDateTime();
    void save();

private:
    // The children at their rectangles, fitted to the font.
    void placeChildren();
    // One edit, the record field it edits and the slot that commits it.
    struct Field {
        FocusLineEdit* QSOData::*edit;
        QString QsoInfo::*value;
        void (QSOData::*slot)();
    };
    static const Field Fields[9];

    void commit(FocusLineEdit* edit, QString QsoInfo::*value);
    void warn(const QString& text);

    QsoInfo Qso;
    bool QsoSaved = false;
    int ChannelMode = BPSK;
};

#endif
