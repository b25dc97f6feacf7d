#pragma once

#include <QSystemTrayIcon>
#include <QWidget>

class QMenu;

// frmSYSTRAYICON: a form that is never shown. It keeps the program's icon in the desktop's
// notification area while the program runs; a right click on the icon opens its menu.
class SysTrayIcon : public QWidget
{
    Q_OBJECT
public:
    explicit SysTrayIcon(QWidget* parent = nullptr);
    ~SysTrayIcon() override;

    // "Vantora.  " and the hotel's name, cut to the 63 characters the icon's tooltip holds.
    static QString toolTipFor(const QString& hotelName);

    QSystemTrayIcon* icon() const { return m_icon; }
    QMenu* menu() const { return m_menu; }
    // False on a desktop without a notification area; the program works on without the icon.
    bool iconShown() const;
    // True when the tray screen is loaded and its icon can be reached.
    static bool shownInNotificationArea();

    void handleActivation(QSystemTrayIcon::ActivationReason reason);

private:
    void buildMenu();
    void openScreen(const QString& formName, const QString& refusalTitle);
    void logOff();
    void setMainWindowState(Qt::WindowState state);
    void offerWindowItems();
    void exitNow();

    QSystemTrayIcon* m_icon = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_minimize = nullptr;
    QAction* m_maximize = nullptr;
};
