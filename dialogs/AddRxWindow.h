#ifndef KESTRO_ADDRXWINDOW_H
#define KESTRO_ADDRXWINDOW_H

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

// Asks title, mode and frequency of a new receive channel; the caller reads them after OK.
class AddRxWindow : public QDialog {
    Q_OBJECT
public:
    explicit AddRxWindow(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                         Qt::WindowFlags fl = {});
    ~AddRxWindow() override;

    QLabel* RxWindowName;
    QLabel* Modulation;
    QLabel* RxFrequency;
    QLineEdit* TitleText;
    QListWidget* RxMode;
    QSpinBox* Frequency;
    QPushButton* buttonOk;
    QPushButton* buttonCancel;

public slots:
    void init();

protected slots:
    virtual void languageChange();
};

#endif
