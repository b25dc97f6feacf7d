#pragma once

#include "frontdesk/staystore.h"

#include <QVector>

class QComboBox;
class QLabel;
class QWidget;

// The guest list of check-out and guest editing (cboGuID): one entry per stay in house, in table
// order, its text the guest ID (a guest holding two rooms is listed twice), and beside it the
// room of the stay chosen (lblStayRoom).
class StayChoice
{
public:
    StayChoice() = default;
    explicit StayChoice(QWidget* parent);

    QComboBox* list() const { return m_list; }
    QLabel* roomLabel() const { return m_room; }

    // Reads the stays in house afresh and lists them, none chosen. False, with the reason, when
    // they cannot be read (the list is then empty).
    bool fill(QString* error = nullptr);
    // The stay of the chosen entry; nullptr when none is chosen.
    const StayStore::Stay* chosen() const;
    // Shows the chosen stay's room beside the list (empty when none is chosen).
    void showRoom();
    // Takes the chosen entry off the list (after its stay was checked out); none is chosen then.
    void removeChosen();

private:
    QComboBox* m_list = nullptr;
    QLabel* m_room = nullptr;
    QVector<StayStore::Stay> m_stays; // the list's entries, in the same order
};
