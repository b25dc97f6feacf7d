/*
 * Checks two password forms with Qt Test: a reversible form made by EncodePassword and undone by
 * DecodePassword, and a salted hash from Passwords::hash. Passwords::matches is checked against
 * both forms. The cipher tests require that each of the 62 letters and digits becomes its own
 * two-character code, that other characters pass through unchanged, and that empty input stays
 * empty. The hash tests require that a stored hash verifies only the exact password, differs
 * between two calls for the same password, and is not flagged by needsRehash, while the reversible
 * form is.
 */
#include "data/passwordcipher.h"
#include "data/passwords.h"

#include <QTest>

// The old reversible password form and the hashes that replace it.
class TestPasswords : public QObject
{
    Q_OBJECT
private slots:
    void cipher_roundTrip_data();
    void cipher_roundTrip();
    void cipher_everyCoveredCharacterHasItsOwnCode();
    void cipher_keepsOtherCharactersInPlace();
    void cipher_emptyStaysEmpty();
    void hash_verifiesOnlyTheSamePassword();
    void matches_readsTheOldFormToo();
    void needsRehash_forTheOldForm();
};

void TestPasswords::cipher_roundTrip_data()
{
    // Each row is run through cipher_roundTrip; the rows cover digits, both cases, repeats, and
    // characters outside the 62 letters and digits.
    QTest::addColumn<QString>("password");
    QTest::newRow("digits") << "0123456789";
    QTest::newRow("lower") << "abcdefghijklmnopqrstuvwxyz";
    QTest::newRow("upper") << "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QTest::newRow("mixed") << "Zz09aAqQ";
    QTest::newRow("repeats") << "aaaa0000ZZZZ";
    QTest::newRow("with blank and marks") << "my pass-word!";
    QTest::newRow("every character") << "9azAZ8by0";
}

void TestPasswords::cipher_roundTrip()
{
    QFETCH(QString, password);
    const QString stored = EncodePassword(password);
    QCOMPARE(DecodePassword(stored), password);
    // The stored form must differ from the input, so every row needs at least one letter or digit
    // for the cipher to change.
    QVERIFY(stored != password);
}

void TestPasswords::cipher_everyCoveredCharacterHasItsOwnCode()
{
    const QString covered = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QSet<QString> codes;
    for (QChar c : covered) {
        const QString code = EncodePassword(QString(c));
        // Each covered character yields exactly two characters, the same width the offsets in
        // cipher_keepsOtherCharactersInPlace assume.
        QCOMPARE(code.size(), 2);
        codes.insert(code);
    }
    // 62 distinct codes for 62 characters (10 digits, 26 lower and 26 upper letters), so no two
    // characters share a code and case is kept apart.
    QCOMPARE(codes.size(), 62);
    QVERIFY(EncodePassword(QStringLiteral("a")) != EncodePassword(QStringLiteral("A")));
    QVERIFY(DecodePassword(EncodePassword(QStringLiteral("a"))) != QStringLiteral("A"));
    // Every pair of codes, side by side, decodes back to the pair: no code hides across a boundary.
    for (QChar first : covered)
        for (QChar second : covered) {
            const QString pair = QString(first) + second;
            // All 3844 pairs (62 × 62) are checked, so a code whose second half joined to the next
            // code's first half read as another code would show up here.
            QCOMPARE(DecodePassword(EncodePassword(pair)), pair);
        }
}

void TestPasswords::cipher_keepsOtherCharactersInPlace()
{
    const QString stored = EncodePassword(QStringLiteral("ab c.d"));
    // Traced: a and b take positions 0–3, the blank stays at 4, c takes 5–6, the dot stays at 7
    // and d takes 8–9, so four coded letters at two each plus two kept characters give at least
    // ten.
    QVERIFY(stored.size() >= 2 * 4 + 2);
    QCOMPARE(stored.mid(4, 1), QStringLiteral(" "));
    QCOMPARE(stored.mid(7, 1), QStringLiteral("."));
}

void TestPasswords::cipher_emptyStaysEmpty()
{
    QCOMPARE(EncodePassword(QString()), QString());
    QCOMPARE(DecodePassword(QString()), QString());
}

void TestPasswords::hash_verifiesOnlyTheSamePassword()
{
    const QString stored = Passwords::hash(QStringLiteral("Secret1"));
    QVERIFY(Passwords::isHash(stored));
    QVERIFY(!stored.contains(QStringLiteral("Secret1")));
    QVERIFY(Passwords::matches(stored, QStringLiteral("Secret1")));
    QVERIFY(!Passwords::matches(stored, QStringLiteral("secret1")));
    // An empty candidate must not match a real hash.
    QVERIFY(!Passwords::matches(stored, QString()));
    QVERIFY(stored != Passwords::hash(QStringLiteral("Secret1"))); // salted
    QVERIFY(!Passwords::needsRehash(stored));
}

void TestPasswords::matches_readsTheOldFormToo()
{
    const QString old = EncodePassword(QStringLiteral("letmein"));
    // matches also accepts a stored value in the reversible form, and still tells case apart.
    QVERIFY(Passwords::matches(old, QStringLiteral("letmein")));
    QVERIFY(!Passwords::matches(old, QStringLiteral("LETMEIN")));
}

void TestPasswords::needsRehash_forTheOldForm()
{
    // Any stored value in the reversible form, even for a single character, reports that it should
    // be replaced by a hash.
    QVERIFY(Passwords::needsRehash(EncodePassword(QStringLiteral("x"))));
}

QTEST_MAIN(TestPasswords)
#include "test_passwords.moc"
