#pragma once
// A panel with an optional header band: with a header text it paints a band in the
// header background colour across its top, at least as high as the text plus 5
// pixels (or the header height when larger), with the text 23 pixels from the left,
// centred vertically. With a single-line border it draws a one-pixel rectangle in
// the border colour. Without a header text and border it is a plain panel, as
// every panel of the wizard is.

#include <QColor>
#include <QFrame>
#include <QString>

namespace Quendo::Controls {

class TAPanel : public QFrame {
    Q_OBJECT
public:
    explicit TAPanel(QWidget* parent = nullptr);

    const QString& getXUeberschrift() const { return FXUeberschrift; }
    void setXUeberschrift(const QString& value);
    void setXUeberschriftsFarbe(const QColor& value);
    void setXUeberschriftsHintergrundFarbe(const QColor& value);
    void setXKopfHoehe(int value);
    void setXBorderColor(const QColor& value);
    // Whether the one-pixel border is drawn.
    void setXSingleBorder(bool value);
    // The header band's height for the current text and font; 0 without a header.
    int headerHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString FXUeberschrift;
    QColor FXUeberschriftsFarbe = Qt::white;
    QColor FXUeberschriftsHintergrundFarbe = Qt::blue;
    int FXKopfHoehe = 0;
    QColor FXBorderColor = Qt::black;
    bool FSingleBorder = false;
};

}  // namespace Quendo::Controls
