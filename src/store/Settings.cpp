#include "Settings.h"

#include "Error.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace velda {

Settings::Settings(QString appDir) : appDir_(std::move(appDir)) {}

QString Settings::read(const QString& key) const
{
    const QString path = QDir(appDir_).filePath(fileName());
    if (!QFile::exists(path))
        return {};
    QSettings ini(path, QSettings::IniFormat);
    return ini.value(key).toString();
}

QString Settings::databasePassword() const
{
    const QString env = qEnvironmentVariable("VELDA_DB_PASSWORD");
    if (!env.isEmpty())
        return env;
    const QString value = read(QStringLiteral("base/clave"));
    if (value.isEmpty())
        throw Error(err::WrongPassword,
                    QStringLiteral("No está configurada la contraseña de la base de datos (archivo %1 de la carpeta de la "
                                   "aplicación o variable VELDA_DB_PASSWORD).")
                        .arg(fileName()));
    return value;
}

QString Settings::zipProgram() const
{
    const QString value = read(QStringLiteral("programas/zip"));
    return value.isEmpty() ? QStringLiteral("zip") : value;
}

QString Settings::calculator() const
{
    const QString value = read(QStringLiteral("programas/calculadora"));
    if (!value.isEmpty())
        return value;
    for (const char* candidate : {"gnome-calculator", "kcalc", "galculator", "mate-calc", "qalculate-gtk", "xcalc"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(candidate));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

QString carpetaAplicacion(const QString& programDir)
{
    if (!qEnvironmentVariableIsEmpty("VELDA_APP_DIR"))
        return QDir(qEnvironmentVariable("VELDA_APP_DIR")).absolutePath();
    const QDir programa(programDir);
    // Writable is not enough: to root every folder is.
    const bool instalado = programa.dirName() == u"bin" && QFileInfo(programa.filePath(QStringLiteral("../share/velda"))).isDir();
    if (instalado || !QFileInfo(programDir).isWritable())
        return carpetaAplicacionDelUsuario();
    return programa.absolutePath();
}

QString carpetaAplicacionDelUsuario()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("velda/app"));
}

} // namespace velda
