#ifndef KESTRO_CRXWINDOW_H
#define KESTRO_CRXWINDOW_H

#include <QColor>
#include <QFile>
#include <QScrollArea>
#include <QString>
#include <QTextStream>
#include <array>
#include <memory>

class QLineEdit;

// The text pane of one receive channel: 50 rows of at most 80 characters that follow the
// newest text, an optional recording file and a trigger text watched in the received text.
class CRxWindow : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int Rows = 50;
    static constexpr int RowLength = 80;

    CRxWindow(QWidget* parent = nullptr, const char* name = nullptr);
    ~CRxWindow() override;

    bool getTriggerStatus() const { return TriggerActive; }
    QString getTriggerText() const { return TriggerText; }
    // False (after a warning to the operator) when the file cannot be opened.
    bool startRecording(const QString& fileName);
    void stopRecording();
    bool getRecordingState() const { return RecordingOn; }

    QString rowText(int row) const;
    // The colour the rows' text stands on.
    QColor ground() const;
    int currentRow() const { return ActLine; }
    int column() const { return Column; }

public slots:
    void updateRx(char c);
    void clearRxWindow();
    void setColor(QColor colour);
    void activateTrigger(QString text);
    void deactivateTrigger();

signals:
    void Triggered();

protected:
    void NeueZeile();
    void RemoveFirstLine();
    virtual void fontChange(const QFont& font);
    void changeEvent(QEvent* event) override;

private:
    void matchTrigger(QChar received);
    void writeRow(int row);
    void followHorizontally();

    std::array<QLineEdit*, Rows> Lines{};
    int ActLine = 0;
    int Column = 0;
    QWidget* LineBox = nullptr;
    bool TriggerActive = false;
    QString TriggerWindow;
    QString TriggerText;
    bool RecordingOn = false;
    QFile RecordFile;
    std::unique_ptr<QTextStream> RecordStream;
};

#endif
