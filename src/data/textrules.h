#pragma once

#include <QString>
#include <QVector>

#include <optional>

// What the program accepts in text it prints and shows: a name, an address, an ID, a reference.
// Control characters (a line break, a tab) and the marks that turn the direction of the text (a
// right-to-left mark, an override, an isolate) are refused where text is typed: on a fixed-width
// invoice or a receipt they add lines or move figures ("RM 10.00" printed as "RM 1000.00").
// Text stored before they were refused is printed and shown without them.
namespace TextRules
{

// The longest text each kind of box takes, in characters.
constexpr int kName = 200; // a person's, a company's, an item's, a method's name
constexpr int kAddress = 200;
constexpr int kShort = 100; // IDs, phones, references, designations, cities
constexpr int kPurpose = 200;
constexpr int kHotelName = 200;
constexpr int kHotelAddress = 500;
// What a screen shows of a hotel's name or address stored longer than the program writes.
constexpr int kShownHotelName = kHotelName;
constexpr int kShownHotelAddress = kHotelAddress;

// One typed value: what the clerk calls its box ("the guest's name"), the text, its bound.
struct Field {
    QString what;
    QString text;
    int maxLength = kName;
};

// The first field refused, by its place in the list, and the message that says why.
struct Fault {
    int field = -1;
    QString message;
};

// The first character of the text that cannot be printed, named for the clerk ("a line break",
// "a right-to-left mark"); empty when there is none.
QString unprintable(const QString& text);
// Why the field is refused ("The guest's name holds a character that cannot be printed (a line
// break): type it again."); empty when it is accepted.
QString refusal(const Field& field);
std::optional<Fault> check(const QVector<Field>& fields);

// The text as printed and shown: line breaks and tabs become a space, every other character that
// cannot be printed is left out.
QString printable(const QString& text);
// Lines of a document (an invoice, a report), each made printable; the line breaks between them
// stay.
QString printableLines(const QString& text);
// At most `maxLength` characters, the last one "…" when the text was cut.
QString cut(const QString& text, int maxLength);

} // namespace TextRules
