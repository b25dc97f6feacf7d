#include "frontdesk/staychoice.h"

#include "toolkit/widgets.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

StayChoice::StayChoice(QWidget* parent)
    : m_list(Widgets::named(new QComboBox(parent), "cboGuID"))
    , m_room(Widgets::named(new QLabel(parent), "lblStayRoom"))
{
}

bool StayChoice::fill(QString* error)
{
    QString reason;
    m_stays = StayStore::staysInHouse(&reason);
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    for (const StayStore::Stay& stay : m_stays)
        m_list->addItem(stay.guest.id);
    m_list->setCurrentIndex(-1);
    m_room->clear();
    if (error)
        *error = reason;
    return reason.isEmpty();
}

const StayStore::Stay* StayChoice::chosen() const
{
    const int index = m_list->currentIndex();
    return index >= 0 && index < m_stays.size() ? &m_stays[index] : nullptr;
}

void StayChoice::showRoom()
{
    const StayStore::Stay* stay = chosen();
    m_room->setText(stay ? QStringLiteral("Room %1").arg(stay->roomNo) : QString());
}

void StayChoice::removeChosen()
{
    const int index = m_list->currentIndex();
    if (index < 0 || index >= m_stays.size())
        return;
    m_stays.remove(index);
    const QSignalBlocker quiet(m_list);
    m_list->removeItem(index);
    m_list->setCurrentIndex(-1);
    m_room->clear();
}
