#ifndef KESTRO_CTXWINDOW_H
#define KESTRO_CTXWINDOW_H

#include <QFrame>

class CTxBuffer;
class QLineEdit;
class QPushButton;

// The three-line text entry: every key is queued in the transmit buffer at once and echoed on
// the current line, which moves on at Return or after 80 characters; the bottom line scrolls.
class CTxWindow : public QFrame {
    Q_OBJECT
public:
    static constexpr int LineLength = 80;

    CTxWindow(QWidget* parent = nullptr, const char* name = nullptr);

    // Lent by the main window before any key can arrive.
    void setTxBuffer(CTxBuffer* buffer) { TxBuffer = buffer; }
    CTxBuffer* txBuffer() const { return TxBuffer; }
    // Echo on the current line.
    void insert(unsigned char c);
    void backspace();

    int currentLine() const { return Line; }
    int column() const { return Column; }

protected slots:
    void pasteText(const QString& text);
    virtual void languageChange();

private slots:
    void clear();
    void gotoNextLine();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void calculateSizeofComponents();

private:
    QLineEdit* current() const;
    // Queues one code unless the buffer is full; only what was queued is echoed.
    bool queue(int code);
    // Starts the next line first when the current one is full.
    void queueAndEcho(int code);

    QPushButton* ClearButton;
    int Line = 0;
    int Column = 0;
    QLineEdit* Zeile2;
    QLineEdit* Zeile1;
    QLineEdit* Zeile3;
    CTxBuffer* TxBuffer = nullptr;
};

#endif
