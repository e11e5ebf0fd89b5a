/*
 * Reads the installation's settings from velda.ini and remembered choices from recientes.ini, both
 * INI files in the application folder, with environment variables taking precedence where they
 * exist. Each read opens the file afresh, so a change made by hand shows on the next call. Each
 * getter supplies its own default when a key is absent, and carpetaAplicacion decides which folder
 * all of this lives in.
 */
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
    // A missing file and a missing key both come back empty, which callers fill with a default or,
    // for the password, refuse.
    if (!QFile::exists(path))
        return {};
    QSettings ini(path, QSettings::IniFormat);
    return ini.value(key).toString();
}

QString Settings::databasePassword() const
{
    // The environment is checked first; an empty variable counts as unset.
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
    // The desktop list is upper-cased and split on ':', so "ubuntu:GNOME" matches GNOME and moves
    // gnome-calculator to the front.
    const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP").toUpper();
    // Moves follow the table's order, so with "KDE:GNOME" kcalc is moved last and ends up first.
    for (const auto& [name, program] : ownCalculator)
        if (desktop.split(u':').contains(QLatin1StringView(name)))
            candidates.move(candidates.indexOf(QLatin1StringView(program)), 0);
    // The first candidate found on the PATH wins, returned as its full path.
    for (const QString& candidate : candidates) {
        const QString found = QStandardPaths::findExecutable(candidate);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

QString Settings::recordado(const QString& key) const
{
    const QString path = QDir(appDir_).filePath(archivoRecientes());
    if (!QFile::exists(path))
        return {};
    return QSettings(path, QSettings::IniFormat).value(key).toString();
}

void Settings::recuerdo(const QString& key, const QString& value) const
{
    QSettings ini(QDir(appDir_).filePath(archivoRecientes()), QSettings::IniFormat);
    ini.setValue(key, value);
    ini.sync();
}

QString Settings::ultimoAgente() const
{
    return recordado(QStringLiteral("inicio/agente"));
}

void Settings::recuerdoAgente(const QString& cuit) const
{
    recuerdo(QStringLiteral("inicio/agente"), cuit);
}

namespace {
QString claveCarpeta(Settings::Archivos clase)
{
    // The array follows the enum's order: Archivos::Reportes, value 2, gives "carpetas/reportes".
    static const char* nombres[] = {"importacion", "listados", "reportes", "presentaciones"};
    return QStringLiteral("carpetas/") + QLatin1StringView(nombres[int(clase)]);
}
} // namespace

QString Settings::carpetaPara(Archivos clase) const
{
    const QString app = QDir::cleanPath(QDir(appDir_).absolutePath());
    // The slash stops a sibling such as "/opt/velda2" from counting as inside "/opt/velda".
    const auto propia = [&](const QString& c) { return c == app || c.startsWith(app + u'/'); };
    const QString recordada = recordado(claveCarpeta(clase));
    // A remembered folder is used only while it still exists and lies outside the application
    // folder.
    if (!recordada.isEmpty()) {
        const QString c = QDir::cleanPath(QDir(recordada).absolutePath());
        if (QFileInfo(c).isDir() && !propia(c))
            return c;
    }
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documentos.isEmpty() && QFileInfo(documentos).isDir() && !propia(QDir::cleanPath(documentos)))
        return QDir::cleanPath(documentos);
    return QDir::homePath();
}

void Settings::usoCarpeta(Archivos clase, const QString& ruta) const
{
    if (ruta.isEmpty())
        return;
    // A file is remembered by its folder: "/home/u/x/listado.pdf" stores "/home/u/x"; a path that
    // does not exist is no directory, so its parent is stored.
    const QFileInfo i(ruta);
    recuerdo(claveCarpeta(clase), QDir::cleanPath(i.isDir() ? i.absoluteFilePath() : i.absolutePath()));
}

namespace {
constexpr std::pair<RespaldoAlCerrar, const char*> kAlCerrar[] = {
    {RespaldoAlCerrar::Nunca, "nunca"}, {RespaldoAlCerrar::Preguntar, "preguntar"}, {RespaldoAlCerrar::Siempre, "siempre"}};
} // namespace

PreferenciasRespaldo Settings::respaldo() const
{
    PreferenciasRespaldo p;
    // Matching uses trimmed, lower-cased text, so " Siempre " reads as siempre; an unknown value
    // keeps the default, preguntar.
    const QString alCerrar = read(QStringLiteral("respaldo/al_cerrar")).trimmed().toLower();
    for (const auto& [valor, nombre] : kAlCerrar)
        if (alCerrar == QLatin1StringView(nombre))
            p.alCerrar = valor;
    p.carpeta = read(QStringLiteral("respaldo/carpeta"));
    if (p.carpeta.isEmpty()) {
        const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        p.carpeta = documentos.isEmpty() ? QDir(appDir_).filePath(QStringLiteral("respaldos"))
                                         : QDir(documentos).filePath(QStringLiteral("VELDA respaldos"));
    }
    bool ok = false;
    // A value that is not a whole number, or is below 1, keeps the default of 10.
    const int conservar = read(QStringLiteral("respaldo/conservar")).toInt(&ok);
    if (ok && conservar >= 1)
        p.conservar = conservar;
    return p;
}

void Settings::guardoRespaldo(const PreferenciasRespaldo& p) const
{
    const QString path = QDir(appDir_).filePath(fileName());
    {
        // Scoped so this QSettings is gone before the permissions change.
        QSettings ini(path, QSettings::IniFormat);
        for (const auto& [valor, nombre] : kAlCerrar)
            if (valor == p.alCerrar)
                ini.setValue(QStringLiteral("respaldo/al_cerrar"), QString::fromLatin1(nombre));
        ini.setValue(QStringLiteral("respaldo/carpeta"), p.carpeta);
        ini.setValue(QStringLiteral("respaldo/conservar"), p.conservar);
        ini.sync();
        // Status is read after sync, so a write that failed throws here.
        if (ini.status() != QSettings::NoError)
            throw Error(err::Io, QStringLiteral("No se pudo guardar la configuración en %1.").arg(QDir::toNativeSeparators(path)));
    }
    // The file carries the database password.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString carpetaAplicacion(const QString& programDir)
{
    // VELDA_APP_DIR wins when set and not empty, made absolute.
    if (!qEnvironmentVariableIsEmpty("VELDA_APP_DIR"))
        return QDir(qEnvironmentVariable("VELDA_APP_DIR")).absolutePath();
    const QDir programa(programDir);
    // Writable is not enough: to root every folder is.
    const bool instalado = programa.dirName() == u"bin" && QFileInfo(programa.filePath(QStringLiteral("../share/velda"))).isDir();
    // A program in /usr/bin with /usr/share/velda present counts as installed and uses the user's
    // folder, even when run as root with the folder writable.
    if (instalado || !QFileInfo(programDir).isWritable())
        return carpetaAplicacionDelUsuario();
    return programa.absolutePath();
}

QString carpetaAplicacionDelUsuario()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("velda/app"));
}

} // namespace velda
