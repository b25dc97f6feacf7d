#pragma once

#include <QDialog>

class QLabel;
class QTimer;

// frmWelcome: a small greeting that rises from the lower right corner and closes on any key.
class Welcome : public QDialog
{
    Q_OBJECT
public:
    explicit Welcome(QWidget* parent = nullptr);

    bool isRising() const;
    void finishRise(); // runs the rest of the rise at once

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void riseStep();

    QWidget* m_picture = nullptr;
    QLabel* m_user = nullptr;
    QLabel* m_time = nullptr;
    QLabel* m_day = nullptr;
    QTimer* m_riseTimer = nullptr;
    int m_fullHeight = 0;
    int m_bottom = 0;
};
