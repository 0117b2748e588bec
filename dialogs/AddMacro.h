#ifndef KESTRO_ADDMACRO_H
#define KESTRO_ADDMACRO_H

#include <QDialog>

class Macros;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSpinBox;
class QTextEdit;

// Collects a new macro; the caller reads the fields back and stores it.
class AddMacro : public QDialog {
    Q_OBJECT
public:
    AddMacro(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
             Qt::WindowFlags fl = {});

    // Keywords to pick from, the names for orientation, and the end of the list as place.
    void setKeywords(Macros* macros);

    QPushButton* buttonOk;
    QPushButton* buttonCancel;
    QGroupBox* buttonGroup1;
    QLabel* textLabel6;
    QLabel* textLabel1;
    QLineEdit* MacroName;
    QLabel* textLabel2;
    QSpinBox* Position;
    QLabel* textLabel1_3;
    QLineEdit* Accelerator;
    QLabel* textLabel3;
    QLabel* textLabel4;
    QTextEdit* MacroDefinition;
    QListWidget* MacroDisplay;
    QLabel* textLabel1_2;
    QListWidget* KeywordDisplay;

public slots:
    virtual void init();

protected slots:
    virtual void languageChange();

private slots:
    void checkandaccept();
    void insertKeyword(QListWidgetItem* item);
};

#endif
