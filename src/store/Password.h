#pragma once

#include <QByteArray>

namespace velda {

// The table of a protected file that holds its password's verifier (salt,
// iteration count, derived key); never one of the data tables.
inline constexpr const char* kTablaVerificador = "velda_clave";

// PBKDF2 with HMAC-SHA256, for the database password's verifier. Throws Error
// when the crypto library refuses the request (a length or count out of range).
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length);

} // namespace velda
