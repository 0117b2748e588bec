#ifndef KESTRO_ELIDINGLABEL_H
#define KESTRO_ELIDINGLABEL_H

#include <QLabel>
#include <QString>

// A one-line field that ends in "…" where its width cuts the text, so a long note never runs
// under the next field. The whole text stays the label's text, which assistive tools read,
// and is its tooltip while it is cut.
class ElidingLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidingLabel(const QString& text, QWidget* parent = nullptr);

    void setText(const QString& text);
    // What the field shows at its present width and font.
    QString shownText() const;
    bool isCut() const { return shownText() != text(); }
    // Any width will do: the text gives way, not the neighbours.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QRect textRect() const;
    void followCut();
};

#endif
