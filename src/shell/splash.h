#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QTimer;

// frmSplash: the first screen. Opens the database, shows the hotel's name and a progress bar
// for about seven seconds, then hands over to the login screen.
class Splash : public QDialog
{
    Q_OBJECT
public:
    explicit Splash(QWidget* parent = nullptr);

    // One tick of Timer1 (every 100 ms): advances the bar and the status words.
    void advance();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_hotelName = nullptr; // Label3
    QLabel* m_status = nullptr; // Label2
    QProgressBar* m_progress = nullptr;
    QTimer* m_timer = nullptr;
};
