#pragma once

#include <QMainWindow>

class QLabel;

// frmMDI: the main window with the hotel's band, the menus and the status bar.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    // Set by every login: the user's panel and the rights of the access type.
    void applyLogin(const QString& user, const QString& accessType);

    QLabel* statusPanel(int number) const; // 1 to 5

private:
    void buildHotelBand();
    void buildStatusBar();

    QLabel* m_panels[5] = {};
};
