/*
 * Keeps a combo box of stays in house in step with a find box. fill() reads the stays, and
 * narrow() rebuilds the list, with listed mapping each entry back to a stay. The list's
 * currentIndexChanged tells the screen that the chosen stay changed, so narrow() emits it only
 * when that stay really changes.
 */
#include "frontdesk/staychoice.h"

#include "frontdesk/stayscreenparts.h"
#include "toolkit/widgets.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

StayChoice::StayChoice(QWidget* parent)
    : m_find(Widgets::named(new QLineEdit(parent), "txtFindStay"))
    , m_list(Widgets::named(new QComboBox(parent), "cboGuID"))
    , m_room(Widgets::named(new QLabel(parent), "lblStayRoom"))
    , m_entries(std::make_shared<Entries>())
{
    m_find->setPlaceholderText(QStringLiteral("Room number, name or guest ID"));
    // The handler captures the shared entries and the list, not this, and has the list as context,
    // so copies stay valid and the connection ends with the list.
    QObject::connect(m_find, &QLineEdit::textChanged, m_list,
        [entries = m_entries, list = m_list](const QString& typed) { narrow(*entries, list, typed); });
}

void StayChoice::addRowsTo(QFormLayout* form) const
{
    form->addRow(QStringLiteral("&Find Stay"), m_find);
    form->addRow(QStringLiteral("&Guest ID"), StayScreenParts::besideEachOther(m_list, m_room));
}

bool StayChoice::answers(const StayStore::Stay& stay, const QString& typed)
{
    const QString wanted = typed.trimmed();
    // The room must start with the text, so "20" answers 201 and 205 but not 120; name and ID may
    // hold it anywhere.
    return wanted.isEmpty() || stay.roomNo.startsWith(wanted, Qt::CaseInsensitive)
        || stay.guest.name.contains(wanted, Qt::CaseInsensitive) || stay.guest.id.contains(wanted, Qt::CaseInsensitive);
}

// The chosen stay stays chosen while it still answers; when it no longer does, the list is left
// with none chosen and says so (the screen empties its boxes then). When what is typed leaves one
// stay, it is chosen: the clerk goes on from the find box to the check-out.
void StayChoice::narrow(Entries& entries, QComboBox* list, const QString& typed)
{
    const int chosenIndex = list->currentIndex();
    const int chosenStay = chosenIndex >= 0 && chosenIndex < entries.listed.size() ? entries.listed[chosenIndex] : -1;
    int keptIndex = -1;
    {
        const QSignalBlocker quiet(list);
        list->clear();
        entries.listed.clear();
        for (int i = 0; i < entries.inHouse.size(); ++i) {
            if (!answers(entries.inHouse[i], typed))
                continue;
            if (i == chosenStay)
                keptIndex = entries.listed.size();
            entries.listed.append(i);
            list->addItem(entries.inHouse[i].guest.id);
        }
        if (keptIndex < 0 && entries.listed.size() == 1 && !typed.trimmed().isEmpty())
            keptIndex = 0;
        list->setCurrentIndex(keptIndex);
    }
    // With rooms 101, 201, 202 and 201 chosen, typing "20" keeps 201 at entry 0 and emits nothing;
    // typing "202" leaves one stay, picks it and emits 0.
    if (keptIndex >= 0 && (chosenStay < 0 || entries.listed[keptIndex] != chosenStay))
        emit list->currentIndexChanged(keptIndex);
    else if (chosenStay >= 0 && keptIndex < 0)
        emit list->currentIndexChanged(-1);
}

bool StayChoice::fill(QString* error)
{
    QString reason;
    m_entries->inHouse = StayStore::staysInHouse(&reason);
    {
        const QSignalBlocker quiet(m_list);
        // Cleared quietly first, so narrow() sees no earlier choice to keep among stays just read,
        // and emits no -1.
        m_list->setCurrentIndex(-1);
    }
    narrow(*m_entries, m_list, m_find->text());
    m_room->clear();
    if (error)
        *error = reason;
    return reason.isEmpty();
}

bool StayChoice::choose(const QString& guestId, const QDate& checkedInOn, const QTime& checkedInAt)
{
    // Only listed stays are looked at, so one hidden by the find box is not chosen; the index is
    // set with signals on.
    for (int index = 0; index < m_entries->listed.size(); ++index) {
        const StayStore::Stay& stay = m_entries->inHouse[m_entries->listed[index]];
        if (stay.guest.id == guestId && (!checkedInOn.isValid() || stay.checkedInOn == checkedInOn)
            && (!checkedInAt.isValid() || stay.checkedInAt == checkedInAt)) {
            m_list->setCurrentIndex(index);
            return true;
        }
    }
    return false;
}

const StayStore::Stay* StayChoice::chosen() const
{
    const int index = m_list->currentIndex();
    if (index < 0 || index >= m_entries->listed.size())
        return nullptr;
    return &m_entries->inHouse[m_entries->listed[index]];
}

void StayChoice::showRoom()
{
    const StayStore::Stay* stay = chosen();
    m_room->setText(stay ? QStringLiteral("Room %1").arg(stay->roomNo) : QString());
}

void StayChoice::removeChosen()
{
    const int index = m_list->currentIndex();
    if (index < 0 || index >= m_entries->listed.size())
        return;
    // Removing shifts later indexes, so listed is rebuilt at once; the blocker covers narrow()
    // too, so even a lone remaining stay it picks is chosen without a signal.
    m_entries->inHouse.remove(m_entries->listed[index]);
    const QSignalBlocker quiet(m_list);
    m_list->setCurrentIndex(-1);
    narrow(*m_entries, m_list, m_find->text());
    m_room->clear();
}
