#pragma once

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QString>

#include <cerrno>
#include <cstring>

namespace velda {

// Why writing a file failed, in words the user can act on. The file layer's own
// text for a full disk is vague or English ("Unknown error", "No space left on
// device"); a full disk is named as such, with the file, so the user knows
// where to make room.
//   code        errno right after the failing call (0 when not known)
//   errorText   what the file layer said
inline bool discoLleno(const QString& path, int code, const QString& errorText = {})
{
    if (code == ENOSPC || code == EDQUOT)
        return true;
    if (!errorText.isEmpty() && errorText == QString::fromLocal8Bit(std::strerror(ENOSPC)))
        return true;
    const QStorageInfo disco(QFileInfo(path).absolutePath());
    return disco.isValid() && disco.bytesAvailable() == 0;
}

inline QString textoFalloEscritura(const QString& path, int code, const QString& errorText)
{
    const QString nombre = QDir::toNativeSeparators(path);
    if (discoLleno(path, code, errorText))
        return QStringLiteral("No se pudo escribir el archivo %1: el disco está lleno. Libere espacio y vuelva a intentarlo.").arg(nombre);
    if (errorText.isEmpty())
        return QStringLiteral("No se pudo escribir el archivo %1.").arg(nombre);
    return QStringLiteral("No se pudo escribir el archivo %1: %2").arg(nombre, errorText);
}

} // namespace velda
