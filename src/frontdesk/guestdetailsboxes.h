#pragma once

#include "frontdesk/staystore.h"

#include <array>
#include <optional>

class QFormLayout;
class QLineEdit;
class QWidget;

// The boxes of a guest's details (txtname ... txttelephone), as every screen about a guest shows
// them. The guest ID control differs from screen to screen and stays with the screen.
class GuestDetailsBoxes
{
public:
    GuestDetailsBoxes() = default;
    explicit GuestDetailsBoxes(QWidget* parent); // creates the named boxes, in tab order

    void addRowsTo(QFormLayout* form) const; // "Name of Guest" ... "Telephone/Mobile"
    void lock(); // read-only: the details are shown, not edited
    void unlock(); // open for editing
    struct Missing {
        QLineEdit* box = nullptr;
        QString request; // "Fill in the guest's address."
    };
    // The first box left empty in the order shown, of the ID box (when given), the name and, with
    // `allDetails`, every other box; none when all hold some text (a blank counts).
    std::optional<Missing> firstEmpty(QLineEdit* idBox, bool allDetails) const;
    void clear();
    void show(const StayStore::Guest& guest); // every box but the ID
    // Empties the boxes, then fills them from the customer register row of the guest ID. True when
    // a row was found; a lookup that fails is reported to the clerk.
    bool fillFromRegister(const QString& guestId);
    StayStore::Guest read(const QString& guestId) const;
    // The details as read with the guest ID of `idBox`, checked by the text rules: a refusal is
    // shown with the focus on its box, and true returned. An ID box that is not typed in is left
    // out (null).
    bool refused(QWidget* idBox, const QString& guestId) const;

    QLineEdit* name() const { return m_name; }
    std::array<QLineEdit*, 8> boxes() const; // in the order shown

private:
    QLineEdit* m_name = nullptr;
    QLineEdit* m_address = nullptr;
    QLineEdit* m_city = nullptr;
    QLineEdit* m_state = nullptr;
    QLineEdit* m_country = nullptr;
    QLineEdit* m_company = nullptr;
    QLineEdit* m_designation = nullptr;
    QLineEdit* m_telephone = nullptr;
};
