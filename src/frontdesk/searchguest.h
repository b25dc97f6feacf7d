#pragma once

#include "frontdesk/guestsearch.h"

#include <QDialog>
#include <QVector>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;

// frmSearchGuest: finds every guest, in house, departed or booked, by part of the name, ID or
// phone, or lists them all, the latest first; shows the details of a guest picked and opens what
// the desk works on for them: the stay in house, the booking, or a departed guest's folio. It
// writes nothing.
class SearchGuest : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kDetailCount = 13;

    explicit SearchGuest(QWidget* parent = nullptr);

    void search(); // cmdGo
    void viewAll(); // Command1
    void showDetails(); // lstGuestName picked
    void openChosen(); // cmdOpen, or Enter or a double click on a guest

private:
    void buildControls();
    QGroupBox* buildDetailsFrame();
    void listFound(const QString& typed);

    QLineEdit* m_searchText = nullptr;
    QLabel* m_count = nullptr;
    QListWidget* m_names = nullptr;
    QGroupBox* m_details = nullptr; // fraDetails
    std::array<QLineEdit*, kDetailCount> m_detailBoxes {}; // Text13, Text7, Text1 ...
    QVector<GuestSearch::Found> m_found; // lstGuestName's entries, in order
};
