#pragma once

#include "shell/entries.h"

#include <QKeySequence>
#include <QMainWindow>
#include <QVector>

class QLabel;
class QMenu;
class SideBar;

// frmMDI: the main window with the hotel's band, the menus, the status bar and the side bar.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    // Set by every login: the user's panel and, from the access type alone, which entries work.
    void applyLogin(const QString& user, const QString& accessType);

    QLabel* statusPanel(int number) const; // 1 to 5
    // A line in the status bar for what went wrong out of sight (a scheduled backup), kept until
    // the next notice.
    void showNotice(const QString& text);
    SideBar* sideBar() const { return m_sideBar; }

    // "Hotel.gif" beside the program, or in share/vantora once installed.
    static QString picturePath();

    void toggleSideBar();
    void logOff();
    void exitProgram();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showFullSize();
    struct ScreenEntry {
        QAction* action = nullptr;
        QString formName;
    };

    void buildHotelBand(QWidget* central);
    void showHotelDetails();
    QWidget* buildClientArea(QWidget* central);
    void buildStatusBar();
    void buildMenus();
    void buildToolMenus();
    void fillMenu(QMenu* menu, const QVector<ShellEntries::Own>& own = {});
    void buildSkinMenu(QMenu* settings);
    QMenu* addMenu(const QString& caption, const QString& name);
    QAction* addEntry(QMenu* menu, const QString& caption, const QString& name);
    void addScreenEntry(QMenu* menu, const QString& caption, const QString& name, const QString& formName,
        const QKeySequence& key = {});
    void applyRights(const QString& accessType);
    void refreshClockPanels();

    QLabel* m_panels[5] = {};
    QLabel* m_notice = nullptr;
    QLabel* m_hotelLabels[3] = {};
    QVector<ScreenEntry> m_screenEntries;
    QMenu* m_guests = nullptr;
    QMenu* m_admin = nullptr;
    QAction* m_sideBarEntry = nullptr;
    SideBar* m_sideBar = nullptr;
};
