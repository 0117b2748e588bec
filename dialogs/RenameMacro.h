#ifndef KESTRO_RENAMEMACRO_H
#define KESTRO_RENAMEMACRO_H

#include <QDialog>

class Macros;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// Gives one chosen macro a new name; its text, accelerator and place stay.
class RenameMacro : public QDialog {
    Q_OBJECT
public:
    RenameMacro(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                Qt::WindowFlags fl = {});

    QLabel* MHeader;
    QListWidget* MacroBox;
    QLabel* OName;
    QLineEdit* OldName;
    QLabel* NName;
    QLineEdit* NewName;
    QPushButton* buttonOk;
    QPushButton* buttonCancel;

public slots:
    virtual void init(Macros* macros);
    virtual void selectMacro(int row);
    void accept() override;

protected slots:
    virtual void languageChange();

private:
    Macros* Store = nullptr;
    int Chosen = -1; // no macro until a name is highlighted
};

#endif
