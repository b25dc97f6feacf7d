/*
 * Shows the logged-in clerk's open shift, as read by ShiftBook::open, with its takings by method
 * and the cash the drawer should hold, and closes it from the count the clerk types. The
 * constructor builds the widgets, then readShift stores the shift in m_shift and showShift fills
 * the table and labels from it. showDifference runs again on each edit of the counted field.
 * closeShift checks the typed count, reads the shift again and stops if its figures moved, asks
 * for confirmation, then calls ShiftBook::close and prints the report. Every figure shown comes
 * from m_shift, so it must hold a value before showShift runs.
 */
#include "closing/shiftclose.h"

#include "closing/closereport.h"
#include "closing/closingscreens.h"
#include "data/clock.h"
#include "data/formats.h"
#include "data/session.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"
#include "toolkit/opendatabase.h"
#include "toolkit/tablecells.h"
#include "toolkit/typedamount.h"
#include "toolkit/typedtext.h"
#include "toolkit/widgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using Widgets::named;

namespace
{

const QString kTitle = QStringLiteral("Close Shift");

// An invalid moment means the start is unknown (see Shift::from), so the period reads "from the
// first takings" rather than showing an empty date.
QString momentText(const QDateTime& moment)
{
    return moment.isValid() ? Formats::moment(moment) : QStringLiteral("the first takings");
}

// Decides whether a fresh reading needs a recount, using the takings count and net, the expected
// cash and the previous close. Whole structs are not compared because `to`, the reading moment,
// moves from one reading to the next.
bool sameFigures(const ShiftBook::Shift& a, const ShiftBook::Shift& b)
{
    return a.takings.count() == b.takings.count() && a.takings.net() == b.takings.net()
        && a.cashExpected() == b.cashExpected() && a.previousNo == b.previousNo;
}

} // namespace

ShiftClose::ShiftClose(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(ClosingScreens::kShiftClose);
    setWindowTitle(kTitle);

    m_period = Widgets::plainText(named(new QLabel(this), "lblShiftPeriod"));
    m_takings = named(new QTableWidget(0, 3, this), "grdShiftTakings");
    m_takings->setHorizontalHeaderLabels(
        { QStringLiteral("Method"), QStringLiteral("Count"), QStringLiteral("Amount (RM)") });
    m_takings->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_takings->verticalHeader()->hide();
    m_takings->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_openingFloat = named(new QLabel(this), "lblOpeningFloat");
    m_cashPayments = named(new QLabel(this), "lblCashPayments");
    m_cashRefunds = named(new QLabel(this), "lblCashRefunds");
    m_expenses = named(new QLabel(this), "lblDrawerExpenses");
    m_expected = named(new QLabel(this), "lblCashExpected");
    m_counted = named(new QLineEdit(this), "txtCashCounted");
    m_difference = named(new QLabel(this), "lblCashDifference");
    m_nextFloat = named(new QLineEdit(this), "txtNextFloat");
    m_nextFloat->setPlaceholderText(QStringLiteral("the cash counted"));
    m_note = named(new QLineEdit(this), "txtShiftNote");
    Widgets::fitFor(m_note, 40);
    for (QLabel* figure : { m_openingFloat, m_cashPayments, m_cashRefunds, m_expenses, m_expected, m_difference })
        figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* closeShift = Widgets::button(QStringLiteral("Close &Shift"), "cmdCloseShift", this);
    auto* exit = Widgets::button(QStringLiteral("E&xit"), "cmdClose", this);

    auto* drawer = new QFormLayout;
    drawer->addRow(QStringLiteral("Opening float :"), m_openingFloat);
    drawer->addRow(QStringLiteral("Cash payments :"), m_cashPayments);
    drawer->addRow(QStringLiteral("Cash refunds :"), m_cashRefunds);
    drawer->addRow(QStringLiteral("Expenses from the drawer :"), m_expenses);
    drawer->addRow(QStringLiteral("Cash expected :"), m_expected);
    drawer->addRow(QStringLiteral("Cash counted :"), m_counted);
    drawer->addRow(QStringLiteral("Difference :"), m_difference);
    drawer->addRow(QStringLiteral("Next float :"), m_nextFloat);
    drawer->addRow(QStringLiteral("Note :"), m_note);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(closeShift);
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_period);
    layout->addWidget(new QLabel(QStringLiteral("Takings by method"), this));
    layout->addWidget(m_takings, 1);
    layout->addLayout(drawer);
    layout->addLayout(buttons);
    resize(520, 560);

    connect(m_counted, &QLineEdit::textChanged, this, &ShiftClose::showDifference);
    connect(closeShift, &QPushButton::clicked, this, &ShiftClose::closeShift);
    connect(exit, &QPushButton::clicked, this, &QDialog::close);

    // When the database cannot be opened, the constructor stops before reading, and m_shift stays
    // empty. closeShift and showDifference both check for that.
    if (!openDatabaseForScreen(this))
        return;
    if (!readShift()) {
        Forms::cancelLoading(this);
        return;
    }
    showShift();
}

// Replaces m_shift with a reading taken at the current moment, or empties it and shows the reason.
// Callers stop on false.
bool ShiftClose::readShift()
{
    QString error;
    m_shift = ShiftBook::open(Session::currentUser(), Clock::now(), &error);
    if (!m_shift)
        Messages::show(QStringLiteral("The shift cannot be read: %1").arg(error), kTitle, QMessageBox::Critical);
    return m_shift.has_value();
}

void ShiftClose::showShift()
{
    const ShiftBook::Shift& shift = *m_shift;
    m_period->setText(
        QStringLiteral("%1, from %2 to %3").arg(shift.user, momentText(shift.from), momentText(shift.to)));
    const auto& methods = shift.takings.methods;
    // One row per method plus a final Total row, so row runs up to methods.size() inclusive. For
    // example, Cash and Card fill rows 0 and 1, and Total goes in row 2.
    m_takings->setRowCount(int(methods.size()) + 1);
    for (int row = 0; row <= methods.size(); ++row) {
        const bool total = row == methods.size();
        TableCells::setRow(m_takings, row,
            { total ? QStringLiteral("Total") : methods[row].method,
                QString::number(total ? shift.takings.count() : methods[row].count()),
                (total ? shift.takings.net() : methods[row].net()).text() },
            { 1, 2 });
    }
    m_openingFloat->setText(shift.openingFloat.text());
    m_cashPayments->setText(shift.cashPayments().text());
    // Refunds and expenses are shown negated because cashExpected subtracts them, so the column
    // adds up. With a float of 100.00, payments of 250.00, refunds of 20.00 and expenses of 30.00,
    // the lines read 100.00, 250.00, -20.00, -30.00, and the expected cash is 300.00.
    m_cashRefunds->setText((-shift.cashRefunds()).text());
    m_expenses->setText(QStringLiteral("%1  (%2)").arg((-shift.cashExpenses).text()).arg(shift.expenseCount));
    m_expected->setText(shift.cashExpected().text());
    showDifference();
}

void ShiftClose::showDifference()
{
    // Runs on every keystroke. While the text is not an amount, or no shift was read, a dash is
    // shown instead of a message.
    const std::optional<Money> counted = TypedAmount::read(m_counted->text());
    if (!m_shift || !counted) {
        m_difference->setText(QStringLiteral("-"));
        return;
    }
    // A positive difference means more cash than expected. For example, counting 295.00 against an
    // expected 300.00 gives -5.00, shown as (short).
    const Money difference = *counted - m_shift->cashExpected();
    const QString shortOrOver = difference < Money() ? QStringLiteral("  (short)")
        : difference > Money()                       ? QStringLiteral("  (over)")
                                                     : QString();
    m_difference->setText(difference.text() + shortOrOver);
}

// Yields a count only when every field passes, and puts focus on the first field that fails. An
// empty next float stays unset, so ShiftBook keeps the counted cash as the next float.
std::optional<ShiftBook::Count> ShiftClose::typedCount()
{
    // An empty count gets its own prompt instead of the refusal that TypedAmount would give for
    // the empty text.
    if (m_counted->text().trimmed().isEmpty()) {
        Messages::inform(QStringLiteral("Type the cash counted in the drawer."), kTitle);
        m_counted->setFocus();
        return std::nullopt;
    }
    QString refusal;
    ShiftBook::Count count;
    const std::optional<Money> counted = TypedAmount::read(m_counted->text(), &refusal);
    if (!counted) {
        Messages::inform(refusal, kTitle);
        m_counted->setFocus();
        return std::nullopt;
    }
    count.counted = *counted;
    if (!m_nextFloat->text().trimmed().isEmpty()) {
        count.nextFloat = TypedAmount::read(m_nextFloat->text(), &refusal);
        if (!count.nextFloat) {
            Messages::inform(refusal, kTitle);
            m_nextFloat->setFocus();
            return std::nullopt;
        }
    }
    // The note is checked against ShiftBook's own note rules here, before the shift is read again.
    if (TypedText::refused(m_note, ShiftBook::noteField(m_note->text()), kTitle))
        return std::nullopt;
    count.note = m_note->text();
    return count;
}

void ShiftClose::closeShift()
{
    if (!m_shift)
        return;
    const std::optional<ShiftBook::Count> count = typedCount();
    if (!count)
        return;
    // What came in since the screen was read belongs to this shift too: the clerk counts again.
    const ShiftBook::Shift shown = *m_shift;
    // If the new reading fails, m_shift is left empty, and every later press returns at once.
    if (!readShift())
        return;
    if (!sameFigures(shown, *m_shift)) {
        showShift();
        Messages::inform(QStringLiteral("The shift's figures changed since they were shown: check them and "
                                        "the count, then close again."),
            kTitle);
        return;
    }
    // Worked out from the fresh reading, which sameFigures has shown matches the expected cash on
    // screen.
    const Money difference = count->counted - m_shift->cashExpected();
    if (!Messages::askYesNoDefaultNo(QStringLiteral("Close the shift with %1 counted, a difference of %2?\n"
                                                    "A closed shift cannot be changed.")
                                         .arg(count->counted.text(), difference.text()),
            kTitle))
        return;
    QString error;
    // This can still be refused, for example when the same user closed the shift at another desk
    // after the reading.
    const std::optional<ShiftBook::Shift> closed = ShiftBook::close(*m_shift, *count, &error);
    if (!closed) {
        Messages::show(QStringLiteral("The shift was not closed: %1").arg(error), kTitle, QMessageBox::Critical);
        return;
    }
    // Printing comes after the close is stored. If printing fails, the shift stays closed and the
    // given message is passed to printCloseReport.
    printCloseReport(ShiftBook::reportText(*closed), QStringLiteral("Shift Report %1").arg(closed->no),
        QStringLiteral("The shift is closed, but its report was not printed."), kTitle);
    close();
}
