#include "data/schema.h"

#include "data/engine.h"
#include "data/layout.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace Schema
{
namespace
{

using K = ColumnKind;

Table makeTable(const QString& name, std::initializer_list<Column> columns, const QStringList& firstRows = {})
{
    Table made { name, QVector<Column>(columns) };
    made.firstRows = firstRows;
    return made;
}

QVector<Column> textColumns(std::initializer_list<const char*> names)
{
    QVector<Column> columns;
    for (const char* n : names)
        columns.append({ QString::fromLatin1(n), K::Text });
    return columns;
}

// Tables the program gained after the first eighteen, oldest first.
QVector<Table> addedTables()
{
    QVector<Table> added;
    // What an earlier version booked as income for a stay in house (at check-in, by an extension),
    // before stays kept their money on a folio: read when such a stay gets its folio, no longer
    // written.
    added << makeTable("StayIncome_Table",
        { { "StayRow", K::Number }, { "GuID" }, { "DOChk", K::Date }, { "TOChk", K::Time }, { "Purpose" },
            { "Amount", K::Number } });
    // A room's housekeeping state and its out-of-order nights; a room without a row is Clean.
    added << makeTable("Housekeeping_Table",
        { { "RoomNo" }, { "State" }, { "OooReason" }, { "OooFrom", K::Date }, { "OooTo", K::Date }, { "ChangedBy" },
            { "ChangedOn", K::Date }, { "ChangedAt", K::Time } });
    // The confirmation number of each open reservation, kept by the booking it names: the
    // booking's arrival, departure, guest ID, name, room type, room and booking day as
    // Reservation_Table holds them (a NULL as an empty text), never by its row number, which
    // SQLite renumbers (VACUUM). Bookings alike in all seven are told apart by the order of their
    // rows: the earlier row has the lower number. The key hands out the numbers, never twice.
    // Until layout 1 the table named the row instead (see formerForms).
    added << makeTable("ReservationNo_Table",
        { { "ConfNo", K::Key }, { "DOChkIn", K::Date }, { "DOChkOut", K::Date }, { "GUID" }, { "Name" }, { "RoomType" },
            { "RoomNo" }, { "DOReserve", K::Date } });
    // Reservations that have ended (checked in, cancelled or no-show): the booking as it was, and
    // who ended it, when, how and why.
    added << makeTable("ReservationEnded_Table",
        { { "ConfNo", K::Number }, { "DOChkIn", K::Date }, { "DOChkOut", K::Date }, { "GUID" }, { "Name" },
            { "Address" }, { "City" }, { "State" }, { "Country" }, { "Company" }, { "Designation" }, { "Phone" },
            { "RoomType" }, { "RoomNo" }, { "DOReserve", K::Date }, { "Status" }, { "EndedBy" }, { "EndedOn", K::Date },
            { "EndedAt", K::Time }, { "Reason" } });
    // Guest folios: one per stay, known like a stay by its guest ID and moment of check-in, with
    // the guest and room as they were when it was opened. Closed at check-out; a closed folio
    // with a balance is money still owed.
    added << makeTable("Folio_Table",
        { { "FolioNo", K::Key }, { "GuID" }, { "DOChk", K::Date }, { "TOChk", K::Time }, { "Name" }, { "Address" },
            { "City" }, { "State" }, { "Country" }, { "Company" }, { "RoomType" }, { "RoomNo" }, { "DueOut", K::Date },
            { "ClosedOn", K::Date }, { "ClosedBy" }, { "CloseReason" } });
    // A folio's lines, appended and never changed: a correction is a line of its own that names
    // the line it reverses. Amounts in whole sen.
    added << makeTable("FolioLine_Table",
        { { "LineNo", K::Key }, { "FolioNo", K::Number }, { "Kind" }, { "PostedOn", K::Date }, { "PostedAt", K::Time },
            { "UserName" }, { "Description" }, { "Qty", K::Number }, { "UnitSen", K::Number },
            { "AmountSen", K::Number }, { "Method" }, { "Reference" }, { "Reverses", K::Number },
            { "TaxOf", K::Number }, { "Nights", K::Number }, { "Reason" } });
    // The night a room charge prices and the room it was spent in, by the folio line (its
    // reversal names the same night): what a night earned, and where the guest slept.
    added << makeTable("FolioNight_Table", { { "LineNo", K::Number }, { "NightOf", K::Date }, { "RoomNo" } });
    // Receipts as issued: the number from a sequence of their own, the folio and the last line
    // the receipt covers.
    added << makeTable("Receipt_Table",
        { { "ReceiptNo", K::Key }, { "FolioNo", K::Number }, { "LastLine", K::Number }, { "IssuedOn", K::Date },
            { "IssuedAt", K::Time }, { "IssuedBy" } });
    // What the desk may post as an extra, and how guests may pay; retired ones stay for the lines
    // that name them.
    added << makeTable("ChargeItem_Table",
        { { "ItemNo", K::Key }, { "Name" }, { "UnitSen", K::Number }, { "Taxable", K::Number },
            { "Retired", K::Number } });
    added << makeTable("PayMethod_Table", { { "MethodNo", K::Key }, { "Name" }, { "Retired", K::Number } },
        { QStringLiteral("INSERT INTO PayMethod_Table (Name, Retired) VALUES ('Cash', 0)"),
            QStringLiteral("INSERT INTO PayMethod_Table (Name, Retired) VALUES ('Card', 0)"),
            QStringLiteral("INSERT INTO PayMethod_Table (Name, Retired) VALUES ('Bank Transfer', 0)"),
            QStringLiteral("INSERT INTO PayMethod_Table (Name, Retired) VALUES ('E-Wallet', 0)") });
    // The hotel's taxes: at most one row; none means no tax. The service tax rate is in hundredths
    // of a percent, the levy in sen.
    added << makeTable("HotelTax_Table",
        { { "TaxRegNo" }, { "ServiceTaxBp", K::Number }, { "ServiceTaxName" }, { "NightLevySen", K::Number },
            { "NightLevyName" }, { "HotelCountry" } });
    // Invoices as issued: the number from one unbroken sequence, the folio, the last folio line it
    // covers and its text, so that a reprint is the same invoice.
    added << makeTable("Invoice_Table",
        { { "InvoiceNo", K::Number }, { "FolioNo", K::Number }, { "LastLine", K::Number }, { "IssuedOn", K::Date },
            { "IssuedAt", K::Time }, { "IssuedBy" }, { "Content" } });
    // Expenses paid in cash from a desk's drawer: who paid them and when, for the shift close.
    // The ledger holds the same expense as its own row.
    added << makeTable("DrawerExpense_Table",
        { { "ExpenseNo", K::Key }, { "UserName" }, { "PaidOn", K::Date }, { "PaidAt", K::Time }, { "RefNo" },
            { "Name" }, { "Purpose" }, { "AmountSen", K::Number } });
    // A user's shift as it was closed: from the first login after the previous close to the close,
    // the last folio line and drawer expense it counted (the next shift counts those after them),
    // every figure of the count (amounts in sen) and the printed report. Never changed.
    added << makeTable("ShiftClose_Table",
        { { "ShiftNo", K::Key }, { "UserName" }, { "FromOn", K::Date }, { "FromAt", K::Time }, { "ToOn", K::Date },
            { "ToAt", K::Time }, { "LastLineNo", K::Number }, { "LastExpenseNo", K::Number }, { "FloatSen", K::Number },
            { "CashInSen", K::Number }, { "CashOutSen", K::Number }, { "ExpenseCount", K::Number },
            { "CashExpenseSen", K::Number }, { "ExpectedSen", K::Number }, { "CountedSen", K::Number },
            { "DifferenceSen", K::Number }, { "TakingsSen", K::Number }, { "NextFloatSen", K::Number }, { "Note" },
            { "Report" } });
    // A day as it was closed, with its figures and its printed report. A reopened close keeps its
    // row, marked with who reopened it; the day's standing close is the one not reopened.
    added << makeTable("DayClose_Table",
        { { "CloseNo", K::Key }, { "CloseDay", K::Date }, { "ClosedOn", K::Date }, { "ClosedAt", K::Time },
            { "ClosedBy" }, { "TakingsSen", K::Number }, { "RoomChargeSen", K::Number }, { "ExtraSen", K::Number },
            { "TaxSen", K::Number }, { "DifferenceSen", K::Number }, { "Rooms", K::Number },
            { "RoomsOccupied", K::Number }, { "RoomIncomeSen", K::Number }, { "Arrivals", K::Number },
            { "Departures", K::Number }, { "NoShows", K::Number }, { "Report" }, { "ReopenedOn", K::Date },
            { "ReopenedAt", K::Time }, { "ReopenedBy" } });
    // The lines of a shift's or a day's close: takings by method, taxes by kind, shifts of the day.
    added << makeTable("CloseFigure_Table",
        { { "CloseKind" }, { "CloseNo", K::Number }, { "Section" }, { "Label" }, { "LineCount", K::Number },
            { "AmountSen", K::Number } });
    // The version of the database's layout (one row, see data/layout.h): a database without the
    // table has layout 1. Its form never changes, so that every later program can read it.
    Table layout = makeTable(
        "Layout_Table", { { "LayoutVersion", K::Number }, { "ProgramVersion" }, { "FirstProgramVersion" } });
    layout.sinceLayout = 2;
    added << layout;
    return added;
}

// A table's form up to a layout version, where a later layout changed it.
struct FormerForm {
    int lastLayout;
    Table table;
};

// Oldest first. Each is history: it never changes once a program wrote it.
const QVector<FormerForm>& formerForms()
{
    static const QVector<FormerForm> forms {
        // The confirmation number named its reservation by Reservation_Table's rowid.
        { 1, makeTable("ReservationNo_Table", { { "ConfNo", K::Key }, { "ResRow", K::Number } }) },
    };
    return forms;
}

// The indexes an earlier layout held that the program no longer makes, as it made them.
struct FormerIndex {
    int lastLayout;
    const char* statement;
};

const QVector<FormerIndex>& formerIndexes()
{
    static const QVector<FormerIndex> indexes {
        { 1, "CREATE INDEX IF NOT EXISTS idx_reservationno_row ON ReservationNo_Table (ResRow)" },
    };
    return indexes;
}

QVector<Table> buildTables()
{
    QVector<Table> all;
    all << makeTable("CheckIn_Table",
        { { "DOChk", K::Date }, { "GuID" }, { "Name" }, { "Address" }, { "City" }, { "State" }, { "Country" },
            { "TOChk", K::Time }, { "Company" }, { "Designation" }, { "Phone" }, { "RoomType" }, { "RoomNo" },
            { "Advance", K::Number }, { "ExtraPerson", K::Number }, { "StayType" }, { "ChkOut", K::Date },
            { "Hours", K::Number } });
    all << makeTable("CheckOut_Table",
        { { "DOCheckOut", K::Date }, { "TOCheckOut", K::Time }, { "GuID" }, { "Name" }, { "Address" }, { "City" },
            { "State" }, { "Country" }, { "Company" }, { "Designation" }, { "Phone" }, { "RoomType" }, { "RoomNo" },
            { "Advance", K::Number }, { "DOChk", K::Date }, { "TOChk", K::Time }, { "Balance", K::Number },
            { "BillAmount", K::Number }, { "ExtraPerson", K::Number }, { "OverHeads", K::Number }, { "RefNo" } });
    all << makeTable("tbl_Cust_Info",
        { { "GuID" }, { "cus_name" }, { "address" }, { "city" }, { "state" }, { "country" }, { "company" },
            { "designation" }, { "phone" }, { "visits", K::Number } });
    all << makeTable("Reservation_Table",
        { { "DOChkIn", K::Date }, { "DOChkOut", K::Date }, { "GUID" }, { "Name" }, { "Address" }, { "City" },
            { "State" }, { "Country" }, { "Company" }, { "Designation" }, { "Phone" }, { "RoomType" }, { "RoomNo" },
            { "DOReserve", K::Date } });
    all << makeTable("tbl_accounts",
        { { "type_of_tran" }, { "ref_no" }, { "dat_of_tran", K::Date }, { "name" }, { "purpose" },
            { "amount", K::Number } });
    all << makeTable("Payment_log", { { "GuID" }, { "LogDate", K::Date }, { "Amount", K::Number }, { "Remark" } });
    all << makeTable("Payment_Table", { { "GuID" }, { "PayDate", K::Date }, { "Amount", K::Number }, { "Purpose" } });
    all << makeTable("RoomType_Table", { { "TypeID", K::Key }, { "RoomType" }, { "Price", K::Number } });
    all << makeTable("Room_Table", { { "RoomID", K::Key }, { "RoomType" }, { "RoomNo" } });
    all << makeTable("Rate_Table",
        { { "RtSingleRoom", K::Number }, { "RtDoubleRoom", K::Number }, { "Rt3BedRoom", K::Number },
            { "Rt4BedRoom", K::Number } });
    for (const char* roomClass : { "SingleRoom_Table", "DoubleRoom_Table", "3BedRoom_Table", "4BedRoom_Table" })
        all << makeTable(roomClass, { { "roomno" } });
    all << Table { "Password_Table", textColumns({ "FullName", "UserName", "Pass", "AccessType" }) };
    all << makeTable("userlog_Table",
        { { "UserName" }, { "Activity" }, { "LogDate", K::Date }, { "LogTime", K::Time }, { "Status" } });
    all << makeTable("Company_Table",
        { { "HotelName" }, { "HotelAddress" }, { "HotelPhone" }, { "HotelEmail" }, { "HotelWebsite" }, { "Spare" },
            { "LastUpdated", K::Date } });
    all << Table { "Ticker", textColumns({ "msgTitle", "msgText" }) };
    for (Table& added : addedTables()) {
        added.addedLater = true;
        all << added;
    }
    // History: what was charged, paid, issued, counted and closed, ended reservations and the user
    // log. A close of a day may be reopened once; a shift's report is written once its number is known.
    for (Table& t : all) {
        const QString name = t.name.toLower();
        t.keepsHistory = QStringList { "FolioLine_Table", "FolioNight_Table", "Invoice_Table", "Receipt_Table",
            "ShiftClose_Table", "DayClose_Table", "CloseFigure_Table", "ReservationEnded_Table", "userlog_Table" }
                             .contains(t.name, Qt::CaseInsensitive);
        if (name == QLatin1String("dayclose_table"))
            t.fillableOnce = QStringList { "ReopenedOn", "ReopenedAt", "ReopenedBy" };
        if (name == QLatin1String("shiftclose_table"))
            t.fillableOnce = QStringList { "Report" };
    }
    return all;
}

} // namespace

int Table::columnIndex(const QString& columnName) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(columnName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString Table::quotedName() const { return quoted(name); }

QString quoted(const QString& identifier)
{
    return QLatin1Char('"') + identifier.toLower().replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

const QVector<Table>& tables()
{
    static const QVector<Table> all = buildTables();
    return all;
}

const Table* findTable(const QString& name)
{
    for (const Table& t : tables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

const Table& table(const QString& name)
{
    const Table* found = findTable(name);
    Q_ASSERT_X(found, "Schema::table", qPrintable(name));
    return *found;
}

QVector<Table> tablesOfLayout(int layout)
{
    QVector<Table> held;
    for (const Table& t : tables()) {
        if (t.sinceLayout > layout)
            continue;
        Table form = t;
        for (const FormerForm& former : formerForms()) {
            if (former.lastLayout >= layout && former.table.name.compare(t.name, Qt::CaseInsensitive) == 0) {
                form.columns = former.table.columns;
                break; // the oldest form that layout still had
            }
        }
        held << form;
    }
    return held;
}

Table tableOfLayout(const QString& name, int layout)
{
    for (const Table& t : tablesOfLayout(layout))
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    Q_ASSERT_X(false, "Schema::tableOfLayout", qPrintable(name));
    return {};
}

QStringList indexStatements()
{
    return {
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_checkin_guid ON CheckIn_Table (GuID)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_checkin_room ON CheckIn_Table (RoomType, RoomNo)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_cust_guid ON tbl_Cust_Info (GuID)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_reservation_type ON Reservation_Table (RoomType, DOChkIn)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_reservation_arrival ON Reservation_Table (DOChkIn)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_accounts_date ON tbl_accounts (dat_of_tran)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_roomtype_name ON RoomType_Table (RoomType)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_room_type ON Room_Table (RoomType, RoomNo)"),
        // The nights a room is claimed: date ranges over the stays, the bookings and the archive,
        // for all rooms or for one room number.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_checkin_arrival ON CheckIn_Table (DOChk)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_checkin_roomno ON CheckIn_Table (RoomNo, DOChk)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_reservation_nights ON Reservation_Table (DOChkIn, DOChkOut)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_reservation_roomno ON Reservation_Table (RoomNo, DOChkIn)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_checkout_nights ON CheckOut_Table (DOCheckOut, DOChk)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_checkout_roomno ON CheckOut_Table (RoomNo, DOCheckOut)"),
        // A departed stay's folio finds its archived row by the stay's key.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_checkout_stay ON CheckOut_Table (GuID, DOChk)"),
        // The activity log, newest first: by date alone, or within one user, one activity or both.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_userlog_date ON userlog_Table (LogDate, LogTime)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_userlog_user ON userlog_Table (UserName, LogDate, LogTime)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_userlog_activity ON userlog_Table (Activity, LogDate, LogTime)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_userlog_user_activity ON userlog_Table "
                       "(UserName, Activity, LogDate, LogTime)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_stayincome_stay ON StayIncome_Table (GuID, DOChk, TOChk)"),
        // One housekeeping row per room.
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS idx_housekeeping_room ON Housekeeping_Table (RoomNo)"),
        // An open reservation's confirmation numbers by its booking; the ended ones by how they
        // ended, and by number.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_reservationno_booking ON ReservationNo_Table (GUID, DOChkIn)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_reservationended_status ON ReservationEnded_Table "
                       "(Status, DOChkIn)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_reservationended_confno ON ReservationEnded_Table (ConfNo)"),
        // A stay's folio, its lines in order, and the invoices of a folio; numbers never twice.
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS idx_folio_stay ON Folio_Table (GuID, DOChk, TOChk)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_folio_closed ON Folio_Table (ClosedOn)"),
        // The folios left owed at check-out: closed with a reason.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_folio_owed ON Folio_Table (CloseReason)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_folioline_folio ON FolioLine_Table (FolioNo, LineNo)"),
        // The money and charges posted by day, and by whom (shift and day close).
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_folioline_posted ON FolioLine_Table (PostedOn, PostedAt)"),
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS idx_folioline_user ON FolioLine_Table (UserName, PostedOn, PostedAt)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_folioline_userline ON FolioLine_Table (UserName, LineNo)"),
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS idx_invoice_no ON Invoice_Table (InvoiceNo)"),
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS idx_folionight_line ON FolioNight_Table (LineNo)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_folionight_night ON FolioNight_Table (NightOf, RoomNo)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_receipt_folio ON Receipt_Table (FolioNo, ReceiptNo)"),
        // A user's drawer expenses by moment and by number, closes; a day's closes; a close's lines.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_drawerexpense_user ON DrawerExpense_Table "
                       "(UserName, PaidOn, PaidAt)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_drawerexpense_userno ON DrawerExpense_Table "
                       "(UserName, ExpenseNo)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_shiftclose_user ON ShiftClose_Table (UserName, ShiftNo)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_shiftclose_day ON ShiftClose_Table (ToOn)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_dayclose_day ON DayClose_Table (CloseDay)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_closefigure_close ON CloseFigure_Table (CloseKind, CloseNo)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_invoice_folio ON Invoice_Table (FolioNo, InvoiceNo)"),
    };
}

namespace
{

QString article(const QString& kind)
{
    return QStringLiteral("aeiou").contains(kind.front()) ? QStringLiteral("an") : QStringLiteral("a");
}

QString foreignObjectAt(const QSqlDatabase& db, int layout, QString* error)
{
    const DatabaseEngine& engine = DatabaseEngine::of(db);
    QVector<SchemaObject> objects;
    if (!engine.listObjects(db, &objects, error))
        return {};
    QHash<QString, QString> expected;
    for (const SchemaObject& made : engine.expectedObjects(layout))
        expected.insert(made.kind + QLatin1Char(' ') + made.name + QLatin1Char(' ') + made.table, made.definition);
    for (const SchemaObject& object : std::as_const(objects)) {
        const auto made
            = expected.constFind(object.kind + QLatin1Char(' ') + object.name + QLatin1Char(' ') + object.table);
        if (made == expected.cend())
            return QStringLiteral("%1 %2, %3, that Vantora does not make")
                .arg(article(object.kind), object.kind, object.name);
        if (*made != object.definition)
            return QStringLiteral("%1 %2, %3, made otherwise than Vantora makes it (%4)")
                .arg(article(object.kind), object.kind, object.name, object.definition.left(300));
    }
    return {};
}

} // namespace

QString foreignObject(const QSqlDatabase& db, QString* error)
{
    Layout::Standing standing;
    if (!Layout::read(db, &standing, error))
        return {};
    return foreignObjectAt(db, std::min(standing.layout, Layout::kCurrent), error);
}

QStringList indexStatementsOfLayout(int layout)
{
    QStringList statements = indexStatements();
    for (const FormerIndex& former : formerIndexes())
        if (former.lastLayout >= layout)
            statements << QString::fromLatin1(former.statement);
    return statements;
}

IndexForm indexForm(const QString& statement)
{
    static const QRegularExpression form(
        QStringLiteral("CREATE (UNIQUE )?INDEX IF NOT EXISTS (\\w+) ON (\\w+) \\(([^)]*)\\)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = form.match(statement);
    return { match.captured(2).toLower(), match.captured(3).toLower(), match.captured(4),
        !match.captured(1).isEmpty() };
}

QString normalisedSql(const QString& sql)
{
    static const QRegularExpression quotes(QStringLiteral("[\"`\\[\\]]"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    static const QRegularExpression besideMarks(QStringLiteral(" ?([(),]) ?"));
    static const QRegularExpression ifNotExists(
        QStringLiteral("^create (unique )?(index|table|trigger) if not exists "));
    QString text = sql.toLower();
    text.remove(quotes);
    text.replace(blanks, QStringLiteral(" "));
    text.replace(besideMarks, QStringLiteral("\\1"));
    text = text.trimmed();
    text.replace(ifNotExists, QStringLiteral("create \\1\\2 "));
    return text;
}

int longestText(const Table& table, const Column& column)
{
    // The kept documents: an invoice's text, a shift's and a day's printed report.
    const bool document = (table.name.compare(QLatin1String("Invoice_Table"), Qt::CaseInsensitive) == 0
                              && column.name == QLatin1String("Content"))
        || column.name == QLatin1String("Report");
    return document ? 1000000 : 10000;
}

// Only the missing ones are made: on a shared server even "IF NOT EXISTS" waits for the table.
QString addMissingIndexes(const QSqlDatabase& db)
{
    const QStringList present = DatabaseEngine::of(db).indexNames(db);
    for (const QString& statement : indexStatements()) {
        const QString name = indexForm(statement).name;
        if (!name.isEmpty() && present.contains(name))
            continue;
        QSqlQuery query(db);
        if (!query.exec(statement))
            return query.lastError().text();
    }
    return {};
}

QString createTableStatement(const DatabaseEngine& engine, const Table& t)
{
    const auto created
        = [&](const QString& name) { return QLatin1Char('"') + engine.createdName(name) + QLatin1Char('"'); };
    QStringList columns;
    for (const Column& c : t.columns)
        columns << created(c.name) + QLatin1Char(' ') + engine.columnType(c.kind);
    if (!engine.trailingColumns().isEmpty())
        columns << engine.trailingColumns();
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(created(t.name), columns.join(QLatin1String(", ")));
}

namespace
{

bool holdsTable(const DatabaseEngine& engine, const QSqlDatabase& db, const Table& t, QString* error)
{
    QStringList found;
    return engine.columnNames(db, t.name, &found, error) && !found.isEmpty();
}

// A count of numbers (sqlite_sequence, a sequence) may run ahead of the largest number its table
// holds: rows deleted (rooms, open reservations), and on a server inserts rolled back. Never this
// far: set near its end, it would fail every insert.
constexpr qint64 kCountAhead = 1000000;

QString countProblem(const QSqlDatabase& db, int layout)
{
    const DatabaseEngine& engine = DatabaseEngine::of(db);
    QVector<DatabaseEngine::KeyCount> counts;
    QString error;
    if (!engine.keyCounts(db, &counts, &error))
        return QStringLiteral("its counts of numbers cannot be read (%1)").arg(error);
    const QVector<Table> held = tablesOfLayout(layout);
    for (const DatabaseEngine::KeyCount& count : std::as_const(counts)) {
        const auto table = std::find_if(held.begin(), held.end(),
            [&](const Table& t) { return t.name.compare(count.table, Qt::CaseInsensitive) == 0; });
        const int column = table == held.end() ? -1 : table->columnIndex(count.column);
        const bool counted = column >= 0 ? table->columns[column].kind == ColumnKind::Key
                                         : count.column == QLatin1String("rowid") && table != held.end();
        if (!counted || !count.whole)
            return QStringLiteral("it holds a count of numbers for %1 (%2) that Vantora does not keep")
                .arg(count.table, count.column);
        QSqlQuery largest(db);
        if (!largest.exec(QStringLiteral("SELECT max(%1) FROM %2").arg(quoted(count.column), table->quotedName()))
            || !largest.next())
            return QStringLiteral("the table %1 cannot be read (%2)").arg(table->name, largest.lastError().text());
        const qint64 top = largest.value(0).toLongLong();
        if (count.last > top + kCountAhead)
            return QStringLiteral("the count of numbers of %1 (%2) stands at %3, far past its largest, %4")
                .arg(table->name, column >= 0 ? table->columns[column].name : count.column)
                .arg(count.last)
                .arg(top);
    }
    return {};
}

// One pass over each table, reading every text column's longest value.
QString textProblem(const QSqlDatabase& db, int layout)
{
    const DatabaseEngine& engine = DatabaseEngine::of(db);
    for (const Table& t : tablesOfLayout(layout)) {
        QStringList found;
        QString error;
        if (!engine.columnNames(db, t.name, &found, &error) || found.isEmpty())
            continue;
        QVector<const Column*> measured;
        QStringList lengths;
        for (const Column& c : t.columns) {
            if (!engine.holdsText(c.kind))
                continue;
            measured << &c;
            lengths << QStringLiteral("max(length(%1))").arg(quoted(c.name));
        }
        if (measured.isEmpty())
            continue;
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("SELECT %1 FROM %2").arg(lengths.join(QLatin1String(", ")), t.quotedName()))
            || !query.next())
            return QStringLiteral("the table %1 cannot be read (%2)").arg(t.name, query.lastError().text());
        for (int i = 0; i < measured.size(); ++i) {
            const qint64 longest = query.value(i).toLongLong();
            if (longest > longestText(t, *measured[i]))
                return QStringLiteral("the table %1 holds in its column %2 a text of %3 characters, longer than "
                                      "Vantora ever writes there (%4 at most)")
                    .arg(t.name, measured[i]->name)
                    .arg(longest)
                    .arg(longestText(t, *measured[i]));
        }
    }
    return {};
}

} // namespace

QStringList createStatements(const DatabaseEngine& engine)
{
    QStringList statements;
    for (const Table& t : tables())
        statements << createTableStatement(engine, t) << t.firstRows;
    statements << indexStatements() << engine.afterCreateStatements();
    for (const Table& t : tables())
        for (const DatabaseEngine::Made& guard : engine.guardObjects(t))
            statements << guard.sql;
    return statements;
}

QStringList addTableStatements(const DatabaseEngine& engine, const Table& table)
{
    QStringList statements
        = QStringList { createTableStatement(engine, table) } + table.firstRows + engine.afterAddTableStatements(table);
    for (const DatabaseEngine::Made& guard : engine.guardObjects(table))
        statements << guard.sql;
    return statements;
}

QString addMissingGuards(const QSqlDatabase& db)
{
    const DatabaseEngine& engine = DatabaseEngine::of(db);
    QVector<SchemaObject> objects;
    QString error;
    if (!engine.listObjects(db, &objects, &error))
        return error;
    const auto held = [&](const DatabaseEngine::Made& made) {
        return std::any_of(objects.begin(), objects.end(),
            [&](const SchemaObject& o) { return o.kind == made.kind && o.name == made.name && o.table == made.table; });
    };
    QVector<DatabaseEngine::Made> missing;
    for (const Table& t : tables()) {
        if (!t.keepsHistory || !holdsTable(engine, db, t, &error)) {
            if (!error.isEmpty())
                return error;
            continue;
        }
        for (const DatabaseEngine::Made& guard : engine.guardObjects(t))
            if (!held(guard))
                missing << guard;
    }
    for (const DatabaseEngine::Made& guard : missing) {
        if (guard.kind != QLatin1String("function") && held(guard))
            continue;
        QSqlQuery query(db);
        if (!query.exec(guard.sql))
            return QStringLiteral("the %1 %2 cannot be made (%3)")
                .arg(guard.kind, guard.name, query.lastError().text());
    }
    return {};
}

QString addMissingTables(const QSqlDatabase& db)
{
    const DatabaseEngine& engine = DatabaseEngine::of(db);
    for (const Table& t : tables()) {
        QString error;
        if (!t.addedLater || holdsTable(engine, db, t, &error)) {
            if (!error.isEmpty())
                return error;
            continue;
        }
        for (const QString& statement : addTableStatements(engine, t)) {
            QSqlQuery query(db);
            if (!query.exec(statement))
                return QStringLiteral("the table %1 cannot be added (%2)").arg(t.name, query.lastError().text());
        }
    }
    return {};
}

QString checkLayout(const QSqlDatabase& db, QString* foreignFound, Reading reading)
{
    const DatabaseEngine& engine = DatabaseEngine::of(db);
    Layout::Standing standing;
    QString unread;
    if (!Layout::read(db, &standing, &unread))
        return unread;
    if (standing.layout > Layout::kCurrent)
        return Layout::newerProblem(standing);
    for (const Table& t : tablesOfLayout(standing.layout)) {
        QStringList found;
        QString error;
        if (!engine.columnNames(db, t.name, &found, &error))
            return QStringLiteral("it cannot be read as a database (%1)").arg(error);
        if (found.isEmpty() && t.addedLater)
            continue; // made when the database is opened
        if (found.isEmpty())
            return QStringLiteral("the table %1 is missing").arg(t.name);
        for (int i = 0; i < t.columns.size(); ++i) {
            if (i >= found.size() || found[i].compare(t.columns[i].name, Qt::CaseInsensitive) != 0)
                return QStringLiteral("the table %1 lacks the column %2 at position %3")
                    .arg(t.name, t.columns[i].name)
                    .arg(i);
        }
        if (found.size() > t.columns.size())
            return QStringLiteral("the table %1 has a column, %2, that Vantora does not make")
                .arg(t.name, found[t.columns.size()]);
    }
    QString error;
    const QString foreign = foreignObjectAt(db, standing.layout, &error);
    if (!error.isEmpty())
        return QStringLiteral("it cannot be read as a database (%1)").arg(error);
    if (foreignFound)
        *foreignFound = foreign;
    if (!foreign.isEmpty())
        return QStringLiteral("it holds %1").arg(foreign);
    const QString counted = countProblem(db, standing.layout);
    if (!counted.isEmpty() || reading == Reading::Catalogue)
        return counted;
    return textProblem(db, standing.layout);
}

} // namespace Schema
