/*
 * Builds the contact form from labels and FocusLineEdit fields at fixed rectangles. It keeps two
 * copies of the contact in step: the form's own Qso and, when one exists, settings' CurrentQso.
 * The Fields table ties each edit to its QsoInfo member and commit slot, and it drives the
 * connections, the tab order, init's refill and save's final commit. save appends one ADIF record,
 * then ignores further presses until an edit, Refresh, Clear or init marks the contact unsaved
 * again.
 */
#include "QSOData.h"

#include "AdifRecord.h"
#include "Clock.h"
#include "DialogParts.h"
#include "FocusLineEdit.h"
#include "Parameter.h"

#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {

QDateTime utcNow() {
    // The clock time shifted by Timeoffset hours, the same shift Macros uses for its UTC time
    // keyword.
    return Clock::now().addSecs(qint64(settings.Timeoffset) * 3600);
}

// Appends the whole record or nothing: a short write is cut off again so that the log
// never ends in half a contact.
bool appendToLog(const QString& path, const QByteArray& record, QString* error) {
    QFile file(path);
    // Opened unbuffered, so the result of write reflects the device at once and a failure is seen
    // before returning.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        *error = file.errorString();
        return false;
    }
    const qint64 before = file.size();
    if (file.write(record) != record.size() || !file.flush()) {
        *error = file.errorString();
        // A sequential device cannot be resized, so there a partial write stays in place.
        if (!file.isSequential())
            file.resize(before);
        return false;
    }
    return true;
}

} // namespace

// In focus order; Save commits all of them but the name.
const QSOData::Field QSOData::Fields[9] = {
    {&QSOData::RemoteCallsign, &QsoInfo::RemoteCallsign, &QSOData::Callsignchanged},
    {&QSOData::OPName, &QsoInfo::Name, &QSOData::Namechanged},
    {&QSOData::QTHName, &QsoInfo::QTH, &QSOData::QTHchanged},
    {&QSOData::Loc, &QsoInfo::Locator, &QSOData::Locatorchanged},
    {&QSOData::QSOFrequency, &QsoInfo::Frequency, &QSOData::Frequencychanged},
    {&QSOData::HisRST, &QsoInfo::HisRST, &QSOData::HisRSTchanged},
    {&QSOData::MineRST, &QsoInfo::MyRST, &QSOData::MyRSTchanged},
    {&QSOData::QsoDate, &QsoInfo::Date, &QSOData::Datechanged},
    {&QSOData::QSOTime, &QsoInfo::Time, &QSOData::Timechanged},
};

QSOData::QSOData(QWidget* parent, const char* name) : QGroupBox(parent) {
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("QSOData"));
    setAlignment(Qt::AlignHCenter);
    resize(QSize(250, 200).expandedTo(minimumSizeHint()));

    auto line = [this](const char* objectName) {
        auto* f = DialogParts::widget<QFrame>(this, objectName);
        f->setFrameShape(QFrame::HLine);
        f->setFrameShadow(QFrame::Sunken);
        return f;
    };
    RemoteCall = DialogParts::widget<QLabel>(this, "RemoteCall");
    RemoteCallsign = DialogParts::widget<FocusLineEdit>(this, "RemoteCallsign");
    Name = DialogParts::widget<QLabel>(this, "Name");
    OPName = DialogParts::widget<FocusLineEdit>(this, "OPName");
    line3 = line("line3");
    QTH = DialogParts::widget<QLabel>(this, "QTH");
    QTHName = DialogParts::widget<FocusLineEdit>(this, "QTHName");
    Locator = DialogParts::widget<QLabel>(this, "Locator");
    Loc = DialogParts::widget<FocusLineEdit>(this, "Loc");
    line5 = line("line5");
    Frequency = DialogParts::widget<QLabel>(this, "Frequency");
    QSOFrequency = DialogParts::widget<FocusLineEdit>(this, "QSOFrequency");
    line4 = line("line4");
    His = DialogParts::widget<QLabel>(this, "His");
    HisRST = DialogParts::widget<FocusLineEdit>(this, "HisRST");
    Mine = DialogParts::widget<QLabel>(this, "Mine");
    MineRST = DialogParts::widget<FocusLineEdit>(this, "MineRST");
    Date = DialogParts::widget<QLabel>(this, "Date");
    QsoDate = DialogParts::widget<FocusLineEdit>(this, "QsoDate");
    Time = DialogParts::widget<QLabel>(this, "Time");
    QSOTime = DialogParts::widget<FocusLineEdit>(this, "QSOTime");
    Save = DialogParts::widget<QPushButton>(this, "Save");
    Refresh = DialogParts::widget<QPushButton>(this, "Refresh");
    Clear = DialogParts::widget<QPushButton>(this, "Clear");

    languageChange();
    placeChildren();

    // Each edit commits both on Return and when it loses focus, so leaving a field without
    // pressing Return still stores it.
    for (const Field& f : Fields) {
        FocusLineEdit* e = this->*f.edit;
        connect(e, &QLineEdit::returnPressed, this, f.slot);
        connect(e, &FocusLineEdit::lostFocus, this, f.slot);
    }
    connect(Clear, &QPushButton::clicked, this, &QSOData::clear);
    connect(Refresh, &QPushButton::clicked, this, &QSOData::refreshDateTime);
    connect(Save, &QPushButton::clicked, this, &QSOData::save);

    // The tab order follows the table, then runs through the three buttons.
    QWidget* previous = nullptr;
    for (const Field& f : Fields) {
        if (previous != nullptr)
            setTabOrder(previous, this->*f.edit);
        previous = this->*f.edit;
    }
    setTabOrder(previous, Save);
    setTabOrder(Save, Refresh);
    setTabOrder(Refresh, Clear);

    // init fills the edits from CurrentQso, so the form opens showing the active channel's
    // contact.
    init();
}

void QSOData::placeChildren() {
    struct Place {
        const char* name;
        QRect rect;
    };
    // Drawn up for a 10-pixel font; the lines stop short of the frame and clear the rows.
    static const Place places[] = {
        {"RemoteCall", {10, 18, 50, 15}}, {"RemoteCallsign", {75, 18, 165, 15}},
        {"Name", {10, 35, 50, 16}},       {"OPName", {75, 35, 165, 15}},
        {"line3", {1, 52, 248, 4}},       {"QTH", {10, 56, 33, 16}},
        {"QTHName", {75, 56, 165, 15}},   {"Locator", {10, 75, 50, 15}},
        {"Loc", {75, 75, 165, 15}},       {"line5", {1, 93, 248, 4}},
        {"Frequency", {10, 97, 70, 15}},  {"QSOFrequency", {105, 97, 100, 15}},
        {"line4", {1, 115, 248, 4}},      {"His", {5, 120, 55, 15}},
        {"HisRST", {73, 120, 50, 15}},    {"Mine", {130, 120, 55, 15}},
        {"MineRST", {185, 120, 50, 15}},  {"Date", {5, 140, 35, 15}},
        {"QsoDate", {45, 140, 80, 15}},   {"Time", {135, 140, 40, 15}},
        {"QSOTime", {185, 140, 50, 15}},  {"Save", {10, 170, 61, 30}},
        {"Refresh", {95, 170, 67, 29}},   {"Clear", {180, 170, 60, 30}},
    };
    setMinimumSize(200, 190);
    setMaximumSize(250, 200);
    // Every name in places must be a direct child created in the constructor; otherwise findChild
    // returns null here.
    for (const Place& p : places)
        findChild<QWidget*>(QString::fromLatin1(p.name), Qt::FindDirectChildrenOnly)
            ->setGeometry(p.rect);
    // A larger font scales the form; the control panel gives it at least what it needs.
    DialogParts::fitToFont(this);
}

// A font change places the children at their design rectangles again, so fitToFont always starts
// from the same base.
void QSOData::changeEvent(QEvent* event) {
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        placeChildren();
}

QSOData::~QSOData() {
    // An edit losing its focus while the form is taken apart must not reach it.
    for (const Field& f : Fields)
        (this->*f.edit)->disconnect(this);
}

void QSOData::languageChange() {
    setTitle(tr("QSOData"));
    setWindowTitle(tr("QSOData"));
    RemoteCall->setText(tr("Callsign"));
    Name->setText(tr("Name"));
    QTH->setText(tr("QTH"));
    Locator->setText(tr("Locator"));
    Frequency->setText(tr("Frequency"));
    His->setText(tr("His RST"));
    Mine->setText(tr("My RST"));
    Date->setText(tr("Date"));
    Time->setText(tr("Time"));
    Save->setText(tr("Save"));
    Refresh->setText(tr("Refresh"));
    Clear->setText(tr("Clear"));
}

void QSOData::init() {
    // Starts from an empty record so that, with no CurrentQso, the form is blanked. It also marks
    // the contact unsaved.
    Qso = QsoInfo();
    QsoSaved = false;
    if (settings.CurrentQso)
        Qso = *settings.CurrentQso;
    for (const Field& f : Fields)
        (this->*f.edit)->setText(Qso.*f.value);
}

void QSOData::clear() {
    Qso = QsoInfo();
    // Blanks CurrentQso too, and init then copies the empty record back into the edits.
    if (settings.CurrentQso)
        *settings.CurrentQso = Qso;
    init();
}

void QSOData::commit(FocusLineEdit* edit, QString QsoInfo::*value) {
    // Any commit, even one that leaves the text unchanged, lets the contact be saved again.
    QsoSaved = false;
    QString text = edit->text();
    // A null text becomes empty, so a cleared field stores "" rather than a null string.
    if (text.isNull())
        text = QStringLiteral("");
    Qso.*value = text;
    if (settings.CurrentQso)
        (*settings.CurrentQso).*value = text;
}

void QSOData::Callsignchanged() {
    commit(RemoteCallsign, &QsoInfo::RemoteCallsign);
}

void QSOData::Namechanged() {
    commit(OPName, &QsoInfo::Name);
}

void QSOData::QTHchanged() {
    commit(QTHName, &QsoInfo::QTH);
}

void QSOData::Locatorchanged() {
    commit(Loc, &QsoInfo::Locator);
}

void QSOData::Frequencychanged() {
    commit(QSOFrequency, &QsoInfo::Frequency);
}

void QSOData::HisRSTchanged() {
    commit(HisRST, &QsoInfo::HisRST);
}

void QSOData::MyRSTchanged() {
    commit(MineRST, &QsoInfo::MyRST);
}

void QSOData::Datechanged() {
    commit(QsoDate, &QsoInfo::Date);
}

void QSOData::Timechanged() {
    commit(QSOTime, &QsoInfo::Time);
}

void QSOData::refreshDateTime() {
    QsoSaved = false;
    const QDateTime t = utcNow();
    // Uses the same h:mm and d.MM.yyyy forms as the macro time and date keywords.
    Qso.Time = t.toString(QStringLiteral("h:mm"));
    Qso.Date = t.toString(QStringLiteral("d.MM.yyyy"));
    QsoDate->setText(Qso.Date);
    QSOTime->setText(Qso.Time);
    if (settings.CurrentQso) {
        settings.CurrentQso->Time = Qso.Time;
        settings.CurrentQso->Date = Qso.Date;
    }
}

void QSOData::warn(const QString& text) {
    QMessageBox::warning(this, QStringLiteral("Kestro"), text);
}

void QSOData::save() {
    // With no log file, no call sign, or a contact that is already saved, Save does nothing and
    // shows no message.
    if (settings.QsoFile.isEmpty() || RemoteCallsign->text().isEmpty() || QsoSaved)
        return;
    // Commits every edit except the name before writing, so text typed without Return or a focus
    // change still reaches Qso. The name is committed only by its own edit's signals.
    for (const Field& f : Fields)
        if (f.slot != &QSOData::Namechanged)
            (this->*f.slot)();

    // A time that adifTime rejects stops the save before anything is written, and the contact
    // stays unsaved.
    if (!adifTime(Qso.Time)) {
        warn(tr("The time \"%1\" is no time of day (h:mm); the contact is not saved.")
                 .arg(Qso.Time));
        return;
    }
    // The mode is passed only while a channel is active; otherwise mode stays empty.
    std::optional<int> mode;
    if (settings.ActiveChannel != nullptr)
        mode = ChannelMode;
    // The record's date comes from contactDate, given the typed date and today's shifted date.
    const QByteArray record =
        adifRecord(Qso, settings.Callsign, contactDate(Qso.Date, utcNow().date()), mode);
    QString error;
    // On failure the warning names the file and the error, and QsoSaved stays false so Save can be
    // tried again.
    if (!appendToLog(settings.QsoFile, record, &error)) {
        warn(tr("The contact could not be saved to \"%1\": %2").arg(settings.QsoFile, error));
        return;
    }
    // Set only once the record is on disk. After that, a further press does nothing until an edit,
    // Refresh, Clear or init.
    QsoSaved = true;
}
