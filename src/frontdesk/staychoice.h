#pragma once

#include "frontdesk/staystore.h"

#include <QVector>

#include <memory>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QWidget;

// The guest list of check-out and guest editing (cboGuID): one entry per stay in house, in table
// order, its text the guest ID (a guest holding two rooms is listed twice), and beside it the
// room of the stay chosen (lblStayRoom). Above it a box (txtFindStay) narrows the list to the
// stays whose room number, name or guest ID answer what is typed.
class StayChoice
{
public:
    StayChoice() = default;
    explicit StayChoice(QWidget* parent);

    QComboBox* list() const { return m_list; }
    QLabel* roomLabel() const { return m_room; }
    QLineEdit* findBox() const { return m_find; }
    // The find box's row and the list's row, with the room beside the list.
    void addRowsTo(QFormLayout* form) const;

    // Reads the stays in house afresh and lists those the find box lets through, none chosen.
    // False, with the reason, when they cannot be read (the list is then empty).
    bool fill(QString* error = nullptr);
    // Chooses the first listed stay of the guest ID checked in on that day at that time (on any
    // day, at any time, when they are not given), as the clerk would; false when none is listed.
    bool choose(const QString& guestId, const QDate& checkedInOn = {}, const QTime& checkedInAt = {});
    // The stay of the chosen entry; nullptr when none is chosen.
    const StayStore::Stay* chosen() const;
    // Shows the chosen stay's room beside the list (empty when none is chosen).
    void showRoom();
    // Takes the chosen entry off the list (after its stay was checked out); none is chosen then.
    void removeChosen();

    // A stay answers the typed text when its room number starts with it, or its guest's name or
    // ID holds it, letter case aside. Empty text lets every stay through.
    static bool answers(const StayStore::Stay& stay, const QString& typed);

private:
    // The stays in house and which of them the list shows, shared by the copies of this choice
    // so the find box's connection outlives the one the screen was built with.
    struct Entries {
        QVector<StayStore::Stay> inHouse;
        QVector<int> listed; // indexes into inHouse, in the list's order
    };
    static void narrow(Entries& entries, QComboBox* list, const QString& typed);

    QLineEdit* m_find = nullptr; // made first: Tab reaches it before the list
    QComboBox* m_list = nullptr;
    QLabel* m_room = nullptr;
    std::shared_ptr<Entries> m_entries;
};
