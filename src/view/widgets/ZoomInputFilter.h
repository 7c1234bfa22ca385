#pragma once
#include <QObject>
#include <QPointer>

class QWidget;

// Watches the whole application for the zoom input of one picture area:
// the wheel wherever it turns over the area (the scroll bars and rulers
// included, one step per message), and "+" and "-" wherever the focus is in
// the area's window. A key is not consumed and still reaches the focused
// control.
class ZoomInputFilter : public QObject {
    Q_OBJECT
public:
    explicit ZoomInputFilter(QWidget* area, QObject* parent = nullptr);
    ~ZoomInputFilter() override;

signals:
    void wheelTurned(int rotation);
    void zoomKeyTyped(QChar key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_area;
};
