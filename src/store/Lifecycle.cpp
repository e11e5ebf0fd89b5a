#include "Lifecycle.h"

#include "Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velda {

AppPaths::AppPaths(const QString& dir) : appDir(QDir(dir).absolutePath()) {}
QString AppPaths::velda() const
{
    return QDir(appDir).filePath(QStringLiteral("VELDA.db"));
}
QString AppPaths::sistema() const
{
    return QDir(appDir).filePath(QStringLiteral("Sistema.db"));
}
QString AppPaths::meron() const
{
    return QDir::cleanPath(QDir(appDir).filePath(QStringLiteral("../meron.db")));
}
QString AppPaths::veldaComp() const
{
    return QDir(appDir).filePath(QStringLiteral("VELDAcomp.db"));
}
QString AppPaths::sistemaComp() const
{
    return QDir(appDir).filePath(QStringLiteral("SistemaComp.db"));
}

const QStringList& linkedTables()
{
    static const QStringList tables = {QStringLiteral("MsgConfig"),         QStringLiteral("Importacion"),
                                       QStringLiteral("TipoDDJJ"),          QStringLiteral("Caracter"),
                                       QStringLiteral("DocumentoFirmante"), QStringLiteral("TipoDocumento"),
                                       QStringLiteral("Provincias"),        QStringLiteral("CPostal_lnk_Provincia"),
                                       QStringLiteral("CPostales"),         QStringLiteral("Partido"),
                                       QStringLiteral("TipoMulta"),         QStringLiteral("Vencimientos")};
    return tables;
}

bool verificoBaseNueva(const QString& path, const QString& password, QString* errorText)
{
    Database db;
    const int rc =
        db.openDatabase(path, OpenOptions{.exclusive = true, .readOnly = false, .create = false, .password = password}, errorText);
    db.close();
    return rc == 0;
}

bool comprueboYCreoBase(const AppPaths& paths, const QString& password)
{
    if (QFileInfo::exists(paths.velda()))
        return false;
    const QString building = paths.velda() + QStringLiteral(".nuevo");
    QFile::remove(building);
    try {
        {
            Database db;
            db.open(building, OpenOptions{.exclusive = true, .readOnly = false, .create = true, .password = {}});
            buildSchema(db);
            db.protect(password);
        }
        QString why;
        if (!verificoBaseNueva(building, password, &why))
            throw Error(err::Generic, why);
        if (!QFile::rename(building, paths.velda()))
            throw Error(err::Io, QStringLiteral("No se pudo crear el archivo '%1'.").arg(QFileInfo(paths.velda()).fileName()));
    } catch (...) {
        QFile::remove(building);
        throw;
    }
    return true;
}

void abroBases(Connections& c, const AppPaths& paths, const QString& password, bool exclusive)
{
    const OpenOptions options{.exclusive = exclusive, .readOnly = false, .create = false, .password = password};
    try {
        c.aplicacion.open(paths.velda(), options);
        c.sistema.open(paths.sistema(), options);
    } catch (const Error& e) {
        c.aplicacion.close();
        c.sistema.close();
        if (e.code() == err::InUse || e.code() == err::ExclusiveInUse)
            throw Error(e.code(), msg::kInUse);
        if (e.code() == err::WrongPassword)
            throw Error(e.code(), e.message() + QStringLiteral("\r\nLa aplicación se cerrará."));
        throw Error(e.code(), msg::kCannotOpen);
    }
}

void vinculoTablas(Connections& c, const AppPaths& paths)
{
    for (const QString& table : linkedTables())
        c.aplicacion.linkTable(paths.sistema(), table);
}

bool creoConsultas(Database& aplicacion)
{
    try {
        aplicacion.createQuery(QStringLiteral("vw_Corralones"), corralonesQuerySql());
        aplicacion.createQuery(QStringLiteral("vw_EmpConst"), empConstQuerySql());
        return true;
    } catch (const Error&) {
        return false;
    }
}

void eliminoCompactacionesPendientes(const AppPaths& paths)
{
    for (const QString& f : {paths.veldaComp(), paths.sistemaComp(), paths.velda() + QStringLiteral(".nuevo")})
        if (QFileInfo::exists(f))
            QFile::remove(f);
}

void cierroYCompacto(Connections& c, const AppPaths& paths, const QString& password)
{
    c.aplicacion.close();
    c.sistema.close();
    c.contribuyentes.close();
    try {
        Database::compact(paths.velda(), paths.veldaComp(), password);
        Database::compact(paths.sistema(), paths.sistemaComp(), password);
    } catch (const Error& e) {
        throw Error(e.code(), msg::kCompactFailed);
    }
}

void buildDatabaseFromSql(const QString& target, const QString& sql, const QString& password)
{
    const QString building = target + QStringLiteral(".nuevo");
    QFile::remove(building);
    try {
        {
            Database db;
            db.open(building, OpenOptions{.exclusive = true, .readOnly = false, .create = true, .password = {}});
            Transaction tx(db);
            db.execute(sql);
            tx.commit();
            if (!password.isEmpty())
                db.protect(password);
        }
        QFile::remove(target);
        if (!QFile::rename(building, target))
            throw Error(err::Io, QStringLiteral("No se pudo crear '%1'.").arg(target));
    } catch (...) {
        QFile::remove(building);
        throw;
    }
}

} // namespace velda
