#ifndef KESTRO_DELETEMACRO_H
#define KESTRO_DELETEMACRO_H

#include <QDialog>

class Macros;
class QLabel;
class QListWidget;
class QPushButton;

// Moves macro names into a list of macros to delete and deletes exactly those on OK.
class DeleteMacro : public QDialog {
    Q_OBJECT
public:
    DeleteMacro(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                Qt::WindowFlags fl = {});

    QLabel* MLabel;
    QLabel* DMacros;
    QListWidget* MacroBox;
    QPushButton* Add;
    QPushButton* Remove;
    QListWidget* Macrostodelete;
    QPushButton* Ok;
    QPushButton* Cancel;

public slots:
    virtual void init(Macros* macros);
    void accept() override;

protected slots:
    virtual void languageChange();

private slots:
    void addtoList();
    void removefromList();

private:
    Macros* Store = nullptr;
};

#endif
