#pragma once
// A horizontal bar chart of a few named sizes (the largest folders or file types):
// each entry is its name on one line, elided in the middle when it is too long, and
// below it a bar as long as its share of the largest value, with its size after
// it. The same painting serves the details dialog and the saved report.
//
// GUI thread only (painting on an image may happen on any thread).

#include <QFont>
#include <QString>
#include <QWidget>
#include <vector>

class QPainter;

namespace Quendo::KuvoOnlineCheck::GUI::Details {

struct TBar {
    QString name;
    double value = 0;
    QString valueText;
};

// The colour of the bars.
QColor barColor();

// Paints title and bars into rect with font (the title in bold). Bars that do not
// fit are left out.
void paintBarChart(QPainter& painter, const QRectF& rect, const QString& title,
                   const std::vector<TBar>& bars, const QFont& font);
// The height paintBarChart needs for count bars with font.
qreal barChartHeight(std::size_t count, const QFont& font);

class TBarChart : public QWidget {
    Q_OBJECT
public:
    explicit TBarChart(QWidget* parent = nullptr);

    void setChart(const QString& title, std::vector<TBar> bars);
    const QString& getTitle() const { return FTitle; }
    const std::vector<TBar>& getBars() const { return FBars; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString FTitle;
    std::vector<TBar> FBars;
};

}  // namespace Quendo::KuvoOnlineCheck::GUI::Details
