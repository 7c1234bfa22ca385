#pragma once
#include <QString>
#include <QWidget>

class QTableView;
class NotesHoverTracker;
class NotesPopup;
class RecentFilesModel;

// File, "Recent Files...": the records of files.txt, newest first. Resting
// the pointer on a row for half a second shows its notes; a click opens
// the file (fileChosen) and closes the window. files.txt is read once,
// when the window is made.
class RecentFilesWindow : public QWidget {
    Q_OBJECT
public:
    explicit RecentFilesWindow(const QString& recordsFile, QWidget* parent = nullptr);
    ~RecentFilesWindow() override;

    QTableView* table() const { return m_table; }
    RecentFilesModel* model() const { return m_model; }
    NotesPopup* popup() const { return m_popup; }
    NotesHoverTracker* tracker() const { return m_tracker; }
    // Lines of files.txt that could not be read.
    const QStringList& problems() const { return m_problems; }

signals:
    void fileChosen(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void storePlacement();
    void rowClicked(int row);

    QTableView* m_table = nullptr;
    RecentFilesModel* m_model = nullptr;
    NotesHoverTracker* m_tracker = nullptr;
    NotesPopup* m_popup = nullptr;
    QStringList m_problems;
};
