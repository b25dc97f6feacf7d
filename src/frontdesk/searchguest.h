#pragma once

#include <QDialog>
#include <QStringList>

#include <array>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;

// frmSearchGuest: finds the guests in house by the start of their name or ID, or lists them all,
// and shows the stay of a picked name. It writes nothing.
class SearchGuest : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kDetailCount = 13;

    explicit SearchGuest(QWidget* parent = nullptr);

    void search(); // cmdGo
    void viewAll(); // Command1
    void showDetails(); // lstGuestName picked

private:
    void buildControls();
    QGroupBox* buildDetailsFrame();
    void listNames(const std::optional<QStringList>& names, const QString& error);

    QLineEdit* m_searchText = nullptr;
    QLabel* m_count = nullptr;
    QListWidget* m_names = nullptr;
    QGroupBox* m_details = nullptr; // fraDetails
    std::array<QLineEdit*, kDetailCount> m_detailBoxes {}; // Text13, Text7, Text1 ...
};
