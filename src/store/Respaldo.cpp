#include "Respaldo.h"

#include "Archivos.h"
#include "Database.h"
#include "Engine.h"
#include "FormaAlmacenada.h"
#include "Integridad.h"
#include "Lifecycle.h"
#include "OutputFile.h"
#include "Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace velda {

namespace {

// The table a backup carries with the moment it was taken; the restore drops it.
constexpr const char* kMarca = "velda_respaldo";

const QRegularExpression& patronRespaldo()
{
    static const QRegularExpression re(QStringLiteral("^VELDA-respaldo-(\\d{8}-\\d{6})(?:-(\\d+))?\\.db$"));
    return re;
}

void avanzo(const AvanceRespaldo& avance, const QString& paso, int porciento)
{
    if (avance)
        avance(paso, porciento);
}

QString nativo(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

Error noEsRespaldo(const QString& archivo)
{
    return Error(err::NotADatabase, QStringLiteral("El archivo %1 no es un respaldo de VELDA: no se restauró nada.").arg(nativo(archivo)));
}

Error respaldoDanado(const QString& archivo)
{
    return Error(
        err::Damaged,
        QStringLiteral("El respaldo %1 está dañado o incompleto: no se puede restaurar. Elija otro respaldo.").arg(nativo(archivo)));
}

QStringList tablasAplicacion()
{
    QStringList tablas;
    for (const TableDef& t : applicationSchema())
        tablas << QString::fromLatin1(t.name);
    return tablas;
}

// A name in the folder that no file takes yet: the base name, else with "-2", "-3"...
QString nombreLibre(const QDir& carpeta, const QString& nombre)
{
    QString candidato = carpeta.filePath(nombre);
    for (int n = 2; QFileInfo::exists(candidato); ++n)
        candidato = carpeta.filePath(QFileInfo(nombre).completeBaseName() + QStringLiteral("-%1.db").arg(n));
    return candidato;
}

// Whatever stopped a copy from being written, said of the file the user asked for.
Error errorDeCopia(const QString& final, const Error& e)
{
    if (e.kind() == err::DiskFull || ((e.kind() == err::Io || e.kind() == err::Generic) && discoLleno(final, 0)))
        return errorEscritura(final, ENOSPC, {});
    return e;
}

// Copies every page of db's main file into destino with the engine's online copy.
void copioPaginas(Database& db, Database& destino, const AvanceRespaldo& avance)
{
    sqlite3_backup* copia = sqlite3_backup_init(destino.handle(), "main", db.handle(), "main");
    if (!copia)
        throw engineError(destino.handle(), sqlite3_extended_errcode(destino.handle()));
    int rc;
    do {
        // 64 pages of 32 KiB a step: 2 MiB between two words of progress.
        rc = sqlite3_backup_step(copia, 64);
        const int total = sqlite3_backup_pagecount(copia);
        const int hechas = total - sqlite3_backup_remaining(copia);
        avanzo(avance, QStringLiteral("Copiando los datos..."), total > 0 ? int(qint64(hechas) * 100 / total) : 0);
    } while (rc == SQLITE_OK);
    sqlite3_backup_finish(copia);
    if (rc == SQLITE_DONE)
        return;
    if ((rc & 0xff) == SQLITE_CORRUPT)
        throw Error(err::Damaged, mensajeDanada(db.path()));
    throw engineError(nullptr, rc);
}

// The checks of a backup, on the file at `ruta`; the messages name `archivo`,
// the file the user chose. With `quitoMarca` the backup's own record is dropped,
// so the file holds the application's tables alone.
ContenidoRespaldo examino(const QString& ruta, const QString& archivo, const QString& password, const QDateTime& fechaArchivo,
                          bool quitoMarca)
{
    Database db;
    try {
        db.open(ruta, OpenOptions{.exclusive = false, .readOnly = !quitoMarca, .create = false, .password = password});
    } catch (const Error& e) {
        switch (e.kind()) {
        case err::WrongPassword:
            throw Error(err::WrongPassword, QStringLiteral("El respaldo %1 es de otra instalación: la contraseña de su base de datos no es "
                                                           "la de esta. No se restauró nada.")
                                                .arg(nativo(archivo)));
        case err::NotADatabase:
            throw noEsRespaldo(archivo);
        case err::Damaged:
            throw respaldoDanado(archivo);
        default:
            throw;
        }
    }
    // A copy cut short is shorter than its pages.
    const qint64 esperado =
        db.scalar(QStringLiteral("PRAGMA page_count")).toLongLong() * db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    if (QFileInfo(ruta).size() < esperado)
        throw respaldoDanado(archivo);
    try {
        verificoIntegridad(db, Verificacion::Completa);
    } catch (const Error& e) {
        if (e.kind() == err::Damaged)
            throw respaldoDanado(archivo);
        throw;
    }
    try {
        verificoTablas(db, tablasAplicacion());
    } catch (const Error& e) {
        if (e.kind() == err::NotADatabase)
            throw noEsRespaldo(archivo);
        throw;
    }
    if (db.scalar(QStringLiteral("PRAGMA user_version")).toInt() > kVersionEsquema)
        throw Error(err::Rule, QStringLiteral("El respaldo %1 fue hecho con una versión más nueva del sistema: actualice el sistema para "
                                              "restaurarlo. No se restauró nada.")
                                   .arg(nativo(archivo)));
    ContenidoRespaldo c;
    const QString marca = QString::fromLatin1(kMarca);
    const bool conMarca = db.exists(QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = ?"), {marca});
    if (conMarca)
        c.fecha = parseDbDateTime(db.scalar(QStringLiteral("SELECT fecha FROM %1").arg(marca)).toString());
    if (!c.fecha.isValid())
        c.fecha = fechaArchivo;
    c.agentes = db.scalar(QStringLiteral("SELECT count(DISTINCT Cuit) FROM DatosFormales")).toInt();
    c.declaraciones = db.scalar(QStringLiteral("SELECT count(*) FROM ddjj")).toInt();
    if (quitoMarca && conMarca) {
        db.execute(QStringLiteral("PRAGMA journal_mode = OFF")); // a copy of ours, thrown away on any failure
        db.execute(QStringLiteral("DROP TABLE %1").arg(marca));
    }
    return c;
}

// Copies the file's bytes into the open file fd; the copy is whole when the
// reading reached the size the file had when it was opened.
void copioBytes(const QString& origen, int fd, const QString& destino, const AvanceRespaldo& avance, const QString& paso)
{
    QFile f(origen);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(err::Io, QStringLiteral("No se pudo leer el archivo %1: %2").arg(nativo(origen), f.errorString()));
    const qint64 tamanio = f.size();
    qint64 leidos = 0;
    QByteArray bloque(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = f.read(bloque.data(), bloque.size());
        if (n < 0)
            throw Error(err::Io, QStringLiteral("No se pudo leer el archivo %1: %2").arg(nativo(origen), f.errorString()));
        if (n == 0)
            break;
        for (qint64 escritos = 0; escritos < n;) {
            const ssize_t w = ::write(fd, bloque.constData() + escritos, size_t(n - escritos));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                const int e = errno;
                throw errorEscritura(destino, e, QString::fromLocal8Bit(std::strerror(e)));
            }
            escritos += w;
        }
        leidos += n;
        avanzo(avance, paso, tamanio > 0 ? int(std::min<qint64>(leidos, tamanio) * 100 / tamanio) : 100);
    }
    if (leidos != tamanio)
        throw Error(err::Io, QStringLiteral("No se pudo leer el archivo %1: cambió de tamaño mientras se leía.").arg(nativo(origen)));
}

// Keeps the current VELDA.db, as it is, under a name of its own beside it.
QString guardoAnterior(const AppPaths& paths, const QString& password)
{
    // A transaction a killed run left half-done is undone first: its journal
    // belongs to this file, not to the one that takes its name.
    try {
        Database actual;
        actual.open(paths.velda(), OpenOptions{.exclusive = true, .readOnly = false, .create = false, .password = password});
    } catch (const Error&) {
        // A file that does not open is kept as it is, with its journal if it has one.
    }
    const QDir carpeta(paths.appDir);
    const QString anterior = nombreLibre(
        carpeta,
        QStringLiteral("VELDA-antes-de-restaurar-%1.db").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
    // A second name for the same file: nothing is copied, and VELDA.db keeps its own until it is replaced.
    const auto guardo = [](const QString& desde, const QString& hacia) {
        if (::link(QFile::encodeName(desde).constData(), QFile::encodeName(hacia).constData()) == 0)
            return;
        Aparte copia(hacia);
        copioBytes(desde, copia.fd(), hacia, {}, {});
        copia.pongoEnSuLugar();
    };
    guardo(paths.velda(), anterior);
    const QString diario = paths.velda() + QStringLiteral("-journal");
    if (QFileInfo::exists(diario)) {
        guardo(diario, anterior + QStringLiteral("-journal"));
        if (!QFile::remove(diario))
            throw Error(err::Io, QStringLiteral("No se pudo quitar el archivo %1.").arg(nativo(diario)));
    }
    sincronizoRuta(paths.appDir, true);
    return anterior;
}

QString plural(int n, const char* uno, const char* varios)
{
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? uno : varios));
}

} // namespace

QString nombreRespaldo(const QDateTime& cuando)
{
    return QStringLiteral("VELDA-respaldo-%1.db").arg(cuando.toString(QStringLiteral("yyyyMMdd-HHmmss")));
}

QStringList respaldosEn(const QString& carpeta)
{
    struct Hallado {
        QString ruta, cuando;
        int orden;
    };
    std::vector<Hallado> hallados;
    const QDir dir(carpeta);
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::NoSymLinks)) {
        const auto m = patronRespaldo().match(f.fileName());
        if (m.hasMatch())
            hallados.push_back({f.absoluteFilePath(), m.captured(1), m.captured(2).isEmpty() ? 1 : m.captured(2).toInt()});
    }
    std::sort(hallados.begin(), hallados.end(),
              [](const Hallado& a, const Hallado& b) { return a.cuando != b.cuando ? a.cuando > b.cuando : a.orden > b.orden; });
    QStringList rutas;
    for (const Hallado& h : hallados)
        rutas << h.ruta;
    return rutas;
}

bool hayRespaldoDelDia(const QString& carpeta, const QDate& dia)
{
    const QString prefijo = nombreRespaldo(QDateTime(dia, QTime(0, 0))).left(QStringLiteral("VELDA-respaldo-yyyyMMdd").size());
    for (const QString& r : respaldosEn(carpeta))
        if (QFileInfo(r).fileName().startsWith(prefijo))
            return true;
    return false;
}

QString respaldo(Database& db, const QString& carpeta, int conservar, const QString& password, const AvanceRespaldo& avance)
{
    avanzo(avance, QStringLiteral("Verificando la base de datos..."), 0);
    verificoTablas(db, tablasAplicacion());
    verificoIntegridad(db, Verificacion::Completa);
    const QString dir = QDir(carpeta).absolutePath();
    creoCarpetaPrivada(dir);
    quitoRestos(dir);

    const QDateTime ahora = QDateTime::currentDateTime();
    const QString final = nombreLibre(QDir(dir), nombreRespaldo(ahora));
    try {
        Aparte copia(final);
        {
            Database destino;
            destino.open(copia.path(), OpenOptions{.exclusive = false, .readOnly = false, .create = false, .password = {}});
            // Thrown away on any failure, and synced once complete: no journal, no sync at each step.
            destino.execute(QStringLiteral("PRAGMA journal_mode = OFF"));
            destino.execute(QStringLiteral("PRAGMA synchronous = OFF"));
            copioPaginas(db, destino, avance);
            destino.execute(QStringLiteral("CREATE TABLE %1 (fecha TEXT)").arg(QString::fromLatin1(kMarca)));
            destino.execute(QStringLiteral("INSERT INTO %1 (fecha) VALUES (?)").arg(QString::fromLatin1(kMarca)), {ahora});
        }
        avanzo(avance, QStringLiteral("Verificando el respaldo..."), 100);
        examino(copia.path(), final, password, ahora, false);
        copia.pongoEnSuLugar();
    } catch (const Error& e) {
        throw errorDeCopia(final, e);
    }

    // The oldest go once the new one is in place; never the new one, whatever the clock said.
    const QStringList hay = respaldosEn(dir);
    int guardados = 1;
    for (const QString& r : hay) {
        if (QFileInfo(r) == QFileInfo(final))
            continue;
        if (guardados < std::max(1, conservar))
            ++guardados;
        else
            QFile::remove(r);
    }
    return final;
}

ContenidoRespaldo examinoRespaldo(const QString& archivo, const QString& password)
{
    const QFileInfo f(archivo);
    if (!f.exists())
        throw Error(err::FileNotFound, QStringLiteral("No se encontró el archivo %1.").arg(nativo(archivo)));
    if (!f.isFile())
        throw noEsRespaldo(archivo);
    return examino(archivo, archivo, password, f.lastModified(), false);
}

ResultadoRestauracion restauro(const AppPaths& paths, RunLock& enUso, const QString& archivo, const QString& password,
                               const AvanceRespaldo& avance)
{
    enUso.acquire(paths.appDir);
    const QFileInfo origen(archivo);
    if (!origen.exists())
        throw Error(err::FileNotFound, QStringLiteral("No se encontró el archivo %1.").arg(nativo(archivo)));
    if (!origen.isFile())
        throw noEsRespaldo(archivo);
    quitoRestos(paths.appDir);

    // Examined as copied into place, so what is checked is what is restored.
    Aparte copia(paths.velda());
    copioBytes(archivo, copia.fd(), paths.velda(), avance, QStringLiteral("Copiando el respaldo..."));
    avanzo(avance, QStringLiteral("Verificando el respaldo..."), 100);
    ResultadoRestauracion r;
    r.contenido = examino(copia.path(), archivo, password, origen.lastModified(), true);

    if (QFileInfo::exists(paths.velda())) {
        avanzo(avance, QStringLiteral("Guardando los datos actuales..."), 100);
        r.copiaAnterior = guardoAnterior(paths, password);
    }
    copia.pongoEnSuLugar();
    return r;
}

QString textoContenido(const ContenidoRespaldo& c)
{
    return QStringLiteral("del %1 (%2, %3)")
        .arg(c.fecha.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), plural(c.agentes, "agente", "agentes"),
             plural(c.declaraciones, "declaración jurada", "declaraciones juradas"));
}

QString mensajeRestaurado(const ResultadoRestauracion& r)
{
    QString m = QStringLiteral("Se restauró el respaldo %1.").arg(textoContenido(r.contenido));
    if (!r.copiaAnterior.isEmpty())
        m += QStringLiteral(" Los datos que reemplazó quedaron en %1.").arg(nativo(r.copiaAnterior));
    return m;
}

} // namespace velda
