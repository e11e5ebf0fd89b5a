#include "Password.h"

#include "Error.h"

#include <openssl/evp.h>

namespace velda {

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length)
{
    QByteArray out(length, '\0');
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha256(), length, reinterpret_cast<unsigned char*>(out.data())) != 1)
        throw Error(err::Generic, QStringLiteral("No se pudo derivar la clave de la base de datos."));
    return out;
}

} // namespace velda
