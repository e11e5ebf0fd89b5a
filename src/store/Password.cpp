/*
 * Derives and checks the verifier that protects a database file with a password. protect stores a
 * random 16-byte salt, the iteration count and a 32-byte PBKDF2-HMAC-SHA256 key in
 * kTablaVerificador. passwordMatches reads that row back from the given schema and derives the key
 * again from the stored salt and count. checkPassword applies it to the main file and turns a
 * mismatch into err::WrongPassword.
 */
#include "Password.h"

#include "Database.h"
#include "Error.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include <openssl/evp.h>

#include <algorithm>

namespace velda {

namespace {
// Used only when protect writes a verifier; a file already protected keeps the count stored in its
// row.
constexpr int kIterations = 20000;
} // namespace

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length)
{
    QByteArray out(length, '\0');
    // The library returns 1 on success; any other result throws.
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha256(), length, reinterpret_cast<unsigned char*>(out.data())) != 1)
        throw Error(err::Generic, QStringLiteral("No se pudo derivar la clave de la base de datos."));
    return out;
}

bool Database::passwordMatches(const QString& schema, const QString& password) const
{
    const QString table = QString::fromLatin1(kTablaVerificador);
    // A file without the table, or with the table empty, has no password, so any password matches.
    if (!exists(QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type='table' AND name=?").arg(schema), {table}))
        return true; // an unprotected file
    const Rows r = query(QStringLiteral("SELECT sal, iteraciones, verificador FROM %1.%2").arg(schema, table));
    if (r.empty())
        return true;
    const QByteArray salt = r.front().value(0).toByteArray();
    const int iterations = int(r.front().value(1).toLongLong());
    const QByteArray expected = r.front().value(2).toByteArray();
    // The same file is checked again when it is linked: remember what already
    // matched in this process, by a digest of the password, not the password.
    static QSet<QByteArray> matched;
    // The digest includes the salt and the stored verifier, so a match cached for one file does
    // not count for a file with another salt.
    const QByteArray token = QCryptographicHash::hash(salt + expected + password.toUtf8(), QCryptographicHash::Sha256);
    if (matched.contains(token))
        return true;
    // Derived at the stored verifier's length, so the two compare byte for byte.
    const QByteArray got = pbkdf2Sha256(password.toUtf8(), salt, iterations, int(expected.size()));
    // Compare every byte so the time taken tells nothing.
    unsigned char diff = expected.size() == got.size() ? 0 : 1;
    for (qsizetype i = 0; i < std::min(expected.size(), got.size()); ++i)
        diff |= static_cast<unsigned char>(expected[i] ^ got[i]);
    if (diff != 0)
        return false;
    // Only matches are cached; a wrong password is derived again on each try.
    matched.insert(token);
    return true;
}

void Database::checkPassword(const QString& password)
{
    if (!passwordMatches(QStringLiteral("main"), password))
        throw Error(err::WrongPassword,
                    QStringLiteral("La contraseña de la base de datos '%1' no es válida.").arg(QFileInfo(path_).fileName()));
}

void Database::protect(const QString& password)
{
    QByteArray salt(16, '\0');
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QByteArray verifier = pbkdf2Sha256(password.toUtf8(), salt, kIterations, 32);
    execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (sal BLOB, iteraciones INTEGER, verificador BLOB)")
                .arg(QString::fromLatin1(kTablaVerificador)));
    // Emptying the table first leaves one row, the only one passwordMatches reads.
    execute(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(kTablaVerificador)));
    execute(QStringLiteral("INSERT INTO %1 (sal, iteraciones, verificador) VALUES (?, ?, ?)").arg(QString::fromLatin1(kTablaVerificador)),
            {salt, kIterations, verifier});
    password_ = password;
}

} // namespace velda
