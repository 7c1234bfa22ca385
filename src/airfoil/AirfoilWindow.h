#pragma once
#include "airfoil/Airfoil.h"
#include "airfoil/AirfoilPlacement.h"
#include "core/Units.h"

#include <QColor>
#include <QMainWindow>
#include <functional>

class AirfoilPreview;
class CoordinateGrid;
class CoordinateTableModel;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QScrollArea;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QTreeView;

// The airfoil workshop's window: browse folders of coordinate files, look
// at an airfoil, edit its name, notes and coordinates, generate NACA
// sections, save, and place the outline on a document at a chord width.
class AirfoilWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit AirfoilWindow(QWidget* parent = nullptr);
    ~AirfoilWindow() override;

    enum class Tab { Select, Preview, Edit };
    void selectTab(Tab tab);
    Tab currentTab() const;

    // Reads a coordinate file into the window and shows its folder with the
    // file selected in the list.
    void loadFile(const QString& path);
    // The folder shown in the tree and the file list.
    void setFolder(const QString& folder);
    QString folder() const { return m_folder; }
    // The file last loaded from the list or by loadFile (empty for none).
    QString currentFile() const { return m_currentFile; }

    // The airfoil as the window shows it now.
    Airfoil airfoil() const;
    void setAirfoil(const Airfoil& airfoil);

    // The unit the chord width is typed in: the main window's.
    void setUnit(Unit unit);
    Unit unit() const { return m_unit; }
    // Pixels per inch of the printer the section will go to.
    void setPrinterResolution(double dpi) { m_printerDpi = dpi; }

    // The toolbox.
    enum class Tool { GenerateNaca, Save, PasteCoordinates, Delete };
    QToolButton* toolButton(Tool tool) const;
    void generateNaca();
    bool generateSection(const QString& seriesKey, const QString& code);
    void save();
    void pasteCoordinates();
    void deleteSelectedFile();
    // OK: places the airfoil at the chord width and closes the window.
    void placeAirfoil();

    // Replace the dialogs (tests, scripted use).
    std::function<bool(const QString& question)> askYesNo;
    std::function<void(const QString& text)> showMessage;
    // Save: the path chosen (empty = cancelled) and the filter picked.
    std::function<QString(const QString& suggested, const QStringList& filters, QString* selectedFilter)>
        chooseSaveFile;
    std::function<QColor(const QColor& current)> chooseColour;

    // Parts the tests look at.
    QTabBar* tabs() const { return m_tabs; }
    QTreeView* folderTree() const { return m_tree; }
    QListView* fileList() const { return m_list; }
    QFileSystemModel* fileModel() const { return m_files; }
    QLineEdit* filterBox() const { return m_filter; }
    QLineEdit* nameBox() const { return m_name; }
    QPlainTextEdit* notesBox() const { return m_notes; }
    CoordinateGrid* upperGrid() const { return m_upperGrid; }
    CoordinateGrid* lowerGrid() const { return m_lowerGrid; }
    CoordinateTableModel* upperModel() const { return m_upperModel; }
    CoordinateTableModel* lowerModel() const { return m_lowerModel; }
    AirfoilPreview* toolboxPreview() const { return m_smallPreview; }
    AirfoilPreview* largePreview() const { return m_largePreview; }
    QWidget* toolbox() const { return m_toolbox; }
    QLineEdit* chordBox() const { return m_chord; }
    QLabel* unitLabel() const { return m_unitLabel; }
    QLineEdit* folderBox() const { return m_folderBox; }
    // The colour swatches of the tab shown (Preview and Edit have a pair each).
    QToolButton* upperSwatch() const;
    QToolButton* lowerSwatch() const;
    void chooseUpperColour();
    void chooseLowerColour();

signals:
    // OK with a picture to place; the window closes afterwards.
    void placed(const AirfoilPicture& picture);
    void closed();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QWidget* buildToolbox();
    QWidget* buildSelectPage();
    QWidget* buildPreviewPage();
    QWidget* buildEditPage();
    QWidget* buildBottomRow();
    QToolButton* makeSwatch(bool upper, const QString& toolTip);
    void restoreSettings();
    void storeSettings();
    void updatePreview();
    void updateSwatches();
    void updateDeleteButton();
    void updateTitle();
    void fileSelected();
    void selectFileInList(const QString& fileName);
    void message(const QString& text);
    bool ask(const QString& question);
    QString selectedFilePath() const;

    QTabBar* m_tabs = nullptr;
    QWidget* m_toolbox = nullptr;
    QScrollArea* m_toolboxScroll = nullptr;
    QStackedWidget* m_pages = nullptr;
    QLineEdit* m_name = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    AirfoilPreview* m_smallPreview = nullptr;
    AirfoilPreview* m_largePreview = nullptr;
    QToolButton* m_tools[4] = {};
    QTreeView* m_tree = nullptr;
    QListView* m_list = nullptr;
    QFileSystemModel* m_folders = nullptr;
    QFileSystemModel* m_files = nullptr;
    QLineEdit* m_filter = nullptr;
    CoordinateTableModel* m_upperModel = nullptr;
    CoordinateTableModel* m_lowerModel = nullptr;
    CoordinateGrid* m_upperGrid = nullptr;
    CoordinateGrid* m_lowerGrid = nullptr;
    QList<QToolButton*> m_upperSwatches;
    QList<QToolButton*> m_lowerSwatches;
    QLineEdit* m_folderBox = nullptr;
    QLineEdit* m_chord = nullptr;
    QLabel* m_unitLabel = nullptr;

    QString m_folder;
    QString m_currentFile;
    QString m_pendingSelection;  // a file to select once its folder is read
    QColor m_upperColour = Qt::black;
    QColor m_lowerColour = Qt::black;
    Unit m_unit = Unit::Inch;
    double m_printerDpi = AirfoilPlacement::MinimumDpi;
};
