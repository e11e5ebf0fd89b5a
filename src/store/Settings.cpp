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
    // The calculator of the desktop in use first, then any other one on the PATH.
    QStringList candidates = {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),         QStringLiteral("galculator"),
                              QStringLiteral("mate-calc"),        QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")};
    static const std::pair<const char*, const char*> ownCalculator[] = {
        {"GNOME", "gnome-calculator"}, {"KDE", "kcalc"}, {"MATE", "mate-calc"}, {"XFCE", "galculator"}};
    const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP").toUpper();
    for (const auto& [name, program] : ownCalculator)
        if (desktop.split(u':').contains(QLatin1StringView(name)))
            candidates.move(candidates.indexOf(QLatin1StringView(program)), 0);
    for (const QString& candidate : candidates) {
        const QString found = QStandardPaths::findExecutable(candidate);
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
