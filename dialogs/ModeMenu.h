#ifndef KESTRO_MODEMENU_H
#define KESTRO_MODEMENU_H

#include "ModemTypes.h"

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

// Chooses the mode of the active channel and, for the two RTTY modes, its RTTY options.
// The caller hands in the channel's mode and, when it has them, its options.
class ModeMenu : public QDialog {
    Q_OBJECT
public:
    explicit ModeMenu(int activeMode, QWidget* parent = nullptr, const char* name = nullptr,
                      bool modal = false, Qt::WindowFlags fl = {});
    ~ModeMenu() override;

    void setParameter(ExtraParameter p);
    ExtraParameter getParameter() const;

    QListWidget* RxMode;
    QGroupBox* Spacing;
    QSpinBox* RTTYSpacing;
    QRadioButton* Reverse;
    QGroupBox* Stopbits;
    QRadioButton* One;
    QRadioButton* Onepoint5;
    QRadioButton* Two;
    QGroupBox* Parity;
    QRadioButton* None;
    QRadioButton* Odd;
    QRadioButton* Even;
    QPushButton* buttonOk;
    QPushButton* buttonCancel;

public slots:
    void init();

protected slots:
    virtual void languageChange();

private slots:
    void changeView(int mode);

private:
    void showOptions(bool on);

    int ActiveMode;
    QButtonGroup* StopbitsIds;
    QButtonGroup* ParityIds;
};

#endif
