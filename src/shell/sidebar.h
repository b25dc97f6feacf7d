#pragma once

#include <QFrame>
#include <QVector>

#include <functional>

class QGridLayout;
class QLabel;
class QPushButton;

// frmsidebar: the daily tasks as a column of shortcuts, docked at the top left of the main
// window, with who is logged on and when the panel was loaded. In a low window the tasks scroll
// and the rest stays in view.
class SideBar : public QFrame
{
    Q_OBJECT
public:
    explicit SideBar(QWidget* parent = nullptr);

    // A new login: name the user and show which shortcuts have a screen to open.
    void applyLogin(const QString& user);

    void logOff();
    void exitProgram();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Shortcut {
        QPushButton* caption = nullptr; // Tab reaches it, Enter or Space starts the task
        QLabel* picture = nullptr;
        std::function<void()> action;
    };

    void addShortcut(QGridLayout* grid, const QString& caption, const QString& captionName, const QString& pictureName,
        int standardPixmap, std::function<void()> action);
    QWidget* buildUserFrame();
    QWidget* buildTodayFrame();
    void fitInto(int height); // as high as the area it is docked on allows, its tasks scrolling

    QVector<Shortcut> m_shortcuts;
    QLabel* m_user = nullptr;
};
